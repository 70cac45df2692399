// A knock of the camera: a short shake, strong at once and dying away, that a crash asks for
// through `knock`. It rides on top of wherever the follow view placed the camera this frame and is
// taken off again before the follow view places it next, so the follow view's damping never feels
// it. It runs on the unscaled clock: a crash that pauses the game under its dialogue still shakes.
#pragma once

#include "engine/component.h"
#include "engine/math.h"
#include "engine/registry.h"

namespace furrow::game {

class CameraShake : public Component {
 public:
  float amplitude = 0.35f;  // metres at a full knock, and degrees of tilt
  float seconds = 0.45f;    // how long a full knock takes to die away
  static void describe(Type<CameraShake>& t);

  // Shakes the camera with `strength` 0..1 of a full knock; a stronger knock replaces a weaker one.
  void knock(float strength);
  // How strong the shake is now, 0..1.
  float strength() const { return strength_; }

  void update() override;
  void lateUpdate() override;
  void onDisable() override;

 private:
  void takeOff();

  float strength_ = 0;
  double phase_ = 0;  // seconds of shaking so far, for its wobble
  Vec3 offset_{0};    // what is on the camera now
  Quat tilt_ = identityQuat();
  bool applied_ = false;
};

}  // namespace furrow::game
