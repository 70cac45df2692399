// Rules that hold only in some levels test the level being played against a short list.
#pragma once

#include <initializer_list>

#include "game/state/LevelChoice.h"

namespace furrow::game {

template <class Levels>
bool levelIn(const Component& self, const Levels& levels) {
  const int level = LevelChoice::of(self).LevelCounter;
  for (int l : levels)
    if (level == l) return true;
  return false;
}
inline bool levelIn(const Component& self, std::initializer_list<int> levels) {
  return levelIn<std::initializer_list<int>>(self, levels);
}

// The levels in which the camel carries goods: every level but the first.
inline bool deliveryLevel(const Component& self) {
  const int level = LevelChoice::of(self).LevelCounter;
  return level >= 2 && level <= 10;
}

}  // namespace furrow::game
