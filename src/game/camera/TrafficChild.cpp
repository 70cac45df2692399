/*
 * Attaches its object to the player once, at start, or leaves it alone when no player is found.
 */
#include "game/camera/TrafficChild.h"

#include "game/state/Lookup.h"

namespace furrow::game {

void TrafficChild::describe(Type<TrafficChild>& t) { t.field("target", &TrafficChild::target); }

void TrafficChild::start() {
  GameObject* player = findTagged(*this, "Player");
  if (!player) return;
  target = player;
  Transform& self = transform();
  // Read before the parent changes; dividing by the parent's scale then restores it, so 1 under a
  // parent of 2 becomes 0.5.
  Vec3 scale = self.lossyScale();
  gameObject().setParent(player);  // keeps the world position and rotation
  Vec3 parentScale = player->transform().lossyScale();
  auto ratio = [](float s, float p) { return p != 0 ? s / p : s; };
  self.setLocalScale({ratio(scale.x, parentScale.x), ratio(scale.y, parentScale.y), ratio(scale.z, parentScale.z)});
  self.setPosition(player->transform().position());
}

}  // namespace furrow::game
