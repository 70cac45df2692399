/*
 * Decides whether a pointer hit counts by sampling the sprite's alpha under it. The image is found
 * once at start, but its sprite is looked up again at each hit, so a change of sprite is followed.
 * Without an image or a readable sprite, every hit is accepted.
 */
#include "game/tools/AlphaButtonClickMask.h"

#include <algorithm>
#include <cmath>

#include "engine/assets.h"
#include "engine/host.h"
#include "engine/ui.h"

namespace furrow::game {

void AlphaButtonClickMask::describe(Type<AlphaButtonClickMask>&) {}

const Sprite* AlphaButtonClickMask::readableSprite() const {
  if (!_image) return nullptr;
  const Sprite* s = engine().assets().sprite(_image->sprite);
  return s && s->atlas && s->readable ? s : nullptr;
}

void AlphaButtonClickMask::start() {
  _image = getComponent<Image>();
  const Sprite* s = _image ? engine().assets().sprite(_image->sprite) : nullptr;
  if (s && s->atlas && !s->readable)
    log().error("Texture of sprite '" + _image->sprite + "' is not readable from the CPU; its pixels cannot be read");
  if (!readableSprite()) log().error("This script need an Image with a readbale Texture2D to work.");
}

// An empty sprite or atlas gives 0, which is below the threshold, so the hit is refused.
float AlphaButtonClickMask::alphaAt(const Sprite& sprite, Vec2 uv) {
  const Image8& atlas = *sprite.atlas;
  if (sprite.width <= 0 || sprite.height <= 0 || atlas.width <= 0 || atlas.height <= 0) return 0;
  // The sprite's rectangle in atlas pixels (rows counted from the top), clipped to the atlas.
  int x0 = std::clamp(sprite.x, 0, atlas.width - 1), x1 = std::clamp(sprite.x + sprite.width - 1, x0, atlas.width - 1);
  // Using the low edge as the lower bound keeps the range valid, as std::clamp requires, even when
  // the rectangle lies outside the atlas.
  int y0 = std::clamp(sprite.y, 0, atlas.height - 1),
      y1 = std::clamp(sprite.y + sprite.height - 1, y0, atlas.height - 1);
  // Continuous pixel coordinates, pixel centres at +0.5; uv's v runs up, atlas rows run down.
  float px = static_cast<float>(sprite.x) + clamp01(uv.x) * static_cast<float>(sprite.width) - 0.5f;
  // The half pixel moves from edges to centres. Across, a sprite at x 10 and 4 wide gives 11.5 for
  // u 0.5, an even mix of pixels 11 and 12; u 0 gives 9.5, which the clamp below raises to 10.
  float py = static_cast<float>(sprite.y) + (1 - clamp01(uv.y)) * static_cast<float>(sprite.height) - 0.5f;
  px = std::clamp(px, static_cast<float>(x0), static_cast<float>(x1));
  py = std::clamp(py, static_cast<float>(y0), static_cast<float>(y1));
  int ix = static_cast<int>(std::floor(px)), iy = static_cast<int>(std::floor(py));
  // At the last column or row the neighbour is the pixel itself, so atlas pixels of an adjacent
  // sprite never blend in.
  int jx = std::min(ix + 1, x1), jy = std::min(iy + 1, y1);
  float fx = px - static_cast<float>(ix), fy = py - static_cast<float>(iy);
  auto a = [&](int x, int y) { return static_cast<float>(atlas.alphaAt(x, y)) / 255.0f; };
  float top = a(ix, iy) + (a(jx, iy) - a(ix, iy)) * fx;
  float bottom = a(ix, jy) + (a(jx, jy) - a(ix, jy)) * fx;
  return top + (bottom - top) * fy;
}

bool AlphaButtonClickMask::acceptsHit(Vec2 uv) {
  const Sprite* s = readableSprite();
  if (!s) return true;
  return opaqueEnough(alphaAt(*s, uv));
}

}  // namespace furrow::game
