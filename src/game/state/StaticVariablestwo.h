// The two values the objectives share within a level: whether an implement is hitched, and the
// counter of trees cut or crops picked up.
#pragma once

namespace furrow {
class Component;
class Host;
}  // namespace furrow

namespace furrow::game {

struct StaticVariablestwo {
  bool MakeAJoint = false;
  int wheatcropscount = 0;

  void Reset() {
    MakeAJoint = false;
    wheatcropscount = 0;
  }

  // This run's (the run state of the component's engine).
  static StaticVariablestwo& of(const Component& c);
  static StaticVariablestwo& of(Host& e);
};

}  // namespace furrow::game
