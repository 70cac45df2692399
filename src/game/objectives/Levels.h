// Rules that hold only in some levels test the level being played against a short list.
#pragma once

#include <initializer_list>

#include "game/state/StaticVariables.h"

namespace furrow::game {

template <class Levels>
bool levelIn(const Levels& levels) {
  for (int l : levels)
    if (StaticVariables::LevelCounter == l) return true;
  return false;
}
inline bool levelIn(std::initializer_list<int> levels) { return levelIn<std::initializer_list<int>>(levels); }

// The levels in which the camel carries goods: every level but the first.
inline bool deliveryLevel() { return StaticVariables::LevelCounter >= 2 && StaticVariables::LevelCounter <= 10; }

}  // namespace furrow::game
