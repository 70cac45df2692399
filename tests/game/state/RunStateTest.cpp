// The run state: each engine is a run of its own, starting from the start values.
#include <gtest/gtest.h>

#include <map>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/engine.h"
#include "engine/settings.h"
#include "game/Game.h"
#include "game/level/MainScript.h"
#include "game/state/RunState.h"
#include "support/SceneFixture.h"

namespace furrow::test {
namespace {

// Every run-wide value of a new run starts at false or 0 but these.
const std::map<std::string, nlohmann::json> kStartValues = {
    {"LevelCounter", 1},          {"MaxLevels", 10},     {"AnimalId", 1},
    {"mathclamp", true},          {"CheetahId", 1},      {"soundsEnabled", true},
    {"parkingcounter", 1},        {"MainScript.a", 0.0}, {"MainScript.targetTime", 0.0},
    {"AdManager.instence", false}};

TEST(RunState, ANewEngineStartsANewRunAtTheStartValues) {
  SceneFixture world;
  const nlohmann::json state = game::RunState::of(world.engine()).toJson();
  ASSERT_TRUE(state.contains("LevelCounter") && state.contains("PivotChange") && state.contains("isSitting"));
  for (const auto& [name, value] : state.items()) {
    auto it = kStartValues.find(name);
    if (it != kStartValues.end())
      EXPECT_EQ(value, it->second) << name;
    else
      EXPECT_TRUE(value == 0 || value == false) << name << " starts at " << value;
  }
}

// Two games in one process, stepped in turn: each plays the level its own run chose, and what the
// player does in one is not seen by the other.
TEST(RunState, TwoEnginesPlayTheirOwnLevelsSideBySide) {
  SceneFixture first, second;
  game::chooseLevel(first.engine(), 4);
  game::chooseLevel(second.engine(), 7);
  first.loadShipped("Gameplay");
  second.loadShipped("Gameplay");
  for (int i = 0; i < 5; ++i) {
    first.frames(1);
    second.frames(1);
  }
  auto* firstLevel = first.scene().findComponent<game::MainScript>();
  auto* secondLevel = second.scene().findComponent<game::MainScript>();
  ASSERT_TRUE(firstLevel && secondLevel);
  // The objective of level L is entry L - 1.
  auto playing = [](const game::MainScript& level) {
    int shown = 0;
    for (size_t i = 0; i < level.Objectives.size(); ++i)
      if (level.Objectives[i] && level.Objectives[i]->activeSelf()) shown = shown ? -1 : static_cast<int>(i) + 1;
    return shown;
  };
  EXPECT_EQ(playing(*firstLevel), 4);
  EXPECT_EQ(playing(*secondLevel), 7);

  firstLevel->CameraChange();
  firstLevel->CameraChange();
  secondLevel->Steering();
  for (int i = 0; i < 30; ++i) {
    first.frames(1);
    second.frames(1);
  }
  EXPECT_EQ(game::CameraState::of(first.engine()).PivotChange, 2);
  EXPECT_EQ(game::CameraState::of(second.engine()).PivotChange, 0);
  EXPECT_EQ(first.engine().settings().steering, SteeringMode::Arrows);
  EXPECT_EQ(second.engine().settings().steering, SteeringMode::Wheel);

  // Restarting the second replays its own level, whatever the first has chosen since.
  game::chooseLevel(first.engine(), 9);
  secondLevel->Restart();
  second.frames(2);
  auto* replay = second.scene().findComponent<game::MainScript>();
  ASSERT_NE(replay, nullptr);
  EXPECT_EQ(playing(*replay), 7);
  EXPECT_EQ(game::CameraState::of(second.engine()).PivotChange, 0);
  EXPECT_EQ(game::CameraState::of(first.engine()).PivotChange, 2);
}

}  // namespace
}  // namespace furrow::test
