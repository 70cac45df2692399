// What SmoothFollow and UtilitySmoothFollow share: every late update a mode step picks the pivot to
// follow and the distance and height from the camera mode `PivotChange`, then a damped follow step
// places the camera `distance` behind the pivot along the camera's own damped yaw, at its damped
// height, looking at the pivot.
#pragma once

#include <span>
#include <string>

#include "engine/component.h"
#include "engine/registry.h"

namespace furrow::game {

class FollowCamera : public Component {
 public:
  Weak<GameObject> target;    // the pivot followed now
  float distance = 10;        // horizontal distance behind the target
  float height = 5;           // above the target's position
  float rotationDamping = 0;  // per second: the share of the yaw gap closed each second
  float heightDamping = 0;

  void start() override;
  void lateUpdate() override;

  // One row of a mode table: in camera mode `mode`, when `applies` (none: always), follow the object
  // tagged `tag` at `distance` and `height`.
  struct View {
    int mode;
    bool (*applies)(const Component& camera);
    const char* tag;
    float distance;
    float height;
  };
  // The first row for `mode` that applies now to `camera`; null when the table has none.
  static const View* viewFor(std::span<const View> table, int mode, const Component& camera);
  // The tag of the pivot this camera follows in `mode` now; empty when its table has no such mode.
  std::string viewTag(int mode) const {
    const View* v = viewFor(views(), mode, *this);
    return v ? v->tag : "";
  }

  // The follow step: turns the camera's yaw toward the target's and its height toward the target's
  // height + `height`, each by the damping times `dt` (clamped to 0..1), then places it.
  static void followStep(Transform& camera, const Transform& target, float distance, float height,
                         float rotationDamping, float heightDamping, float dt);

 protected:
  virtual std::span<const View> views() const = 0;
  template <class T>
  static void describeFollow(Type<T>& t) {
    t.field("target", &T::target)
        .template field<float>("distance", &T::distance)
        .template field<float>("height", &T::height)
        .template field<float>("rotationDamping", &T::rotationDamping)
        .template field<float>("heightDamping", &T::heightDamping);
  }

 private:
  std::string missingTag_;  // the pivot tag last reported missing, so a missing pivot logs once
};

}  // namespace furrow::game
