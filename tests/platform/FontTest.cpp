// Text layout: wrapping at words, alignment, characters the atlas lacks, and the boxes drawn when
// there is no font.
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/platform/font.h"
#include "engine/ui.h"

namespace furrow::test {
namespace {

const char* kFontPath = FURROW_FONT_FILE;
const Rect kBox{{100, 100}, {400, 300}};

// Gives one entry per line of text: a glyph's top is recorded when it lies more than 20 px from
// the last recorded one. Glyph tops within a line differ by less than that at the 40 px used here,
// while the next line lies further off. It relies on quads arriving line by line.
std::vector<float> lineHeights(const std::vector<platform::GlyphQuad>& quads) {
  std::vector<float> tops;
  for (auto& q : quads)
    if (tops.empty() || std::fabs(tops.back() - q.rect.max.y) > 20) tops.push_back(q.rect.max.y);
  return tops;
}

TEST(FontTest, Utf8IsDecodedAndBadBytesAreReplaced) {
  EXPECT_EQ(platform::decodeUtf8("aé€"), (std::vector<uint32_t>{'a', 0xE9, 0x20AC}));
  // The literal is split because a hex escape takes in every hex digit after it, so "\xffb" would
  // be read as one escape.
  EXPECT_EQ(platform::decodeUtf8("a\xff"
                                 "b"),
            (std::vector<uint32_t>{'a', 0xFFFD, 'b'}));
  // These are the first two bytes of the three-byte €. Each stray byte becomes its own U+FFFD,
  // hence two and not one.
  EXPECT_EQ(platform::decodeUtf8("\xe2\x82"), (std::vector<uint32_t>{0xFFFD, 0xFFFD})) << "cut short";
}

class LoadedFontTest : public ::testing::Test {
 protected:
  // Skipping or failing here also keeps the test body from running, so the tests may use `font`
  // without checking it.
  void SetUp() override {
    if (!std::filesystem::exists(kFontPath)) GTEST_SKIP() << "no DejaVu Sans on this machine";
    std::string error;
    ASSERT_TRUE(font.load(kFontPath, error)) << error;
  }
  platform::Font font;
};

TEST_F(LoadedFontTest, LongTextWrapsAtWordsAndStaysCentredAsABlock) {
  auto one = font.layout("Play", 40, kBox, Text::Align::Center);
  ASSERT_EQ(one.size(), 4u);
  EXPECT_EQ(lineHeights(one).size(), 1u);
  auto many = font.layout("Drive the tractor to the field and sow it", 40, kBox, Text::Align::Center);
  auto lines = lineHeights(many);
  EXPECT_GE(lines.size(), 3u);
  for (auto& q : many) {
    EXPECT_GE(q.rect.min.x, kBox.min.x - 2);
    EXPECT_LE(q.rect.max.x, kBox.max.x + 2);
  }
  // Quads come in reading order, so the first one's top and the last one's bottom bound the block.
  // Both are glyph edges, not line edges, which is why 15 px of slack around y = 200 is allowed.
  float top = many.front().rect.max.y, bottom = many.back().rect.min.y;
  EXPECT_NEAR((top + bottom) / 2, kBox.center().y, 15) << "the block is not centred vertically";
  // Two letters would easily fit on one line of this box, so only the newline can make the second
  // line.
  EXPECT_EQ(lineHeights(font.layout("a\nb", 40, kBox, Text::Align::Center)).size(), 2u);
}

TEST_F(LoadedFontTest, AlignmentPlacesTheLine) {
  auto left = font.layout("Menu", 40, kBox, Text::Align::Left);
  auto right = font.layout("Menu", 40, kBox, Text::Align::Right);
  auto centre = font.layout("Menu", 40, kBox, Text::Align::Center);
  EXPECT_NEAR(left.front().rect.min.x, kBox.min.x, 5);
  EXPECT_NEAR(right.back().rect.max.x, kBox.max.x, 5);
  float mid = (centre.front().rect.min.x + centre.back().rect.max.x) / 2;
  EXPECT_NEAR(mid, kBox.center().x, 5);
  // Twice the size, twice as wide.
  auto big = font.layout("Menu", 80, Rect{{0, 0}, {1000, 300}}, Text::Align::Left);
  // Width is taken from first to last glyph, so it doesn't depend on where the line starts. The
  // 1000 px box keeps the larger text from wrapping.
  EXPECT_NEAR(big.back().rect.max.x - big.front().rect.min.x, 2 * (left.back().rect.max.x - left.front().rect.min.x),
              4);
}

TEST_F(LoadedFontTest, CharactersTheAtlasLacksShowAsQuestionMarks) {
  auto odd = font.layout("\xe4\xb8\xad", 40, kBox, Text::Align::Center);  // a CJK character
  auto question = font.layout("?", 40, kBox, Text::Align::Center);
  ASSERT_EQ(odd.size(), 1u);
  // Equal atlas corners mean the same glyph is drawn.
  EXPECT_EQ(odd[0].uvMin, question[0].uvMin);
}

// Every letter of the languages the game ships has its own glyph, none of them the question mark.
TEST_F(LoadedFontTest, TheShippedLanguagesLettersAreAllInTheAtlas) {
  const char* letters[] = {"ąćęłńóśźżĄĆĘŁŃÓŚŹŻ", "абвгґдеєжзиіїйклмнопрстуфхцчшщьюяАБВГҐДЕЄЖЗИІЇЙКЛМНОПРСТУФХЦЧШЩЬЮЯ",
                           "’„”«»…—–"};
  const auto question = font.layout("?", 40, kBox, Text::Align::Center)[0].uvMin;
  // Wide enough that no set of letters wraps.
  const Rect wide{{0, 0}, {1e5f, 100}};
  for (const char* set : letters) {
    auto quads = font.layout(set, 40, wide, Text::Align::Left);
    // One quad per code point shows that no letter was dropped; the loop then shows that none was
    // replaced.
    EXPECT_EQ(quads.size(), platform::decodeUtf8(set).size()) << set;
    for (auto& q : quads) EXPECT_NE(q.uvMin, question) << set;
  }
}

// A text grows towards the size asked for as far as its box holds it, and never below its own.
TEST_F(LoadedFontTest, FitSizeGrowsATextAsFarAsItsBoxHoldsIt) {
  const Rect box{{0, 0}, {300, 60}};
  EXPECT_FLOAT_EQ(font.fitSize("Play", 45, 30, box), 45) << "room to spare";
  // At 60 px this text doesn't fit the 300 by 60 box and at 30 px it does, so the answer must lie
  // strictly between.
  const float fitted = font.fitSize("Watch and carry on", 60, 30, box);
  EXPECT_GT(fitted, 30);
  EXPECT_LT(fitted, 60);
  auto quads = font.layout("Watch and carry on", fitted, box, Text::Align::Center);
  EXPECT_LE(quads.back().rect.max.x - quads.front().rect.min.x, box.size().x + 1) << "one line, within the box";
  EXPECT_FLOAT_EQ(font.fitSize("Everything is done and the camel is home", 45, 30, Rect{{0, 0}, {300, 50}}), 30)
      << "no room at all: the designed size";
}

TEST(FontTest, WithoutAFontEachLineIsABox) {
  platform::Font none;
  std::string error;
  EXPECT_FALSE(none.load("/nonexistent/font.ttf", error));
  EXPECT_NE(error.find("/nonexistent/font.ttf"), std::string::npos);
  // After the failed load the font must still lay text out, with one quad for each line.
  auto boxes = none.layout("Level 4\nSow the field", 30, kBox, Text::Align::Center);
  ASSERT_EQ(boxes.size(), 2u);
  EXPECT_EQ(boxes[0].uvMin, boxes[0].uvMax) << "a box has no place in an atlas";
  EXPECT_GT(boxes[1].rect.size().x, boxes[0].rect.size().x) << "the longer line's box is wider";
}

}  // namespace
}  // namespace furrow::test
