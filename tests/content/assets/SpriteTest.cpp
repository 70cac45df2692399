#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "content/assets/Assets.h"
#include "engine/assets.h"
#include "game/tools/AlphaButtonClickMask.h"

namespace furrow::content::assets {
namespace {

using game::AlphaButtonClickMask;

const Assets& made() {
  static const Assets a = [] {
    Assets out;
    makeAll(out);
    return out;
  }();
  return a;
}

// Alpha (0..1) the sprite must have at its four corners and at its centre, as the button hit
// filter samples it (uv from the bottom left). A centre of -1 is not checked.
struct Expected {
  const char* name;
  float corners, centre;
};

const Expected kSprites[] = {
    {"button", 0, 1},
    {"button_round", 0, 1},
    {"panel", 0, 0.92f},
    {"card", 0, 0.96f},
    {"icon_pause", 0, -1},
    {"icon_settings", 0, -1},
    {"icon_horn", 0, -1},
    {"icon_camera", 0, 1},
    {"icon_sound_on", 0, -1},
    {"icon_sound_off", 0, -1},
    {"icon_steering_wheel", 0, 1},
    {"icon_arrows", 0, 0},
    {"steering_wheel", 0, 1},
    {"pedal_gas", 0, -1},
    {"pedal_gas_pressed", 0, -1},
    {"pedal_brake", 0, -1},
    {"pedal_brake_pressed", 0, -1},
    {"arrow_left", 0, 1},
    {"arrow_right", 0, 1},
    {"joystick_base", 0, 0.35f},
    {"joystick_knob", 0, 1},
    {"star", 0, 1},
    {"star_empty", 0, 1},
    {"lock", 0, 1},
    {"needle", 0, 1},
    {"gauge", 0, 1},
    {"bar_frame", 0, 0.4f},
    {"bar_fill", 0, 1},
    {"hand", 0, -1},
    {"dig", 0, 1},
    {"shower", 0, -1},
    {"saw_button", 0, -1},
    {"plate_accent", 0, -1},
    {"rope_pull", 0, -1},
    {"jump", 0, 1},
    {"punch", 0, 1},
    {"white", 1, 1},
    {"fade", 1, 1},
    {"logo", 0, 1},
};

TEST(Sprites, CornersAndCentresHaveTheirAlpha) {
  for (const Expected& e : kSprites) {
    SCOPED_TRACE(e.name);
    const Sprite* s = made().sprite(e.name);
    ASSERT_NE(s, nullptr);
    ASSERT_TRUE(s->atlas && s->readable);
    for (Vec2 uv : {Vec2(0, 0), Vec2(1, 0), Vec2(0, 1), Vec2(1, 1)}) {
      float a = AlphaButtonClickMask::alphaAt(*s, uv);
      EXPECT_NEAR(a, e.corners, 0.01f) << "corner " << uv.x << "," << uv.y;
      EXPECT_EQ(AlphaButtonClickMask::opaqueEnough(a), e.corners > 0.5f);
    }
    if (e.centre >= 0) {
      EXPECT_NEAR(AlphaButtonClickMask::alphaAt(*s, Vec2(0.5f, 0.5f)), e.centre, 0.02f);
    }
    // Every sprite shows something: some pixel is fully opaque or it is a see-through panel.
    uint8_t most = 0;
    for (int y = s->y; y < s->y + s->height; ++y)
      for (int x = s->x; x < s->x + s->width; ++x) most = std::max(most, s->atlas->alphaAt(x, y));
    EXPECT_GE(most, 200);
  }
}

// The play HUD's buttons take a touch anywhere on their plate, not only on the glyph drawn on it:
// the whole disc (or slab) is the target, and outside it the touch goes through.
TEST(Sprites, HudButtonsTakeATouchAnywhereOnTheirPlate) {
  struct Plate {
    const char* name;
    bool round;
  };
  for (const Plate& p :
       {Plate{"icon_pause", true}, Plate{"icon_settings", true}, Plate{"icon_camera", true}, Plate{"icon_horn", true},
        Plate{"arrow_left", true}, Plate{"arrow_right", true}, Plate{"dig", true}, Plate{"shower", true},
        Plate{"saw_button", true}, Plate{"plate_accent", true}, Plate{"rope_pull", true}, Plate{"pedal_gas", false},
        Plate{"pedal_gas_pressed", false}, Plate{"pedal_brake", false}, Plate{"pedal_brake_pressed", false}}) {
    SCOPED_TRACE(p.name);
    const Sprite* s = made().sprite(p.name);
    ASSERT_NE(s, nullptr);
    for (int k = 0; k < 24; ++k) {
      const float a = 2 * kPi * static_cast<float>(k) / 24;
      for (float r : {0.0f, 0.2f, 0.4f}) {
        // Round plates out to 0.4 of their width from the middle; slabs over their inner part.
        Vec2 uv = p.round ? Vec2(0.5f) + r * Vec2(std::cos(a), std::sin(a))
                          : Vec2(0.5f + r * std::cos(a), 0.5f + 1.05f * r * std::sin(a));
        EXPECT_TRUE(AlphaButtonClickMask::opaqueEnough(AlphaButtonClickMask::alphaAt(*s, uv)))
            << "no hit at " << uv.x << "," << uv.y;
      }
    }
  }
}

// The needle turns about its hub, low in its rectangle; its tip at the top is a thin point.
TEST(Sprites, NeedleIsOpaqueAtItsHubAndThinAtItsTip) {
  const Sprite* s = made().sprite("needle");
  ASSERT_NE(s, nullptr);
  EXPECT_GT(AlphaButtonClickMask::alphaAt(*s, Vec2(0.5f, 1.0f / 8)), 0.99f);
  EXPECT_GT(AlphaButtonClickMask::alphaAt(*s, Vec2(0.5f, 0.9f)), 0.5f);
  EXPECT_LT(AlphaButtonClickMask::alphaAt(*s, Vec2(0.1f, 0.9f)), 0.01f);
}

TEST(Sprites, ShareOneAtlasWithoutOverlapping) {
  std::vector<const Sprite*> all;
  for (const Expected& e : kSprites) all.push_back(made().sprite(e.name));
  const Image8& atlas = *all.front()->atlas;
  ASSERT_EQ(atlas.rgba.size(), static_cast<size_t>(atlas.width) * atlas.height * 4);
  for (size_t i = 0; i < all.size(); ++i) {
    const Sprite& a = *all[i];
    SCOPED_TRACE(kSprites[i].name);
    EXPECT_EQ(a.atlas.get(), &atlas);
    EXPECT_TRUE(a.x >= 0 && a.y >= 0 && a.width > 0 && a.height > 0 && a.x + a.width <= atlas.width &&
                a.y + a.height <= atlas.height);
    for (size_t j = i + 1; j < all.size(); ++j) {
      const Sprite& b = *all[j];
      bool apart = a.x + a.width <= b.x || b.x + b.width <= a.x || a.y + a.height <= b.y || b.y + b.height <= a.y;
      EXPECT_TRUE(apart) << "overlaps " << kSprites[j].name;
    }
  }
}

}  // namespace
}  // namespace furrow::content::assets
