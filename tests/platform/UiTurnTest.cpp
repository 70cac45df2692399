// Turned UI images: a gauge's needle turns about its pivot (its base), and what sits inside a turned
// image turns with it, as the picture on the software GL driver shows.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/input.h"
#include "platform/RenderFixture.h"

namespace furrow::test {
namespace {

// A grey dial with a red needle standing on its centre and a blue tip at the needle's end.
const char* kGauge = R"({
  "objects": [
    { "name": "HUD", "components": [ { "type": "Canvas" } ],
      "children": [
        { "name": "Dial", "components": [
            { "type": "RectTransform", "anchoredPosition": [0, 0], "sizeDelta": [300, 300] },
            { "type": "Image", "color": [0.3, 0.3, 0.3, 1] } ],
          "children": [
            { "name": "Needle", "components": [
                { "type": "RectTransform", "pivot": [0.5, 0], "sizeDelta": [16, 120] },
                { "type": "Image", "color": [0.9, 0.1, 0.1, 1] } ],
              "children": [
                { "name": "Tip", "components": [
                    { "type": "RectTransform", "anchorMin": [0.5, 1], "anchorMax": [0.5, 1], "sizeDelta": [24, 24] },
                    { "type": "Image", "color": [0.1, 0.2, 0.9, 1] } ] } ] } ] } ] }
  ]
})";

bool red(Color c) { return c.r > 0.6f && c.g < 0.3f && c.b < 0.3f; }
bool blue(Color c) { return c.b > 0.6f && c.r < 0.3f; }

// The mean place of the pixels that pass `is`, and how many there are.
template <class F>
std::pair<Vec2, int> centroid(const Picture& pic, F is) {
  Vec2 sum{0, 0};
  int n = 0;
  for (int y = 0; y < pic.height; ++y)
    for (int x = 0; x < pic.width; ++x)
      if (is(pic.at(x, y))) sum += Vec2(static_cast<float>(x), static_cast<float>(y)), ++n;
  return {n ? sum / static_cast<float>(n) : sum, n};
}

TEST(UiTurnTest, TheNeedleTurnsAboutItsBaseAndCarriesWhatIsOnIt) {
  SceneFixture fx;
  RenderFixture render(fx);
  FURROW_REQUIRE_GL(render);
  fx.load(kGauge);
  const Vec2 screen(RenderFixture::kWidth, RenderFixture::kHeight);
  const Vec2 base = fx.component<RectTransform>("Needle").screenRect(screen).min +
                    Vec2(fx.component<RectTransform>("Needle").screenRect(screen).size().x / 2, 0);
  GameObject& needle = fx.object("Needle");

  struct Shot {
    float degrees;
    Vec2 needle, tip;
    int needlePixels;
  };
  std::vector<Shot> shots;
  for (float degrees : {0.0f, 60.0f}) {
    needle.transform().setLocalEulerAngles(Vec3(0, 0, degrees));
    Picture pic = render.shoot("needle-" + std::to_string(static_cast<int>(degrees)));
    auto [n, count] = centroid(pic, red);
    auto [t, tipCount] = centroid(pic, blue);
    ASSERT_GT(count, 200) << "no needle at " << degrees << " degrees";
    ASSERT_GT(tipCount, 50) << "no tip at " << degrees << " degrees";
    shots.push_back({degrees, n - base, t - base, count});
  }
  for (const Shot& s : shots) {
    // A turn of a degrees counterclockwise puts the needle's middle along (-sin a, cos a) from its
    // base (the tip hides its last tenth), and the tip at the needle's far end, whatever the angle.
    float a = s.degrees * kDegToRad;
    Vec2 along{-std::sin(a), std::cos(a)};
    float scale = fx.component<RectTransform>("Needle").screenRect(screen).size().y / 120.0f;
    EXPECT_NEAR(glm::dot(s.needle, along), 54 * scale, 6) << s.degrees << " degrees";
    EXPECT_NEAR(s.needle.x * along.y - s.needle.y * along.x, 0, 3) << "the needle is off its line at " << s.degrees;
    EXPECT_NEAR(glm::dot(s.tip, along), 120 * scale, 8) << "the tip did not turn with the needle at " << s.degrees;
    EXPECT_NEAR(s.tip.x * along.y - s.tip.y * along.x, 0, 3) << s.degrees << " degrees";
  }
  // Turned, the needle's pixels moved to the left of the base and it stays as large.
  EXPECT_LT(shots[1].needle.x, -20);
  EXPECT_NEAR(shots[1].needlePixels, shots[0].needlePixels, shots[0].needlePixels * 0.15);
}

}  // namespace
}  // namespace furrow::test
