// Text for the UI: one TrueType font baked once into an atlas (the letters of every language the
// game ships: Latin with its accented letters, and Cyrillic), and
// the layout of a text into a rectangle: lines broken at '\n' and wrapped at word boundaries to
// the rectangle's width, aligned left, centred or right, and centred as a block vertically.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/assets.h"
#include "engine/ui.h"

namespace furrow::platform {

// One glyph to draw: a rectangle in screen pixels (origin bottom left) and its place in the atlas
// (0..1, v down from the top row).
struct GlyphQuad {
  Rect rect;
  Vec2 uvMin, uvMax;
};

class Font {
 public:
  static constexpr float kBakedSize = 48;  // pixels; other sizes scale the baked glyphs

  // Reads and bakes the font; false with the reason in `error` (the caller then draws boxes).
  bool load(const std::string& path, std::string& error);
  bool loaded() const { return !glyphs_.empty(); }
  // White texels whose alpha is the glyph coverage.
  const Image8& atlas() const { return atlas_; }

  // The glyphs of `text` at `pixelSize` laid into `box`. Without a loaded font each line becomes one
  // quad with no atlas place (uvMin == uvMax): a plain box of the line's likely size.
  std::vector<GlyphQuad> layout(std::string_view text, float pixelSize, Rect box, Text::Align align) const;
  // The largest size from `pixelSize` down to `smallest` at which `text`, wrapped to the width of
  // `box`, fits inside it; `smallest` when none does. A player's larger text size grows a text only
  // as far as its box holds it, and never shrinks it below its own size.
  float fitSize(std::string_view text, float pixelSize, float smallest, Rect box) const;

 private:
  struct Glyph {
    float x0, y0, x1, y1;  // offsets from the pen at the baseline, baked pixels, y down
    float u0, v0, u1, v1;
    float advance;
  };
  const Glyph* find(uint32_t codepoint) const;
  float advanceOf(uint32_t codepoint) const;
  // Breaks `cps` into lines at '\n' and before a word that would pass `maxWidth`, at scale `s`;
  // the lines' widths go to `widths`.
  std::vector<std::vector<uint32_t>> breakLines(const std::vector<uint32_t>& cps, float s, float maxWidth,
                                                std::vector<float>& widths) const;
  float lineHeight(float s) const;
  std::vector<Glyph> glyphs_;  // the code points of the atlas's ranges, in order
  Image8 atlas_;
  float ascent_ = 0, descent_ = 0, lineGap_ = 0;  // baked pixels
};

// Decodes UTF-8; malformed bytes become U+FFFD.
std::vector<uint32_t> decodeUtf8(std::string_view text);

}  // namespace furrow::platform
