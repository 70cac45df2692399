// A lost GL context costs nothing: mid-level, with the field's wheel marks painted into its soil,
// every GL object the renderer made is let go of and made again (as when a phone's browser takes
// the context back and gives it back), and the next picture is the picture before, pixel for pixel.
#include <gtest/gtest.h>

#include <cstdlib>

#include "content/autopilot/Autopilot.h"
#include "engine/marks.h"
#include "engine/platform/gl.h"
#include "game/Game.h"
#include "game/effects/SkidSound.h"
#include "platform/RenderFixture.h"

namespace furrow::test {
namespace {

class ContextLoss : public ::testing::TestWithParam<GraphicsQuality> {
 protected:
  ContextLoss() : render(fx) {}
  void SetUp() override { FURROW_REQUIRE_GL(render); }

  // Level 4 played by the autopilot until the drill's wheels have marked the field for a while,
  // drawn at this test's quality, then held still.
  void playIntoTheField() {
    game::chooseLevel(fx.engine(), 4);
    fx.loadShipped("Gameplay");
    Engine& engine = fx.engine();
    engine.setRenderer(nullptr);  // played without pictures, which is quicker
    content::Autopilot pilot(engine);
    pilot.playCurrent(-1);
    const float dt = engine.headlessFrameTime();
    int after = -1;
    for (int f = 0; f < static_cast<int>(90 / dt) && after != 0; ++f) {
      pilot.beforeFrame();
      engine.frame(dt);
      if (after < 0 && !fx.scene().findComponents<MarkQuad>().empty()) after = static_cast<int>(3 / dt);
      if (after > 0) --after;
    }
    ASSERT_EQ(after, 0) << "the wheels never marked the field";
    render.renderer().setQuality(GetParam());
    engine.setRenderer(&render.renderer());
    // The same picture every frame: no time passes, and the wheels (which mark as they stand) lay no more.
    engine.time().timeScale = 0;
    for (game::SkidSound* wheel : fx.scene().findComponents<game::SkidSound>()) wheel->setEnabled(false);
    fx.frames(6);  // the marks sent and painted, the batches built
  }

  SceneFixture fx;
  RenderFixture render;
};

TEST_P(ContextLoss, EveryGlObjectIsMadeAgainAndThePictureIsTheSame) {
  ASSERT_NO_FATAL_FAILURE(playIntoTheField());
  platform::GlRenderer& renderer = render.renderer();
  ASSERT_GT(renderer.stats().markCanvases, 0) << "no field takes the marks";
  // Captures draw the scene as it stands, without a frame (the drill's wheels turn every frame).
  Picture before = render.capture("context-before");
  ASSERT_GT(before.distinctColors(), 200) << "the picture looks blank";

  renderer.dropGl(false);
  EXPECT_EQ(platform::GlNames::alive, 0) << "GL objects outlived the drop (they would be stale in a new context)";
  std::string png;
  EXPECT_FALSE(renderer.capture(1, png)) << "drew without its GL objects";
  renderer.render(fx.scene());  // a frame in between draws nothing and breaks nothing

  std::string error;
  ASSERT_TRUE(renderer.remakeGl(error)) << error;
  Picture after = render.capture("context-after");
  ASSERT_EQ(after.rgba.size(), before.rgba.size());
  size_t differing = 0;
  for (size_t i = 0; i < before.rgba.size(); ++i) differing += std::abs(before.rgba[i] - after.rgba[i]) > 1;
  EXPECT_EQ(differing, 0u) << "the picture after the rebuild differs (see context-before and context-after)";
  EXPECT_GT(renderer.stats().markCanvases, 0) << "the field lost its painted marks";
}

INSTANTIATE_TEST_SUITE_P(Qualities, ContextLoss, ::testing::Values(GraphicsQuality::Low, GraphicsQuality::High),
                         [](const auto& p) { return p.param == GraphicsQuality::Low ? "Low" : "High"; });

}  // namespace
}  // namespace furrow::test
