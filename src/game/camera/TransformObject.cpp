#include "game/camera/TransformObject.h"

#include "engine/host.h"

namespace furrow::game {

void TransformObject::describe(Type<TransformObject>& t) { t.field("target", &TransformObject::target); }

// At 0.02 s a frame the step is 0.2, so a gap of 1 closes by a fifth. Testing `gap <= step` first
// prevents overshoot and a division by a zero gap.
void TransformObject::update() {
  GameObject* t = live(target);
  if (!t) return;
  Vec3 from = transform().position();
  Vec3 to = t->transform().position();
  float step = kSpeed * engine().time().deltaTime;
  float gap = glm::length(to - from);
  transform().setPosition(gap <= step ? to : from + (to - from) * (step / gap));
}

}  // namespace furrow::game
