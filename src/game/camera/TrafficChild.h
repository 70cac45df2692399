// Rides along with the player: on its first frame the object becomes a child of the object tagged
// "Player" (keeping its world rotation and scale) and jumps to that object's position. From then on
// the hierarchy carries it; the parent stays the same even if it later loses the tag.
#pragma once

#include "engine/component.h"
#include "engine/registry.h"

namespace furrow::game {

class TrafficChild : public Component {
 public:
  Weak<GameObject> target;  // the new parent, found on the first frame

  static void describe(Type<TrafficChild>& t);
  void start() override;
};

}  // namespace furrow::game
