#include "game/camera/CameraShake.h"

#include <algorithm>
#include <cmath>

#include "engine/host.h"

namespace furrow::game {

void CameraShake::describe(Type<CameraShake>& t) {
  t.field("amplitude", &CameraShake::amplitude)
      .field("seconds", &CameraShake::seconds)
      .method("knock", &CameraShake::knock);
}

void CameraShake::knock(float strength) {
  strength = std::clamp(std::isfinite(strength) ? strength : 0.0f, 0.0f, 1.0f);
  if (strength <= strength_) return;
  strength_ = strength;
  phase_ = 0;
}

void CameraShake::takeOff() {
  if (!applied_) return;
  transform().setPosition(transform().position() - offset_);
  transform().setRotation(transform().rotation() * glm::inverse(tilt_));
  applied_ = false;
}

// Before the follow view's late update: the camera goes back to where the follow view put it.
void CameraShake::update() { takeOff(); }

void CameraShake::lateUpdate() {
  takeOff();
  if (strength_ <= 0) return;
  const float dt = engine().time().unscaledDeltaTime;
  phase_ += dt;
  // Three wobbles out of step with one another, so the shake never repeats a pattern.
  const double p = phase_ * 2 * kPi;
  const float s = strength_ * strength_ * amplitude;
  offset_ = Vec3(static_cast<float>(std::sin(p * 17.0)), static_cast<float>(std::sin(p * 23.0 + 1.3)),
                 static_cast<float>(std::sin(p * 13.0 + 2.1))) *
            s;
  tilt_ = fromEuler(Vec3(static_cast<float>(std::sin(p * 19.0 + 0.7)), 0, static_cast<float>(std::sin(p * 11.0))) * s);
  transform().setPosition(transform().position() + offset_);
  transform().setRotation(transform().rotation() * tilt_);
  applied_ = true;
  strength_ = std::max(0.0f, strength_ - dt / std::max(seconds, 0.01f));
}

void CameraShake::onDisable() {
  takeOff();
  strength_ = 0;
}

}  // namespace furrow::game
