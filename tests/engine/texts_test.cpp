// The text table: a key's text in the language shown, with English behind a missing one, the places
// filled from values, the language a system's locale names, and a scene's texts following a change
// of language (those the scene names and those the code shows).
#include <gtest/gtest.h>

#include "engine/log.h"
#include "engine/settings.h"
#include "engine/texts.h"
#include "engine/ui.h"
#include "support/SceneFixture.h"

namespace furrow {
namespace {

const char* kTable = R"({"languages": [{"code": "en", "name": "English"}, {"code": "pl", "name": "Polski"}],
  "texts": {"menu.play": {"en": "Play", "pl": "Graj"},
            "hud.count": {"en": "{0} of {1}", "pl": "{0} z {1}"},
            "only.english": {"en": "Only in English"}}})";

class TextTableTest : public ::testing::Test {
 protected:
  void SetUp() override {
    log.setEcho(false);
    std::string error;
    ASSERT_TRUE(table.parse(kTable, "test", error)) << error;
  }
  int lines(LogLevel level) const {
    int n = 0;
    for (auto& [l, text] : log.recent()) n += l == level;
    return n;
  }
  Log log;
  TextTable table{log};
};

TEST_F(TextTableTest, ShowsTheLanguageChosenWithEnglishBehindAMissingText) {
  EXPECT_EQ(lines(LogLevel::Warning), 1) << "one warning names the text missing in Polish";
  EXPECT_EQ(table.text("menu.play"), "Play");
  table.setLanguage("pl");
  EXPECT_EQ(table.language(), "pl");
  EXPECT_EQ(table.text("menu.play"), "Graj");
  EXPECT_EQ(table.text("hud.count", {"3", "10"}), "3 z 10");
  EXPECT_EQ(table.text("only.english"), "Only in English");
  table.setLanguage("de");
  EXPECT_EQ(table.language(), "en") << "a language the table lacks shows English";
}

TEST_F(TextTableTest, AnUnknownKeyShowsItselfAndIsReportedOnce) {
  EXPECT_EQ(table.text("menu.nowhere"), "menu.nowhere");
  EXPECT_EQ(table.text("menu.nowhere"), "menu.nowhere");
  EXPECT_EQ(lines(LogLevel::Error), 1);
}

TEST(FillPlaces, FillsEachPlaceFromItsValue) {
  EXPECT_EQ(fillPlaces("{0} / {1}", {"187", "241"}), "187 / 241");
  EXPECT_EQ(fillPlaces("{1} {0} {1}", {"a", "b"}), "b a b");
  EXPECT_EQ(fillPlaces("{2} left", {"a"}), "{2} left") << "a place without a value stays as it is";
  EXPECT_EQ(fillPlaces("{x} {", {"a"}), "{x} {");
}

// What systems and browsers hand over, and the language of the table each one names.
TEST_F(TextTableTest, PicksTheFirstLanguageOfTheTableThatTheSystemAsksFor) {
  const struct {
    std::vector<std::string> preferred;
    const char* picked;
  } cases[] = {
      {{"pl_PL.UTF-8"}, "pl"},
      {{"pl-PL"}, "pl"},
      {{"PL"}, "pl"},
      {{"de_DE.UTF-8", "pl"}, "pl"},
      {{"en_GB", "pl"}, "en"},
      {{"C.UTF-8"}, ""},
      {{"POSIX"}, ""},
      {{"de", "fr"}, ""},
      {{}, ""},
      {{"pl@euro", "en"}, "pl"},
      {{"", "pl_PL"}, "pl"},
  };
  for (const auto& c : cases) {
    std::string names;
    for (auto& p : c.preferred) names += p + " ";
    EXPECT_EQ(table.pick(c.preferred), c.picked) << names;
  }
}

TEST_F(TextTableTest, ADamagedTableIsRefusedWithTheReason) {
  const char* damaged[] = {"{ not json", R"({"languages": [], "texts": {}})",
                           R"({"languages": [{"code": "en"}], "texts": {}})",
                           R"({"languages": [{"code": "en", "name": "English"}], "texts": {"a": "b"}})"};
  for (const char* text : damaged) {
    std::string error;
    EXPECT_FALSE(table.parse(text, "test", error)) << text;
    EXPECT_FALSE(error.empty()) << text;
  }
  EXPECT_EQ(table.text("menu.play"), "Play") << "the table read before stays";
}

// A scene's texts follow a change of language: the ones the scene names a key for, and one the code
// shows with a value in it.
TEST(SceneTexts, FollowAChangeOfLanguage) {
  test::SceneFixture world;
  std::string error;
  ASSERT_TRUE(world.engine().texts().parse(kTable, "test", error)) << error;
  world.load(R"({"objects": [
    {"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
      {"name": "Play", "components": [{"type": "RectTransform"}, {"type": "Text", "key": "menu.play"}]},
      {"name": "Count", "active": false, "components": [{"type": "RectTransform"}, {"type": "Text"}]},
      {"name": "Clock", "components": [{"type": "RectTransform"}, {"type": "Text", "text": "01:15"}]}]}]})");
  auto& play = world.component<Text>("Play");
  auto& count = world.component<Text>("Count");
  EXPECT_EQ(play.text, "Play") << "a scene's text is shown as it loads";
  count.show("hud.count", {"3", "10"});
  EXPECT_EQ(count.text, "3 of 10");
  world.engine().setLanguage("pl");
  EXPECT_EQ(play.text, "Graj");
  EXPECT_EQ(count.text, "3 z 10") << "an inactive text shown by the code follows too";
  EXPECT_EQ(world.component<Text>("Clock").text, "01:15") << "a text without a key stays";
  count.showPlain("7");
  world.engine().setLanguage("en");
  EXPECT_EQ(count.text, "7") << "a plain text no longer follows its old key";
}

// The language shown: the one the player picked, else the system's first the table has, else
// English; and the text size with it.
TEST(TextSettings, ThePlayersPickComesBeforeTheSystemsLanguage) {
  const struct {
    const char* picked;
    std::vector<std::string> system;
    const char* shown;
  } cases[] = {{"", {"pl_PL.UTF-8"}, "pl"},
               {"en", {"pl_PL.UTF-8"}, "en"},
               {"pl", {"de_DE"}, "pl"},
               {"xx", {"pl_PL"}, "pl"},
               {"", {"C.UTF-8"}, "en"}};
  for (const auto& c : cases) {
    EngineConfig config;
    config.languages = c.system;
    Engine engine(config);
    engine.log().setEcho(false);
    std::string error;
    ASSERT_TRUE(engine.texts().parse(kTable, "test", error)) << error;
    engine.settings().language = c.picked;
    engine.settings().textSize = 125;
    engine.applyTextSettings();
    EXPECT_EQ(engine.texts().language(), c.shown) << "picked '" << c.picked << "'";
    EXPECT_FLOAT_EQ(engine.ui().textScale(), 1.25f);
  }
}

}  // namespace
}  // namespace furrow
