// The windowed loop around an engine: settings read at the start and saved when the game changes
// them, the ad placeholder holding the game's time, and the window's own keys.
#include <SDL.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "engine/ads.h"
#include "engine/audio.h"
#include "engine/data_folder.h"
#include "engine/engine.h"
#include "engine/physics/physics.h"
#include "engine/platform/windowed.h"
#include "engine/settings.h"
#include "engine/systems.h"
#include "engine/types.h"
#include "platform/RenderFixture.h"

namespace furrow::test {
namespace {

class WindowedTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string why;
    if (!sharedWindow(why)) FURROW_UNAVAILABLE("no OpenGL ES 3.0 context: " << why);
    if (!std::getenv("SDL_AUDIODRIVER")) SDL_SetHint(SDL_HINT_AUDIODRIVER, "dummy");
    dir = (std::filesystem::temp_directory_path() / ("furrow-windowed-" + std::to_string(getpid()) + "-" +
                                                     ::testing::UnitTest::GetInstance()->current_test_info()->name()))
              .string();
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    registerEngineTypes();
    EngineConfig c;
    c.headless = false;
    c.dataDir = dir;
    c.fontFile = FURROW_FONT_FILE;
    engine = std::make_unique<Engine>(c);
    engine->setAds(std::make_unique<Ads>(*engine));  // as the game registers them
    engine->log().setEcho(false);
    std::string error;
    ASSERT_TRUE(engine->loadSceneFromText(
        R"({ "objects": [ { "name": "Main Camera", "components": [ { "type": "Camera" } ] } ] })", "Windowed", error))
        << error;
  }
  void TearDown() override {
    if (!dir.empty()) std::filesystem::remove_all(dir);
  }
  // Runs the loop for `frames` frames, calling `each(frame)` before every one.
  int run(int frames, const std::function<void(int)>& each) {
    int frame = 0;
    platform::WindowedOptions o;
    o.width = 320, o.height = 180;
    return platform::runWindowed(*engine, o, [&] {
      if (frame == frames) return false;
      each(frame++);
      return true;
    });
  }

  std::string dir;
  std::unique_ptr<Engine> engine;
};

TEST_F(WindowedTest, SettingsAreAppliedAtTheStartAndSavedWhenTheGameChangesThem) {
  std::ofstream(dir + "/settings.json") << R"({"steering": "wheel", "musicVolume": 0.3, "quality": "high"})";
  bool seenAtStart = false;
  GraphicsQuality qualityAtStart = GraphicsQuality::Medium;
  EXPECT_EQ(run(4,
                [&](int frame) {
                  if (frame == 0) seenAtStart = engine->settings().steering == SteeringMode::Wheel;
                  if (frame == 0) qualityAtStart = engine->settings().quality;
                  if (frame == 2) engine->settings().steering = SteeringMode::Arrows;  // the game's steering button
                  if (frame == 2) engine->settings().quality = GraphicsQuality::Low;   // its graphics button
                }),
            0);
  EXPECT_TRUE(seenAtStart);
  EXPECT_EQ(qualityAtStart, GraphicsQuality::High);
  Settings saved = Settings::load(engine->dataFolder(), engine->log());
  EXPECT_EQ(saved.steering, SteeringMode::Arrows);
  EXPECT_EQ(saved.quality, GraphicsQuality::Low);
  EXPECT_FLOAT_EQ(saved.musicVolume, 0.3f) << "the other settings are kept";
  EXPECT_EQ(engine->renderer(), nullptr) << "the loop leaves no dangling systems behind";
  EXPECT_EQ(engine->audio().device(), nullptr);
}

// A settings name the game cannot write (here a folder planted in its place) is said once, however
// often the player changes a setting, and the folder is left alone.
TEST_F(WindowedTest, ASaveThatKeepsFailingIsSaidOnce) {
  std::filesystem::create_directories(dir + "/settings.json");
  engine->log().clearRecent();
  run(6, [&](int frame) {
    if (frame >= 1) engine->settings().quality = frame % 2 ? GraphicsQuality::Low : GraphicsQuality::High;
  });
  int said = 0;
  for (auto& [level, line] : engine->log().recent())
    if (line.find("cannot save the settings") != std::string::npos) ++said;
  EXPECT_EQ(said, 1);
  EXPECT_TRUE(std::filesystem::is_directory(dir + "/settings.json"));
}

// The volumes of the settings file are the mix's from the first frame; a slider dragged over
// several frames ends up in the file (at the latest when the loop ends), the steering untouched.
TEST_F(WindowedTest, VolumesAreAppliedAtTheStartAndADraggedSliderIsKept) {
  std::ofstream(dir + "/settings.json") << R"({"steering": "wheel", "musicVolume": 0.3, "effectsVolume": 0.8})";
  float musicAtStart = -1, effectsAtStart = -1;
  EXPECT_EQ(run(8,
                [&](int frame) {
                  if (frame == 0) {
                    musicAtStart = engine->audio().musicVolume();
                    effectsAtStart = engine->audio().effectsVolume();
                  } else {
                    engine->audio().setVolumes(0.3f + 0.05f * static_cast<float>(frame), 0.8f);  // a drag
                  }
                }),
            0);
  EXPECT_FLOAT_EQ(musicAtStart, 0.3f);
  EXPECT_FLOAT_EQ(effectsAtStart, 0.8f);
  Settings saved = Settings::load(engine->dataFolder(), engine->log());
  EXPECT_FLOAT_EQ(saved.musicVolume, 0.65f);
  EXPECT_FLOAT_EQ(saved.effectsVolume, 0.8f);
  EXPECT_EQ(saved.steering, SteeringMode::Wheel);
}

TEST_F(WindowedTest, AFullScreenAdHoldsTheGamesTime) {
  engine->time().timeScale = 1;
  float during = -1;
  run(5, [&](int frame) {
    if (frame == 1) {
      engine->ads()->video().initialise("game", true);
      engine->ads()->video().show();
    }
    if (frame == 4) during = engine->time().timeScale;
  });
  EXPECT_EQ(during, 0);
  ASSERT_TRUE(engine->ads()->fullScreen().has_value()) << "nobody closed it";
}

TEST_F(WindowedTest, TheAutopilotsWindowClosesAnAdOnceItsWaitIsOverAndNotBefore) {
  platform::WindowedOptions o;
  o.width = 320, o.height = 180;
  o.closeAdsWhen = [] { return true; };
  o.maxSeconds = 10;  // a run that never closed it still ends
  bool shown = false;
  double shownAt = 0, closedAfter = -1;
  auto now = [] { return static_cast<double>(SDL_GetTicks()) / 1000; };
  platform::runWindowed(*engine, o, [&] {
    if (!shown) {
      engine->ads()->video().initialise("game", true);
      engine->ads()->video().show();
      shown = true;
      shownAt = now();
    } else if (!engine->ads()->fullScreen()) {
      closedAfter = now() - shownAt;
      return false;
    }
    return true;
  });
  EXPECT_GE(closedAfter, 1.9) << "closed before its wait was over";
  EXPECT_LT(closedAfter, 5.0) << "not closed once it could be";
  EXPECT_EQ(engine->time().timeScale, 1) << "the game's time runs again";
}

TEST(WindowTest, F11AndAltEnterToggleFullscreen) {
  std::string why;
  platform::Window* w = sharedWindow(why);
  if (!w) FURROW_UNAVAILABLE(why);
  bool start = w->fullscreen();
  SDL_Event e{};
  e.type = SDL_KEYDOWN;
  e.key.keysym.scancode = SDL_SCANCODE_F11;
  EXPECT_TRUE(w->handle(e));
  EXPECT_NE(w->fullscreen(), start);
  e.key.keysym.scancode = SDL_SCANCODE_RETURN;
  e.key.keysym.mod = KMOD_LALT;
  EXPECT_TRUE(w->handle(e));
  EXPECT_EQ(w->fullscreen(), start);
  e.key.keysym.mod = KMOD_NONE;
  EXPECT_FALSE(w->handle(e)) << "a plain Enter is the game's";
}

}  // namespace
}  // namespace furrow::test
