// The two class-wide values the objectives share within a level: whether an implement is hitched,
// and the counter of trees cut or crops picked up. A component type with no instance fields.
#pragma once

#include "engine/component.h"
#include "engine/registry.h"

namespace furrow::game {

class StaticVariablestwo : public Component {
 public:
  static inline bool MakeAJoint = false;
  static inline int wheatcropscount = 0;

  static void Reset() {
    MakeAJoint = false;
    wheatcropscount = 0;
  }
  static void describe(Type<StaticVariablestwo>& t) { t.passive(); }
};

}  // namespace furrow::game
