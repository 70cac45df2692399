/*
 * Places a camera behind a tagged pivot in the late update, using the row its view table holds for
 * the current camera mode. A mode without a row keeps the last target, distance and height.
 */
#include "game/camera/FollowCamera.h"

#include "engine/host.h"
#include "game/camera/CameraState.h"
#include "game/state/Lookup.h"

namespace furrow::game {

void FollowCamera::start() {
  // A target set beforehand survives when no pivot is found.
  if (GameObject* pivot = scene().findWithTag("Pivot")) target = pivot;
}

const FollowCamera::View* FollowCamera::viewFor(std::span<const View> table, int mode, const Component& camera) {
  // The first match wins, so a conditional row must stand before an unconditional one of the same
  // mode.
  for (const View& v : table)
    if (v.mode == mode && (!v.applies || v.applies(camera))) return &v;
  return nullptr;
}

void FollowCamera::lateUpdate() {
  if (const View* view = viewFor(views(), CameraState::of(*this).PivotChange, *this)) {
    GameObject* pivot = scene().findWithTag(view->tag);
    if (!pivot) {
      // Nothing to follow in this mode yet: the camera holds still until the pivot appears.
      if (missingTag_ != view->tag) reportMissing(*this, std::string("no active object tagged '") + view->tag + "'");
      missingTag_ = view->tag;
      return;
    }
    // Cleared once found, so losing the same pivot again is reported again.
    missingTag_.clear();
    target = pivot;
    distance = view->distance;
    height = view->height;
  }
  if (GameObject* t = live(target))
    followStep(transform(), t->transform(), distance, height, rotationDamping, heightDamping,
               engine().time().deltaTime);
}

void FollowCamera::followStep(Transform& camera, const Transform& target, float distance, float height,
                              float rotationDamping, float heightDamping, float dt) {
  Vec3 targetPos = target.position();
  float wantedYaw = target.eulerAngles().y;
  float wantedHeight = targetPos.y + height;
  // With damping 3 and a 0.02 s frame, 6% of the gap closes.
  float yaw = lerpAngle(camera.eulerAngles().y, wantedYaw, rotationDamping * dt);
  float y = lerp(camera.position().y, wantedHeight, heightDamping * dt);

  Vec3 back = angleAxis(yaw, Vec3(0, 1, 0)) * Vec3(0, 0, 1) * distance;
  // At yaw 0 and distance 10 the camera sits 10 behind the target on z. The horizontal distance
  // itself is not damped.
  Vec3 pos = targetPos - back;
  pos.y = y;
  camera.setPosition(pos);
  // Must follow setPosition, since the direction depends on where the camera now stands.
  camera.lookAt(targetPos);
}

}  // namespace furrow::game
