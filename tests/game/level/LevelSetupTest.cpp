// The gameplay controller turning the level number into a level: vehicles, objective, start pose,
// objective text and target time, and the reset of the run-wide state at every level start.
#include <gtest/gtest.h>

#include <set>

#include "engine/prefs.h"
#include "engine/ui.h"
#include "game/audio/AudioScript.h"
#include "game/camera/CameraState.h"
#include "game/level/GameplayWorld.h"
#include "game/level/LevelState.h"
#include "game/objectives/DermonLevel2ndScript.h"
#include "game/objectives/ObjectiveState.h"
#include "game/state/LevelChoice.h"
#include "game/state/StaticVariables.h"
#include "game/state/StaticVariablestwo.h"

namespace furrow::test {
namespace {

using game::CameraState;
using game::LevelChoice;
using game::LevelState;
using game::MainScript;
using game::StaticVariables;

struct LevelCase {
  int level;
  // From level 2 on, level n uses entries 2n-3 and 2n-2, so level 4 has 5 and 6 and level 10 has
  // 17 and 18. Level 1 has entry 0 alone.
  std::set<int> vehicles;  // entries of Vehicles active after creation
  float targetTime;        // 0: none (the text stays as the scene has it)
  const char* text;        // null: not checked here
};
// Readable case names in test lists and failure messages.
void PrintTo(const LevelCase& c, std::ostream* os) { *os << "level" << c.level; }

class LevelSetup : public ::testing::TestWithParam<LevelCase> {};

// Checks the setup in its two stages: vehicles are chosen when the controller is created, while
// the objective, the text and the target time are looked at after the first frame.
TEST_P(LevelSetup, ActivatesTheLevelsVehiclesAndObjectiveAndShowsItsText) {
  const LevelCase& c = GetParam();
  GameplayWorld w;
  w.enter(c.level);
  // The vehicles are active as soon as the controller exists, before anything has started.
  for (int i = 0; i < 19; ++i)
    EXPECT_EQ(w.object("/Vehicles/Vehicle" + std::to_string(i)).activeSelf(), c.vehicles.count(i) > 0)
        << "vehicle entry " << i;
  w.fx.frames(1);

  // The scene leaves the 3rd and 7th objectives active, so this also proves that objectives of
  // other levels are switched off. For levels 0 and 11 none may remain active.
  for (int i = 1; i <= 10; ++i)
    EXPECT_EQ(w.object("/Objectives/Objective" + std::to_string(i)).activeSelf(), i == c.level)
        << "objective of level " << i;
  const std::string& text = w.fx.component<Text>("/HUD/Objective/ObjText").text;
  // Zero is an exact marker from the table, not a computed time, so comparing floats with == is
  // fine.
  if (c.targetTime == 0) {
    EXPECT_EQ(text, "as the scene has it");
  } else {
    EXPECT_FLOAT_EQ(LevelState::of(w.engine()).targetTime, c.targetTime);
    EXPECT_FLOAT_EQ(LevelState::of(w.engine()).a, c.targetTime);
  }
  if (c.text) {
    EXPECT_EQ(text, c.text);
  }
  // Checked for every case: the objective panel opens even for a number without a level of its
  // own.
  EXPECT_TRUE(w.object("/HUD/Objective").activeSelf());
}

// Levels 0 and 11 lie just outside the valid range of 1 to 10. They must load without a vehicle,
// an objective or a new text.
INSTANTIATE_TEST_SUITE_P(
    Levels, LevelSetup,
    ::testing::Values(
        LevelCase{1, {0}, 160, "Find Our Camel"},
        LevelCase{2, {1, 2}, 150, "Cut Ten Trees in the Woods or Cultivate the Field"},
        LevelCase{3, {3, 4}, 150, "Take Grass Beds and Drop it To the Grass Bed's Stock"},
        LevelCase{4, {5, 6}, 150, nullptr}, LevelCase{5, {7, 8}, 150, nullptr},
        LevelCase{6, {9, 10}, 100, "Hitch The Red Cultivator and Plough the Field by the Road"},
        LevelCase{7, {11, 12}, 130, nullptr}, LevelCase{8, {13, 14}, 140, nullptr},
        LevelCase{9, {15, 16}, 150, nullptr},
        LevelCase{10,
                  {17, 18},
                  150,
                  "Congrats! Everything is done. Now Pick the child and Drop him to his home and take Camel back to "
                  "his village Place"},
        LevelCase{0, {}, 0, nullptr}, LevelCase{11, {}, 0, nullptr}),
    [](const auto& test) { return "Level" + std::to_string(test.param.level); });

// The controller must both choose the level's first vehicle as `Player` and move it to the start
// pose with the level's number.
TEST(LevelStart, PlacesThePlayerAtTheLevelsStartPose) {
  GameplayWorld w;
  w.play(4);
  GameObject& player = w.object("/Vehicles/Vehicle5");  // the first vehicle of level 4, tagged "Player"
  GameObject& start = w.object("/Starts/Start4");
  EXPECT_EQ(w.main().Player, &player);
  const Vec3 d = player.transform().position() - start.transform().position();
  EXPECT_LT(glm::length(d), 1e-4f);
  // The absolute value is needed because a quaternion and its negative describe the same rotation;
  // a result near 1 means the two rotations agree.
  EXPECT_GT(std::abs(glm::dot(player.transform().rotation(), start.transform().rotation())), 0.9999f);
}

// Leftovers are written before the level loads. They live in the engine and its prefs, not in
// scene objects, so loading alone would not remove them; the controller has to.
TEST(LevelStart, ClearsWhatThePreviousLevelLeft) {
  GameplayWorld w;
  game::ObjectiveState::of(w.engine()).isSitting = true;
  CameraState::of(w.engine()).PivotChange = 6;
  CameraState::of(w.engine()).LevelEnd = true;
  StaticVariables::of(w.engine()).MenCount = 3;
  // Set to show that `StaticVariables` is cleared field by field: `MenCount` goes back to 0 while
  // this one must survive.
  StaticVariables::of(w.engine()).selectedBus = 2;
  game::ObjectiveState::of(w.engine()).ExitNow = true;
  game::StaticVariablestwo::of(w.engine()).MakeAJoint = true;
  game::StaticVariablestwo::of(w.engine()).wheatcropscount = 17;
  w.engine().prefs().setInt("TimesUp", 2);
  w.engine().prefs().setInt("LevelSuccess", 1);
  w.engine().prefs().setInt("TwoStars", 1);
  w.engine().prefs().setInt("Earning", 1000);
  // A level can be left while paused, with time stopped. The start has to set the scale back to 1,
  // or the new level's timer would stand still.
  w.engine().time().timeScale = 0;

  w.enter(7);
  // Checked before any frame has run, unlike the rest, which is reset by the end of the first
  // frame.
  EXPECT_FALSE(game::ObjectiveState::of(w.engine()).isSitting) << "cleared as the controller is created";
  w.fx.frames(1);
  EXPECT_EQ(CameraState::of(w.engine()).PivotChange, 0);
  EXPECT_FALSE(CameraState::of(w.engine()).LevelEnd);
  EXPECT_EQ(StaticVariables::of(w.engine()).MenCount, 0);
  EXPECT_EQ(StaticVariables::of(w.engine()).selectedBus, 2) << "the vehicle selection's own, kept";
  EXPECT_FALSE(game::ObjectiveState::of(w.engine()).ExitNow);
  EXPECT_FALSE(game::StaticVariablestwo::of(w.engine()).MakeAJoint);
  EXPECT_EQ(game::StaticVariablestwo::of(w.engine()).wheatcropscount, 0);
  EXPECT_EQ(w.engine().prefs().getInt("TimesUp"), 0);
  EXPECT_EQ(w.engine().prefs().getInt("LevelSuccess"), 0);
  EXPECT_EQ(w.engine().prefs().getInt("TwoStars"), 0);
  EXPECT_EQ(w.engine().prefs().getInt("Earning"), 0);
  EXPECT_FLOAT_EQ(w.engine().time().timeScale, 1);
  EXPECT_EQ(LevelChoice::of(w.engine()).LevelCounter, 7);
}

TEST(LevelStart, RestartInCameraMode3StartsTheSameLevelInMode0WithBothResultKeys0) {
  GameplayWorld w;
  w.play(7);
  // Three presses from mode 0 lead to mode 3, the last view before the cycle wraps.
  for (int i = 0; i < 3; ++i) w.main().CameraChange();
  ASSERT_EQ(CameraState::of(w.engine()).PivotChange, 3);
  w.engine().prefs().setInt("LevelSuccess", 1);
  w.engine().prefs().setInt("TimesUp", 2);
  // Kept only for comparing addresses. The object goes away with its scene, so it must not be
  // dereferenced after the restart.
  MainScript* before = &w.main();

  w.main().Restart();
  w.fx.frames(2);
  EXPECT_EQ(w.sceneName(), "Gameplay");
  EXPECT_NE(&w.main(), before) << "a fresh controller";
  EXPECT_EQ(CameraState::of(w.engine()).PivotChange, 0);
  EXPECT_EQ(w.engine().prefs().getInt("LevelSuccess"), 0);
  EXPECT_EQ(w.engine().prefs().getInt("TimesUp"), 0);
  EXPECT_EQ(LevelChoice::of(w.engine()).LevelCounter, 7);
  // Entry 11 is the first vehicle of level 7 (2 * 7 - 3), so the level number has survived the
  // restart and was applied again.
  EXPECT_TRUE(w.object("/Vehicles/Vehicle11").activeSelf());
}

// Music and clicks have separate sources, so lowering one to 0.6 must leave the other at 1.
// `OkButton()` supplies the click and also closes the objective panel.
TEST(LevelStart, StartsTheMusicAtReducedVolumeAndClicksStayAtFullVolume) {
  GameplayWorld w;
  w.play(2);
  game::AudioScript* audio = w.main().audioScript();
  ASSERT_NE(audio, nullptr);
  EXPECT_EQ(w.plays("music"), 1);
  EXPECT_FLOAT_EQ(audio->bgMusicAudioSource->volume, 0.6f);
  w.main().OkButton();
  EXPECT_EQ(w.plays("click"), 1);
  EXPECT_FLOAT_EQ(audio->buttonClickSource->volume, 1.0f);
  EXPECT_FALSE(w.object("/HUD/Objective").activeSelf());
}

}  // namespace
}  // namespace furrow::test
