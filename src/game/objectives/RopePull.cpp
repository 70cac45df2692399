/*
 * While the button's flag is up, each frame moves both ropes' scales toward one target, and the
 * first rope's height alone decides the pass.
 */
#include "game/objectives/RopePull.h"

#include "engine/host.h"
#include "game/state/LevelHandOff.h"

namespace furrow::game {

void RopePull::describe(Type<RopePull>& t) {
  t.field("rope1", &RopePull::rope1)
      .field("rope2", &RopePull::rope2)
      .field("duration", &RopePull::duration)
      .field("scale", &RopePull::scale)
      .method("RopePullDown", &RopePull::RopePullDown)
      .method("RopePullup", &RopePull::RopePullup);
}

void RopePull::RopePullDown() { start = true; }
void RopePull::RopePullup() { start = false; }

void RopePull::update() {
  GameObject* first = links_.field(rope1.get(), "rope1");
  GameObject* second = links_.field(rope2.get(), "rope2");
  if (!first) return;
  Transform& rope = first->transform();
  if (start && rope.localScale().y <= kPullUpTo) {
    scale = Vec3(0.3f, 0.2f, 0.35f);
    // With `duration` 2 and a frame of 0.02 s the factor is 0.04: 4% of the remaining gap closes,
    // so the ropes slow down as they near the target.
    const float factor = duration * engine().time().deltaTime;  // limited to 0..1 by lerp
    rope.setLocalScale(lerp(rope.localScale(), scale, factor));
    if (second) second->transform().setLocalScale(lerp(second->transform().localScale(), scale, factor));
  }
  // The finish lies just under the target height of 0.2, which a lerp with a factor below 1
  // approaches without arriving.
  if (rope.localScale().y >= kFinish) handoff::pass(*this, handoff::Order::LoadThenKey);
}

}  // namespace furrow::game
