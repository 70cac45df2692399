// What the objectives share across a level besides the hitch and the shared counter
// (StaticVariablestwo): the work button's flag, the camel's rest and the saw's own tally.
#pragma once

namespace furrow {
class Component;
class Host;
}  // namespace furrow

namespace furrow::game {

struct ObjectiveState {
  bool ExitNow = false;    // the work button is held or was pressed in a field; false at a level start
  bool isSitting = false;  // the camel is resting: on-foot controllers without input lie down
  int treecount = 0;       // Cutter's tally; cleared when a saw starts

  // The level start's share: only ExitNow goes back (the camel's rest is cleared by the gameplay
  // controller when it is made).
  void reset() { ExitNow = false; }

  // This run's (the run state of the component's engine).
  static ObjectiveState& of(const Component& c);
  static ObjectiveState& of(Host& e);
};

}  // namespace furrow::game
