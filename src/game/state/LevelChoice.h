// The level the run is at: 1 until the player chooses one in level selection, raised by the
// results screen's Next, and never reset within a run (a restart plays the same level again).
#pragma once

namespace furrow {
class Component;
class Host;
}  // namespace furrow

namespace furrow::game {

struct LevelChoice {
  int LevelCounter = 1;  // the level to play, 1 to MaxLevels
  int MaxLevels = 10;

  // This run's (the run state of the component's engine).
  static LevelChoice& of(const Component& c);
  static LevelChoice& of(Host& e);
};

}  // namespace furrow::game
