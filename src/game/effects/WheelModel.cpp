#include "game/effects/WheelModel.h"

#include "engine/object.h"
#include "game/state/Lookup.h"

namespace furrow::game {

void WheelModel::start() {
  GameObject* holder = gameObject().parent();
  wheel_ = holder ? holder->getComponent<WheelCollider>() : nullptr;
  if (!wheel_) reportMissing(*this, "no WheelCollider on its parent to follow");
}

void WheelModel::lateUpdate() {
  WheelCollider* w = wheel_.get();
  if (!w || !w->enabled()) return;
  // Before the first physics step the collider has no pose yet; the model keeps its scene pose.
  Vec3 hub = w->wheelPosition();
  if (hub == Vec3(0)) return;
  Transform& mount = w->transform();
  transform().setLocalPosition(mount.inverseTransformPoint(hub));
  transform().setLocalRotation(angleAxis(w->drive.steerAngle, {0, 1, 0}) * angleAxis(w->spinDegrees(), {1, 0, 0}));
}

}  // namespace furrow::game
