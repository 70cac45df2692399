// The gameplay controller's run-wide values: the level's target time (and its copy `a`) and the
// count of pauses and settings visits, whose parity alternates the pause ads.
#pragma once

namespace furrow {
class Component;
class Host;
}  // namespace furrow

namespace furrow::game {

struct LevelState {
  float targetTime = 0;
  float a = 0;
  int count = 0;

  // This run's (the run state of the component's engine).
  static LevelState& of(const Component& c);
  static LevelState& of(Host& e);
};

}  // namespace furrow::game
