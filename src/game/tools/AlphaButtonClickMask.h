// Makes a shaped button ignore pointers on its transparent pixels: as the UI's hit filter for the
// image on its object, it samples the alpha of the image's sprite where the pointer lands and
// accepts the hit only where the alpha is above 0.1. The sprite must be readable from the CPU; one
// that is not is reported when the scene starts, and the image then takes every hit, as an
// unmasked button would.
#pragma once

#include "engine/component.h"
#include "engine/registry.h"
#include "engine/ui.h"

namespace furrow {
struct Sprite;
}

namespace furrow::game {

class AlphaButtonClickMask : public Component, public HitFilter {
 public:
  static constexpr float kAlphaThreshold = 0.1f;

  static void describe(Type<AlphaButtonClickMask>& t);
  void start() override;
  // `uv` is the pointer's place in the image rectangle, 0..1 from its bottom left corner.
  bool acceptsHit(Vec2 uv) override;

  // The alpha (0..1) of `sprite` at `uv` over the sprite (0..1 from its bottom left), sampled
  // bilinearly between pixel centres and kept within the sprite's own rectangle of its atlas.
  static float alphaAt(const Sprite& sprite, Vec2 uv);
  // A sampled alpha counts as a hit only when strictly above the threshold.
  static bool opaqueEnough(float alpha) { return alpha > kAlphaThreshold; }

 protected:
  Image* _image = nullptr;

 private:
  // The image's sprite when it has a readable atlas, else null.
  const Sprite* readableSprite() const;
};

}  // namespace furrow::game
