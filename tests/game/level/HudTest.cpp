// The HUD of the gameplay controller: camera button, pause and settings with their ad cadence, the
// level timer, the sound and steering settings, the buttons that leave the level, the time texts.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>

#include "engine/audio.h"
#include "engine/input.h"
#include "engine/physics/physics.h"
#include "engine/settings.h"
#include "game/audio/AudioScript.h"
#include "game/camera/CameraState.h"
#include "game/level/GameplayWorld.h"
#include "game/level/LevelState.h"

namespace furrow::test {
namespace {

using game::CameraState;
using game::LevelState;
using game::MainScript;

// The mode is shared state in `CameraState`, while the button's visibility is checked only after a
// frame, which gives the controller time to react to the mode.
TEST(CameraButton, CyclesThroughTheFourViewsAndHidesInTheArrivalModes) {
  GameplayWorld w;
  w.play(2);
  // A level starts in mode 0, so three presses give 1, 2 and 3, the fourth wraps to 0, and the
  // fifth shows that the cycle goes on from there.
  const int expected[] = {1, 2, 3, 0, 1};
  for (int mode : expected) {
    w.main().CameraChange();
    w.fx.frames(1);
    EXPECT_EQ(CameraState::of(w.engine()).PivotChange, mode);
    EXPECT_TRUE(w.object("/HUD/CameraButton").activeSelf());
  }
  // The button's cycle stays within 0 to 3, so these modes are written straight into the shared
  // state. Mode 5 is also what an arrival on an odd level sets.
  for (int mode : {5, 6}) {
    CameraState::of(w.engine()).PivotChange = mode;
    w.fx.frames(1);
    EXPECT_FALSE(w.object("/HUD/CameraButton").activeSelf()) << "mode " << mode;
  }
  // Hiding has to follow the mode and not latch: back in an ordinary view, the button must return
  // within one frame.
  CameraState::of(w.engine()).PivotChange = 3;
  w.fx.frames(1);
  EXPECT_TRUE(w.object("/HUD/CameraButton").activeSelf());
}

// Each press, and the ad operation it leads to.
struct Press {
  // The name of a `MainScript` method as the registry knows it, not a scene path, which is why
  // "resume" is in lower case.
  const char* button;
  std::vector<std::string> adCalls;
  // `LevelState::count` expected after the press. Pausing and opening the settings each add one;
  // resuming leaves it alone.
  int count;
};

// The parity of the shared count picks the ad. The first pause makes it 1 (odd, location ad), the
// settings make it 2 without an ad, the next pause 3 (odd again) and the last 4 (even, plain
// interstitial). If the settings did not count, the second pause would be number 2 and show the
// other ad.
TEST(PauseAds, PausesAndSettingsAlternateTheAdsAcrossTheRun) {
  GameplayWorld w;
  w.play(1);
  w.clearTrace();
  const std::vector<Press> presses = {
      {"PauseButton", {"ShowLocationInterstitial"}, 1},
      {"resume", {}, 1},
      {"SettingsButton", {}, 2},
      {"resume", {}, 2},
      {"PauseButton", {"ShowLocationInterstitial"}, 3},
      {"resume", {}, 3},
      {"PauseButton", {"ShowInterstitial"}, 4},
  };
  for (const Press& p : presses) {
    // Cleared before each press so that `adCalls()` holds only what this press caused; an empty
    // expectation then really means no ad.
    w.clearTrace();
    // The handler is found by type and method name and called through a `Binding`, so a handler
    // that is missing from the registry fails here too, which a direct C++ call would not show.
    Binding b;
    b.target = &w.object("/Main Camera");
    b.type = registry().find("MainScript");
    b.method = b.type->method(p.button);
    ASSERT_TRUE(b.call()) << p.button;
    EXPECT_EQ(w.adCalls(), p.adCalls) << p.button;
    EXPECT_EQ(LevelState::of(w.engine()).count, p.count) << p.button;
  }
  // The odd pauses had the unit network load an interstitial first; the even one showed it.
  EXPECT_TRUE(w.fx.logged("2"));
  EXPECT_TRUE(w.fx.logged("1"));
}

// The first pause of a fresh run makes the count 1, so it takes the odd branch. The order matters
// here: the load for a later even pause is requested before the location ad is shown.
TEST(PauseAds, OddPauseLoadsAnInterstitialBeforeTheLocationAd) {
  GameplayWorld w;
  w.play(1);
  w.clearTrace();
  w.main().PauseButton();
  const std::vector<std::string> ops = w.adnetOps();
  // An assertion, because the two lines below index the list. More operations may follow; only the
  // first two are fixed.
  ASSERT_GE(ops.size(), 2u);
  EXPECT_EQ(ops[0], "bannerInterstitial.loadInterstitial");
  EXPECT_EQ(ops[1], "location.showInterstitial");
}

// The count belongs to the engine-wide `LevelState`, not to the controller that a restart
// replaces. The pause before the restart is 1 and the one after it 2, hence the even ad; a count
// that began again would give 1 and the location ad.
TEST(PauseAds, TheCountRunsOnOverLevels) {
  GameplayWorld w;
  w.play(1);
  w.main().PauseButton();
  w.main().Restart();
  w.fx.frames(2);
  w.clearTrace();
  w.main().PauseButton();
  EXPECT_EQ(LevelState::of(w.engine()).count, 2);
  EXPECT_EQ(w.adCalls(), std::vector<std::string>{"ShowInterstitial"});
}

TEST(PausePanel, PauseStopsTimeAndTheTimerAndResumeGoesOn) {
  GameplayWorld w;
  w.play(3);
  // `play()` has already run one frame, so 59 more make 60, which is one second on the level
  // timer.
  w.fx.frames(59);
  const float running = w.main().TotalTime;
  EXPECT_NEAR(running, 1.0f, 1e-3f);

  w.main().PauseButton();
  EXPECT_FLOAT_EQ(w.engine().time().timeScale, 0);
  EXPECT_TRUE(w.object("/HUD/PauseScreen").activeSelf());
  EXPECT_FALSE(w.object("/HUD/Gameplaybuttons").activeSelf());
  // A full second's worth of frames with time stopped. The timer must keep its value exactly and
  // later go on from it, without catching up on the time spent paused.
  w.fx.frames(60);
  EXPECT_FLOAT_EQ(w.main().TotalTime, running);

  w.main().resume();
  EXPECT_FLOAT_EQ(w.engine().time().timeScale, 1);
  EXPECT_FALSE(w.object("/HUD/PauseScreen").activeSelf());
  EXPECT_TRUE(w.object("/HUD/Gameplaybuttons").activeSelf());
  w.fx.frames(60);
  EXPECT_NEAR(w.main().TotalTime, running + 1.0f, 1e-3f);

  // The settings stop the timer in the same way: 30 frames would add half a second if they did
  // not. The same `resume()` closes whichever of the two panels is open.
  w.main().SettingsButton();
  EXPECT_TRUE(w.object("/HUD/SettingsScreen").activeSelf());
  w.fx.frames(30);
  EXPECT_NEAR(w.main().TotalTime, running + 1.0f, 1e-3f);
  w.main().resume();
  EXPECT_FALSE(w.object("/HUD/SettingsScreen").activeSelf());
}

// Going to the background pauses play behind the pause panel without the pause button's ad; coming
// back leaves it paused. A panel that already stopped time stays the one shown, and the driving
// buttons hidden for the on-foot part of a level stay hidden after the resume.
TEST(PausePanel, GoingToTheBackgroundPausesWithoutAnAd) {
  struct Case {
    const char* what;
    // Brings the running level into the state in which the app is sent to the background.
    std::function<void(GameplayWorld&)> before;
    bool pauseShown, buttonsAfterResume;
  };
  const std::vector<Case> cases = {
      {"driving", [](GameplayWorld&) {}, true, true},
      {"in the settings", [](GameplayWorld& w) { w.main().SettingsButton(); }, false, true},
      {"on foot", [](GameplayWorld& w) { w.object("/HUD/Gameplaybuttons").setActive(false); }, true, false},
  };
  for (const Case& c : cases) {
    GameplayWorld w;
    w.play(3);
    w.fx.frames(30);
    c.before(w);
    // Read after `before`, since opening the settings has already raised the count. What must not
    // change is the count from here on.
    const int pauses = LevelState::of(w.engine()).count;
    const float timer = w.main().TotalTime;
    w.clearTrace();
    // No frame runs between the two calls, so the pause has to take effect in the hook itself, and
    // the second call must not undo it.
    w.engine().appPaused(true);
    w.engine().appPaused(false);
    w.fx.frames(30);
    EXPECT_FLOAT_EQ(w.engine().time().timeScale, 0) << c.what;
    EXPECT_FLOAT_EQ(w.main().TotalTime, timer) << c.what;
    EXPECT_EQ(w.object("/HUD/PauseScreen").activeSelf(), c.pauseShown) << c.what;
    EXPECT_FALSE(w.object("/HUD/Gameplaybuttons").activeSelf()) << c.what;
    EXPECT_TRUE(w.adCalls().empty()) << c.what;
    EXPECT_TRUE(w.adnetOps().empty()) << c.what;
    EXPECT_EQ(LevelState::of(w.engine()).count, pauses) << c.what;
    w.main().resume();
    EXPECT_FLOAT_EQ(w.engine().time().timeScale, 1) << c.what;
    EXPECT_EQ(w.object("/HUD/Gameplaybuttons").activeSelf(), c.buttonsAfterResume) << c.what;
  }
}

// The switch works on the music source's own `enabled` flag, so the sources for clicks and the
// horn keep working while the music is off.
TEST(SoundButton, SwitchesOnlyTheMusic) {
  GameplayWorld w;
  w.play(5);
  AudioSource& music = *w.main().audioScript()->bgMusicAudioSource;
  ASSERT_EQ(w.object("/Main Camera").getComponent<AudioSource>(), &music) << "the music is the first source";
  ASSERT_TRUE(music.isPlaying());

  // The sprite shows what the next press will do: with the music off it is "test-soundon", and
  // with the music on again "test-soundoff".
  w.main().SoundOn();
  EXPECT_FALSE(music.enabled());
  EXPECT_FALSE(music.isPlaying());
  EXPECT_EQ(w.image("/HUD/Sound").sprite, "test-soundon");
  // Taken as a baseline so that the check below counts only the click of `CameraChange()`,
  // whatever was played earlier.
  const int clicks = w.plays("click");
  w.main().CameraChange();
  w.main().horn();
  EXPECT_EQ(w.plays("click"), clicks + 1);
  EXPECT_EQ(w.plays("horn"), 1);

  w.main().SoundOn();
  EXPECT_TRUE(music.enabled());
  EXPECT_TRUE(music.isPlaying()) << "the music plays again as it is enabled";
  EXPECT_EQ(w.image("/HUD/Sound").sprite, "test-soundoff");
}

// The choice is stored in the engine's settings, and exactly one of the two glow images is enabled
// after each press. The images are switched by their component flag, not by deactivating their
// objects.
TEST(SteeringSetting, ChoosesWheelOrArrowsAndLightsTheChoice) {
  GameplayWorld w;
  w.play(2);
  w.main().Steering();
  EXPECT_EQ(w.engine().settings().steering, SteeringMode::Wheel);
  EXPECT_TRUE(w.image("/HUD/SteeringGlow").enabled());
  EXPECT_FALSE(w.image("/HUD/ArrowGlow").enabled());
  w.main().Buttons();
  EXPECT_EQ(w.engine().settings().steering, SteeringMode::Arrows);
  EXPECT_FALSE(w.image("/HUD/SteeringGlow").enabled());
  EXPECT_TRUE(w.image("/HUD/ArrowGlow").enabled());
  EXPECT_EQ(w.plays("click"), 2);
}

struct Leave {
  const char* name;
  // Holds a pointer to a `MainScript` method; `std::function` calls it on the controller passed
  // in.
  std::function<void(MainScript&)> press;
  const char* scene;
};
// Readable case names in test lists and failure messages.
void PrintTo(const Leave& c, std::ostream* os) { *os << c.name; }

class LeavingTheLevel : public ::testing::TestWithParam<Leave> {};

// A press only requests the scene, and the change takes place during the next frame. The click is
// therefore counted first, while the level that played it is still loaded.
TEST_P(LeavingTheLevel, ClicksAndLoadsItsScene) {
  GameplayWorld w;
  w.play(4);
  GetParam().press(w.main());
  EXPECT_EQ(w.plays("click"), 1);
  w.fx.frames(1);
  EXPECT_EQ(w.sceneName(), GetParam().scene);
}

INSTANTIATE_TEST_SUITE_P(Buttons, LeavingTheLevel,
                         ::testing::Values(Leave{"Home", &MainScript::HomeButton, "MainMenu"},
                                           Leave{"Next", &MainScript::nextlevel, "LevelSelection"},
                                           Leave{"Restart", &MainScript::Restart, "Gameplay"}),
                         [](const auto& test) { return std::string(test.param.name); });

// "Gameplay" is third in the build list, so one step back is the second entry, "LevelSelection".
// Just one frame runs with the key down, as a held key could act again in the scene it leads to.
TEST(EscapeKey, HeldGoesBackOneSceneInTheBuildList) {
  GameplayWorld w;
  w.play(4);
  w.engine().input().setKey("Escape", true);
  w.fx.frames(1);
  EXPECT_EQ(w.sceneName(), "LevelSelection");
  w.engine().input().setKey("Escape", false);
}

struct TextCase {
  // A callable and not a finished string, so the conversion runs inside the test body and one
  // table can hold functions with different parameters.
  std::function<std::string()> make;
  const char* expected;
};
// Readable case names in test lists and failure messages.
void PrintTo(const TextCase& c, std::ostream* os) { *os << c.expected; }

class TimeTexts : public ::testing::TestWithParam<TextCase> {};

TEST_P(TimeTexts, Format) { EXPECT_EQ(GetParam().make(), GetParam().expected); }

// Fractions of a second are dropped: 75.9 is 1 minute and 15 seconds. A whole number of minutes,
// such as 120, loses its seconds part in the worded form. Minutes never roll over into hours: 3725
// is 62 * 60 + 5, so "62:05". Padding looks only at whether the number is below 10, so -3 becomes
// "0-3".
INSTANTIATE_TEST_SUITE_P(Values, TimeTexts,
                         ::testing::Values(TextCase{[] { return MainScript::ToDualDigit(7); }, "07"},
                                           TextCase{[] { return MainScript::ToDualDigit(10); }, "10"},
                                           TextCase{[] { return MainScript::ToDualDigit(-3); }, "0-3"},
                                           TextCase{[] { return MainScript::ToMinutesSeconds(120); }, "02Minutes"},
                                           TextCase{[] { return MainScript::ToMinutesSeconds(75.9f); }, "01Min, 15Sec"},
                                           TextCase{[] { return MainScript::ToMinutesSeconds(59); }, "00Min, 59Sec"},
                                           TextCase{[] { return MainScript::ToHourseMinutesSeconds(75.9f); }, "01:15"},
                                           TextCase{[] { return MainScript::ToHourseMinutesSeconds(0); }, "00:00"},
                                           TextCase{[] { return MainScript::ToHourseMinutesSeconds(3725); }, "62:05"},
                                           // Not a time at all: no undefined conversion, just a plain text.
                                           TextCase{[] { return MainScript::ToHourseMinutesSeconds(std::nanf("")); },
                                                    "00:00"}));

}  // namespace
}  // namespace furrow::test
