/*
 * Drives the pitch and volume of looping sources every frame from the vehicle's speed, the
 * throttle and the shared work flag. EngineSound glides its revs towards a blend of speed and
 * throttle and maps them between the idle and full settings; its effort is what the music ducking
 * reads. WorkSound picks a target loudness from its conditions and glides to it. Both look up
 * their source in start and leave each update early without one.
 */
#include "game/audio/VehicleSounds.h"

#include <algorithm>
#include <cmath>

#include "engine/audio.h"
#include "engine/host.h"
#include "engine/input.h"
#include "engine/physics/physics.h"
#include "game/objectives/ObjectiveState.h"
#include "game/state/StaticVariablestwo.h"

namespace furrow::game {

namespace {
// Moves `value` towards `target` with the time constant `seconds`.
float glide(float value, float target, float seconds, float dt) {
  // After `seconds` about 63% of the gap is closed, however the time is cut into frames, and a
  // step never overshoots. The floor avoids a division by zero.
  return value + (target - value) * (1.0f - std::exp(-dt / std::max(seconds, 1e-3f)));
}

// Shares of the revs: the speed carries most of them, the throttle the rest, so a vehicle standing
// with the pedal down revs up half way and one coasting without it keeps most of its note.
constexpr float kSpeedShare = 0.6f, kThrottleShare = 0.4f;
constexpr float kRevUpSeconds = 0.25f, kRevDownSeconds = 0.6f;
// Field work is hard work for the engine at any speed.
constexpr float kWorkEffort = 0.4f;
}  // namespace

void EngineSound::describe(Type<EngineSound>& t) {
  t.field("idlePitch", &EngineSound::idlePitch)
      .field("fullPitch", &EngineSound::fullPitch)
      .field("idleVolume", &EngineSound::idleVolume)
      .field("fullVolume", &EngineSound::fullVolume)
      .field("loadPitch", &EngineSound::loadPitch)
      .field("loadVolume", &EngineSound::loadVolume);
}

// The flag belongs to the run, not to one vehicle, so callers also check acceptInput before
// treating this vehicle as loaded.
bool EngineSound::working() const { return ObjectiveState::of(*this).ExitNow; }

float EngineSound::effort() const {
  if (!vehicle_ || !vehicle_->acceptInput || !isActiveAndEnabled()) return 0;
  // Revs of 0.7 at work would make 1.1, hence the cap at 1.
  return std::min(1.0f, revs_ + (working() ? kWorkEffort : 0.0f));
}

void EngineSound::start() {
  source_ = gameObject().getComponent<AudioSource>();
  vehicle_ = gameObject().getComponent<VehicleController>();
  // Must be read before the first update, which overwrites the source's volume with a scaled one.
  if (source_) level_ = source_->volume;
  if (!source_) log().warning("EngineSound: '" + gameObject().path() + "' has no AudioSource; the engine is silent");
}

void EngineSound::update() {
  if (!source_) return;
  const float dt = engine().time().deltaTime;
  float speed = 0, top = 1, throttle = 0;
  if (vehicle_) {
    speed = vehicle_->currentSpeed();
    // The floor keeps a top speed of zero from dividing by zero below.
    top = std::max(vehicle_->topSpeed, 1.0f);
    // The input is shared by all vehicles, so one that does not accept it must not rev with the
    // pedal. The absolute value makes reverse throttle count like forward.
    if (vehicle_->acceptInput) throttle = std::min(std::fabs(engine().input().vehicle().throttle), 1.0f);
  }
  const bool loaded = working() && vehicle_ && vehicle_->acceptInput;
  // Half the top speed with full throttle gives 0.6 * 0.5 + 0.4 = 0.7.
  const float target = std::clamp(kSpeedShare * speed / top + kThrottleShare * throttle, 0.0f, 1.0f);
  revs_ = glide(revs_, target, target > revs_ ? kRevUpSeconds : kRevDownSeconds, dt);
  // At revs 0.5 the default pitch is 0.8 + 1.2 * 0.5 = 1.4, or about 1.3 under load.
  source_->pitch = (idlePitch + (fullPitch - idlePitch) * revs_) * (loaded ? loadPitch : 1.0f);
  source_->volume = level_ * (idleVolume + (fullVolume - idleVolume) * revs_) * (loaded ? loadVolume : 1.0f);
}

void WorkSound::describe(Type<WorkSound>& t) {
  t.field("needsMotion", &WorkSound::needsMotion)
      .field("needsHitch", &WorkSound::needsHitch)
      .field("needsWork", &WorkSound::needsWork)
      .field("fullSpeed", &WorkSound::fullSpeed)
      .field("volume", &WorkSound::volume)
      .field("slowPitch", &WorkSound::slowPitch)
      .field("fastPitch", &WorkSound::fastPitch);
}

void WorkSound::start() {
  source_ = gameObject().getComponent<AudioSource>();
  if (!source_) log().warning("WorkSound: '" + gameObject().path() + "' has no AudioSource; the work is silent");
}

void WorkSound::update() {
  if (!source_) return;
  // Looked up every frame, so an implement moved under another parent follows that vehicle's
  // speed.
  const auto* vehicle = gameObject().getComponentInParent<VehicleController>();
  const float speed = vehicle ? vehicle->currentSpeed() : 0.0f;
  const float pace = std::clamp(speed / std::max(fullSpeed, 0.1f), 0.0f, 1.0f);
  float target = 0;
  const bool on = !needsWork || ObjectiveState::of(*this).ExitNow;
  // Unless every condition it asks for holds, the target stays 0. Without a vehicle the pace is 0,
  // so motion-driven work is silent too.
  if (on && (!needsHitch || StaticVariablestwo::of(*this).MakeAJoint)) target = needsMotion ? pace : 1.0f;
  // The short glide fades the sound in and out instead of switching it; the source itself is
  // neither started nor stopped here.
  level_ = glide(level_, target, 0.15f, engine().time().deltaTime);
  source_->volume = volume * level_;
  source_->pitch = slowPitch + (fastPitch - slowPitch) * pace;
}

}  // namespace furrow::game
