/*
 * Bakes a TrueType font's glyphs into one atlas at a single size and lays text out as quads scaled
 * from it. load() fills the atlas and the glyph table; layout() decodes the UTF-8, breaks it into
 * lines and places each glyph, and fitSize() tries sizes through the same line breaking. Without a
 * font the same path runs on estimated widths and gives one box per line.
 */
#include "engine/platform/font.h"

#include <stb_rect_pack.h>
#include <stb_truetype.h>

#include <algorithm>
#include <fstream>
#include <iterator>

namespace furrow::platform {

namespace {
constexpr int kAtlasSize = 1024;
constexpr float kBoxAdvance = 0.55f;  // of the size, per character, without a font

// The code points baked into the atlas: every letter of the languages the game ships (English,
// Polish, Ukrainian) and the punctuation their texts use, in ascending order.
struct Range {
  uint32_t first;
  int count;
};
// The order here is also the order of glyphs_: load() packs the ranges one after another and
// find() adds up the counts to get an index, 440 glyphs in all.
constexpr Range kRanges[] = {
    {0x20, 95},    // ' ' .. '~'
    {0xA0, 224},   // Latin-1 and Latin Extended-A: no-break space .. 'ſ' (ą ć ę ł ń ó ś ź ż)
    {0x400, 96},   // Cyrillic: Ѐ .. џ (є і ї among them)
    {0x490, 2},    // Ґ ґ
    {0x2010, 23},  // dashes, quotation marks, bullet, ellipsis
};
constexpr int glyphCount() {
  int n = 0;
  for (const Range& r : kRanges) n += r.count;
  return n;
}
}  // namespace

std::vector<uint32_t> decodeUtf8(std::string_view text) {
  std::vector<uint32_t> out;
  for (size_t i = 0; i < text.size();) {
    auto c = static_cast<unsigned char>(text[i]);
    // The lead byte's top bits tell how many bytes follow; -1 marks a stray continuation byte or
    // an invalid lead.
    int extra = c < 0x80 ? 0 : (c >> 5) == 6 ? 1 : (c >> 4) == 14 ? 2 : (c >> 3) == 30 ? 3 : -1;
    if (extra < 0 || (extra > 0 && i + static_cast<size_t>(extra) >= text.size())) {
      out.push_back(0xFFFD);
      ++i;
      continue;
    }
    // Keeps the lead byte's payload bits: for C5 82 the mask is 0x1F, leaving 5, and (5 << 6) | 2
    // gives 0x142, 'ł'.
    uint32_t cp = extra == 0 ? c : c & (0x3F >> extra);
    bool ok = true;
    for (int k = 1; k <= extra; ++k) {
      auto next = static_cast<unsigned char>(text[i + static_cast<size_t>(k)]);
      if ((next & 0xC0) != 0x80) ok = false;
      cp = (cp << 6) | (next & 0x3F);
    }
    out.push_back(ok ? cp : 0xFFFD);
    // A broken sequence costs one byte only, so C5 41 still yields the 'A' after the replacement
    // character.
    i += ok ? static_cast<size_t>(extra) + 1 : 1;
  }
  return out;
}

// The metrics, glyphs and atlas are replaced only once packing has succeeded, so a failed load
// leaves an earlier font as it was.
bool Font::load(const std::string& path, std::string& error) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    error = "cannot read the font '" + path + "'";
    return false;
  }
  std::vector<unsigned char> ttf((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  stbtt_fontinfo info;
  if (ttf.empty() || !stbtt_InitFont(&info, ttf.data(), stbtt_GetFontOffsetForIndex(ttf.data(), 0))) {
    error = "'" + path + "' is not a TrueType font";
    return false;
  }
  std::vector<unsigned char> coverage(static_cast<size_t>(kAtlasSize) * kAtlasSize);
  stbtt_pack_context pack;
  std::vector<stbtt_packedchar> chars(glyphCount());
  stbtt_pack_range ranges[std::size(kRanges)] = {};
  // Each range writes into its own slice of `chars`, starting at 0, 95, 319, 415 and 417, so the
  // vector must not be resized before packing is done.
  for (size_t i = 0, at = 0; i < std::size(kRanges); at += static_cast<size_t>(kRanges[i++].count))
    ranges[i] = {kBakedSize, static_cast<int>(kRanges[i].first), nullptr, kRanges[i].count, chars.data() + at, 0, 0};
  bool packed = stbtt_PackBegin(&pack, coverage.data(), kAtlasSize, kAtlasSize, 0, 1, nullptr) &&
                (stbtt_PackSetOversampling(&pack, 1, 1),
                 stbtt_PackFontRanges(&pack, ttf.data(), 0, ranges, static_cast<int>(std::size(kRanges))));
  stbtt_PackEnd(&pack);
  if (!packed) {
    error = "the glyphs of '" + path + "' do not fit the atlas";
    return false;
  }
  int ascent = 0, descent = 0, gap = 0;
  stbtt_GetFontVMetrics(&info, &ascent, &descent, &gap);
  float scale = stbtt_ScaleForPixelHeight(&info, kBakedSize);
  ascent_ = static_cast<float>(ascent) * scale;
  // Negative, as it lies below the baseline; hence lineHeight() subtracts it.
  descent_ = static_cast<float>(descent) * scale;
  lineGap_ = static_cast<float>(gap) * scale;

  glyphs_.clear();
  const float inv = 1.0f / kAtlasSize;
  for (auto& c : chars)
    glyphs_.push_back(
        Glyph{c.xoff, c.yoff, c.xoff2, c.yoff2, c.x0 * inv, c.y0 * inv, c.x1 * inv, c.y1 * inv, c.xadvance});
  atlas_.width = atlas_.height = kAtlasSize;
  atlas_.rgba.assign(coverage.size() * 4, 255);
  // Coverage goes into alpha alone over plain white, so filtering at a glyph's edge mixes in no
  // dark colour.
  for (size_t i = 0; i < coverage.size(); ++i) atlas_.rgba[i * 4 + 3] = coverage[i];
  return true;
}

// Null only before a font is loaded. 'ł' (0x142) is 162 into the second range, so its index is 95
// + 162 = 257.
const Font::Glyph* Font::find(uint32_t cp) const {
  if (glyphs_.empty()) return nullptr;
  size_t at = 0;
  for (const Range& r : kRanges) {
    if (cp >= r.first && cp < r.first + static_cast<uint32_t>(r.count)) return &glyphs_[at + (cp - r.first)];
    at += static_cast<size_t>(r.count);
  }
  return &glyphs_['?' - kRanges[0].first];  // a character the atlas lacks
}

float Font::advanceOf(uint32_t cp) const {
  const Glyph* g = find(cp);
  return g ? g->advance : kBoxAdvance * kBakedSize;
}

// Adds whole words, each carrying the space before it; a word wider than the line is not split.
// There is at least one line, even for empty text, and widths[n] belongs to line n. A maxWidth of
// 0 or less breaks at newlines only.
std::vector<std::vector<uint32_t>> Font::breakLines(const std::vector<uint32_t>& cps, float s, float maxWidth,
                                                    std::vector<float>& widths) const {
  std::vector<std::vector<uint32_t>> lines(1);
  widths.assign(1, 0);
  for (size_t i = 0; i < cps.size();) {
    if (cps[i] == '\n') {
      lines.emplace_back(), widths.push_back(0), ++i;
      continue;
    }
    size_t end = i;
    float wordWidth = 0;
    while (end < cps.size() && cps[end] != '\n' && (end == i || cps[end] != ' '))
      wordWidth += advanceOf(cps[end++]) * s;
    if (!lines.back().empty() && widths.back() + wordWidth > maxWidth && maxWidth > 0) {
      lines.emplace_back(), widths.push_back(0);
      // With 11 per character and a maxWidth of 40, "aa bb" would reach 22 + 33 = 55, so " bb"
      // moves down and loses its space, leaving 22.
      if (cps[i] == ' ') wordWidth -= advanceOf(cps[i++]) * s;  // the break eats the space
    }
    lines.back().insert(lines.back().end(), cps.begin() + static_cast<std::ptrdiff_t>(i),
                        cps.begin() + static_cast<std::ptrdiff_t>(end));
    widths.back() += wordWidth;
    i = end;
  }
  return lines;
}

float Font::lineHeight(float s) const { return (loaded() ? ascent_ - descent_ + lineGap_ : kBakedSize * 1.2f) * s; }

float Font::fitSize(std::string_view text, float pixelSize, float smallest, Rect box) const {
  if (pixelSize <= smallest || pixelSize <= 0) return pixelSize;
  const std::vector<uint32_t> cps = decodeUtf8(text);
  std::vector<float> widths;
  auto fits = [&](float size) {
    const float s = size / kBakedSize;
    // The breaks depend on the size, so every trial wraps the text afresh.
    auto lines = breakLines(cps, s, box.size().x, widths);
    float widest = *std::max_element(widths.begin(), widths.end());
    return widest <= box.size().x + 0.5f && lineHeight(s) * static_cast<float>(lines.size()) <= box.size().y + 0.5f;
  };
  if (fits(pixelSize)) return pixelSize;
  // Text too big even at the smallest size is left to overflow the box.
  if (!fits(smallest)) return smallest;
  float lo = smallest, hi = pixelSize;  // lo fits, hi does not
  // Eight halvings narrow a span of 20 pixels to under 0.1; `lo` only takes sizes that passed, so
  // the result fits.
  for (int i = 0; i < 8; ++i) {
    float mid = (lo + hi) / 2;
    (fits(mid) ? lo : hi) = mid;
  }
  return lo;
}

std::vector<GlyphQuad> Font::layout(std::string_view text, float pixelSize, Rect box, Text::Align align) const {
  std::vector<GlyphQuad> out;
  if (pixelSize <= 0) return out;
  const float s = pixelSize / kBakedSize;
  std::vector<float> widths;
  std::vector<std::vector<uint32_t>> lines = breakLines(decodeUtf8(text), s, box.size().x, widths);

  const float lineHeight = this->lineHeight(s);
  const float ascent = (loaded() ? ascent_ : kBakedSize * 0.9f) * s;
  // The block is centred and y grows upwards: two lines of 24 around a centre of 100 start at 124
  // and 100.
  float top = box.center().y + lineHeight * static_cast<float>(lines.size()) / 2;
  for (size_t l = 0; l < lines.size(); ++l) {
    float baseline = top - static_cast<float>(l) * lineHeight - ascent;
    float x = align == Text::Align::Left    ? box.min.x
              : align == Text::Align::Right ? box.max.x - widths[l]
                                            : box.center().x - widths[l] / 2;
    if (!loaded()) {
      if (!lines[l].empty())
        out.push_back(GlyphQuad{
            Rect{{x, baseline - 0.2f * pixelSize}, {x + widths[l], baseline + 0.7f * pixelSize}}, {0, 0}, {0, 0}});
      continue;
    }
    for (uint32_t cp : lines[l]) {
      const Glyph* g = find(cp);
      // Blank glyphs get no quad but still advance x. The baked offsets grow downwards, so y1
      // gives the rect's lower edge, while {u0, v0} stays the glyph's upper left in the atlas.
      if (cp != ' ' && g->x1 > g->x0)
        out.push_back(GlyphQuad{Rect{{x + g->x0 * s, baseline - g->y1 * s}, {x + g->x1 * s, baseline - g->y0 * s}},
                                {g->u0, g->v0},
                                {g->u1, g->v1}});
      x += g->advance * s;
    }
  }
  return out;
}

}  // namespace furrow::platform
