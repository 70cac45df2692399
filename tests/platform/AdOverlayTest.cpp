// The ad placeholders: the game's time stands still under a full-screen ad, the close button comes
// after a short wait, and the game gets no input meanwhile.
#include <gtest/gtest.h>

#include "engine/ads.h"
#include "engine/engine.h"
#include "engine/input.h"
#include "engine/platform/ad_overlay.h"
#include "engine/systems.h"
#include "engine/trace.h"
#include "platform/RenderFixture.h"

namespace furrow::test {
namespace {

// The close button's place depends on the screen size, so the layout and the presses in a test
// must use the same one.
const Vec2 kScreen{1280, 720};

// Ads stay on screen only in windowed runs: the engine here is not headless.
struct WindowedEngine {
  // Ads takes a reference to the engine, so it can only be made and registered once the engine
  // exists.
  WindowedEngine() {
    EngineConfig c;
    c.headless = false;
    engine = std::make_unique<Engine>(c);
    engine->log().setEcho(false);
    engine->trace().keepInMemory(true);
    engine->setAds(std::make_unique<Ads>(*engine));  // as the game registers them
  }
  std::unique_ptr<Engine> engine;
};

class AdOverlayTest : public ::testing::Test {
 protected:
  Engine& engine() { return *we.engine; }
  PointerEvent press(Vec2 at) { return PointerEvent{PointerEvent::Kind::Down, 0, at}; }
  // Puts the ad up on the engine's side only. The tests then call overlay.update(), whose time is
  // the start of the wait for the close button.
  void showVideo() {
    engine().ads()->video().initialise("game", true);
    engine().ads()->video().show();
  }

  // Must stay declared before the overlay, which is built from this engine and, as members go in
  // reverse order, is destroyed before it.
  WindowedEngine we;
  platform::AdOverlay overlay{engine()};
};

TEST_F(AdOverlayTest, TimeStandsStillUntilThePlayerClosesTheAd) {
  // A value other than the usual 1, so that the check at the end tells restoring the old scale
  // from resetting it.
  engine().time().timeScale = 0.5f;
  showVideo();
  ASSERT_TRUE(engine().ads()->fullScreen().has_value());
  // The wait starts at 10.0. The press at 11.0 comes 1 s into it and is swallowed without effect;
  // the one at 12.5 comes 2.5 s into it and closes the ad.
  overlay.update(10.0);
  EXPECT_TRUE(overlay.showing());
  EXPECT_EQ(engine().time().timeScale, 0);

  Vec2 close = overlay.closeButton(kScreen).center();
  EXPECT_TRUE(overlay.handlePointer(press(close), kScreen, 11.0)) << "the press is the ad's, not the game's";
  EXPECT_TRUE(engine().ads()->fullScreen().has_value()) << "closed before the wait was over";
  EXPECT_TRUE(overlay.handlePointer(press(Vec2(10, 10)), kScreen, 12.5));
  EXPECT_TRUE(engine().ads()->fullScreen().has_value()) << "closed by a press beside the button";
  EXPECT_TRUE(overlay.handleKey("Space", true, 12.5));

  // A repeated update must not take the present scale of 0 for the one to restore, or the 0.5
  // expected below would be lost.
  overlay.update(12.5);
  EXPECT_EQ(engine().time().timeScale, 0) << "the game's time must stay still while the ad is up";
  EXPECT_TRUE(overlay.handlePointer(press(close), kScreen, 12.5));
  EXPECT_FALSE(engine().ads()->fullScreen().has_value());
  // No update runs after the press: closing the ad and restoring the scale both happen within
  // handlePointer.
  EXPECT_FALSE(overlay.showing());
  EXPECT_EQ(engine().time().timeScale, 0.5f);
  EXPECT_FALSE(overlay.handlePointer(press(close), kScreen, 13.0)) << "with no ad the game gets its presses";
}

TEST_F(AdOverlayTest, EscapeClosesOnlyAfterTheWait) {
  engine().ads()->location().showInterstitial("Default");
  if (!engine().ads()->fullScreen()) {  // the location network shows only what it has cached
    engine().ads()->location().cacheInterstitial("Default");
    engine().ads()->location().showInterstitial("Default");
  }
  ASSERT_TRUE(engine().ads()->fullScreen().has_value());
  // Starting the wait at 0 makes the key times below equal to the time waited. At exactly
  // kCloseAfter the ad may already be closed.
  overlay.update(0);
  overlay.handleKey("Escape", true, 1.0);
  EXPECT_TRUE(overlay.showing());
  overlay.handleKey("Escape", true, platform::AdOverlay::kCloseAfter);
  EXPECT_FALSE(overlay.showing());
  EXPECT_EQ(engine().time().timeScale, 1);
}

TEST_F(AdOverlayTest, TheBannerStripSitsAtTheTopAndTakesItsPresses) {
  EXPECT_FALSE(overlay.bannerRect(kScreen).has_value());
  engine().ads()->bannerInterstitial().initialise("banner", "interstitial");
  engine().ads()->bannerInterstitial().showBanner(BannerRequest{});
  auto banner = overlay.bannerRect(kScreen);
  ASSERT_TRUE(banner.has_value());
  // y runs upwards on this screen, so the top edge is at 720, and the press at (10, 10) falls near
  // the bottom left, outside the strip, and is left to the game.
  EXPECT_FLOAT_EQ(banner->max.y, kScreen.y);
  EXPECT_FLOAT_EQ(banner->center().x, kScreen.x / 2);
  EXPECT_TRUE(overlay.handlePointer(press(banner->center()), kScreen, 0));
  EXPECT_FALSE(overlay.handlePointer(press(Vec2(10, 10)), kScreen, 0));
}

TEST_F(AdOverlayTest, ThePlaceholderCoversTheGameAndShowsItsCloseButton) {
  SceneFixture fx;  // the renderer's engine; the overlay under test paints over its picture
  RenderFixture render(fx);
  FURROW_REQUIRE_GL(render);
  fx.load(R"({ "objects": [ { "name": "Main Camera", "components": [ { "type": "Camera" } ] } ] })");
  double now = 0;
  // The lambda holds `now` by reference, so setting it to 3 moves the overlay's clock between the
  // two pictures with no further update.
  render.renderer().setOverlay([&](platform::UiPainter& p, Vec2 screen) { overlay.paint(p, screen, now); });
  showVideo();
  overlay.update(0);
  Picture waiting = render.shoot("ad-waiting");
  now = 3;
  Picture closable = render.shoot("ad-closable");
  Vec2 screen(RenderFixture::kWidth, RenderFixture::kHeight);
  Color corner = waiting.at(5, 5);
  EXPECT_LT(corner.r + corner.g + corner.b, 0.5f) << "the game shows through the placeholder";
  // The same point, just inside the button's corner, is read in both pictures: dark while waiting,
  // bright once the ad can be closed.
  Vec2 close = overlay.closeButton(screen).min + Vec2(3, 3);
  EXPECT_LT(waiting.at(close).r, 0.3f) << "the close button shows before the wait is over";
  EXPECT_GT(closable.at(close).r, 0.8f) << "no close button after the wait";
}

}  // namespace
}  // namespace furrow::test
