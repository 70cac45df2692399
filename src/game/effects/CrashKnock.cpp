/*
 * Turns the speed a collision takes from the vehicle's body into one strength from 0 to 1, which
 * drives sound, dust and camera shake. The velocity stored before each physics step is compared
 * with the body's velocity when the collision is reported.
 */
#include "game/effects/CrashKnock.h"

#include <algorithm>
#include <cmath>

#include "engine/audio.h"
#include "engine/host.h"
#include "engine/physics/physics.h"
#include "engine/render_components.h"
#include "game/camera/CameraShake.h"

namespace furrow::game {

void CrashKnock::describe(Type<CrashKnock>& t) {
  t.field("sound", &CrashKnock::sound)
      .field("dust", &CrashKnock::dust)
      .field("softImpact", &CrashKnock::softImpact)
      .field("hardImpact", &CrashKnock::hardImpact);
}

// Kept because each knock overwrites the source's volume; scaling from the current value would
// compound from knock to knock.
void CrashKnock::start() {
  if (AudioSource* s = sound.get()) volume_ = s->volume;
}

// With the default limits, 4.4 m/s gives (4.4 - 0.8) / 7.2 = 0.5. The 0.01 floor avoids dividing
// by zero when both limits are equal.
float CrashKnock::strengthOf(float speed) const {
  if (!std::isfinite(speed)) return 0;
  return std::clamp((speed - softImpact) / std::max(hardImpact - softImpact, 0.01f), 0.0f, 1.0f);
}

// Before the physics step: what the vehicle brings into it.
void CrashKnock::fixedUpdate() {
  if (auto* body = gameObject().getComponentInParent<RigidBody>()) before_ = body->velocity();
}

void CrashKnock::onCollisionEnter(const Collision& collision) {
  auto* body = gameObject().getComponentInParent<RigidBody>();
  const float strength = strengthOf(body ? glm::length(before_ - body->velocity()) : 0.0f);
  if (strength <= 0) return;
  last_ = strength;
  if (AudioSource* s = sound.get()) {
    s->volume = volume_ * (0.25f + 0.75f * strength);
    s->pitch = 1.1f - 0.2f * strength;  // a harder knock sounds heavier
    s->play();
  }
  if (ParticleEmitter* d = dust.get()) {
    d->transform().setPosition(collision.point);
    // Strength 0.5 bursts 21 particles.
    d->burst(static_cast<int>(std::lround(6 + 30 * strength)));
  }
  if (GameObject* camera = scene().find("Main Camera"))
    if (auto* shake = camera->getComponent<CameraShake>()) shake->knock(strength);
}

}  // namespace furrow::game
