// The vehicle controller: the vehicle input turned into motor, brake and steering of its wheels,
// tuned for a phone game: full torque up to near the top speed, pedal against the motion brakes,
// steering that eases in from keys and buttons and narrows its lock with speed so that a full turn
// stays drivable, and a vehicle left on its side set back on its wheels.
#include <algorithm>
#include <cmath>

#include "engine/host.h"
#include "engine/input.h"
#include "engine/physics/physics.h"

namespace furrow {

namespace {

// Keys and arrow buttons give full lock at once; the wheels get there over kSteerInSeconds, and
// back to straight ahead over kSteerBackSeconds, so a tap steers a little and letting go is quick.
constexpr float kSteerInSeconds = 0.3f;
constexpr float kSteerBackSeconds = 0.12f;
constexpr float kLockAtTopSpeed = 0.55f;  // of the steering lock left at top speed
constexpr float kUprightLift = 0.3f;   // metres (times the vehicle's scale) the centre of mass rises when set upright
constexpr float kReverseShare = 0.5f;  // of the top speed allowed in reverse
constexpr float kCoastBrake = 0.03f;   // of the brake torque while no pedal is pressed
constexpr float kToKmh = 3.6f;

void collectWheels(const GameObject& o, std::vector<Weak<WheelCollider>>& out) {
  for (auto* w : o.getComponents<WheelCollider>()) out.emplace_back(w);
  for (auto& child : o.children()) collectWheels(*child, out);
}

}  // namespace

RigidBody* VehicleController::body() const { return gameObject().getComponentInParent<RigidBody>(); }

float VehicleController::currentSpeed() const {
  RigidBody* rb = body();
  return rb ? glm::length(rb->velocity()) * kToKmh : 0.0f;
}

void VehicleController::start() {
  std::erase(wheels, nullptr);
  std::erase(steerWheels, nullptr);
  std::erase(driveWheels, nullptr);
  if (wheels.empty()) collectWheels(gameObject(), wheels);
  if (steerWheels.empty())
    for (const Weak<WheelCollider>& w : wheels)
      if (transform().inverseTransformPoint(w->transform().position()).z > 0) steerWheels.push_back(w);
  if (driveWheels.empty()) driveWheels = wheels;
  if (wheels.empty()) log().warning("VehicleController on '" + gameObject().path() + "': no wheel colliders to drive");
}

void VehicleController::fixedUpdate() {
  RigidBody* rb = body();
  VehicleInput in = acceptInput ? engine().input().vehicle() : VehicleInput{0, 1, 0};  // parked: brakes on
  float throttle = std::clamp(std::isfinite(in.throttle) ? in.throttle : 0.0f, -1.0f, 1.0f);
  float brake = std::clamp(std::isfinite(in.brake) ? in.brake : 0.0f, 0.0f, 1.0f);
  float steer = std::clamp(std::isfinite(in.steer) ? in.steer : 0.0f, -1.0f, 1.0f);
  float ahead = rb ? glm::dot(rb->velocity(), transform().forward()) * kToKmh : 0.0f;  // signed km/h

  // Pressing against the motion brakes until the vehicle (nearly) stands, then drives that way.
  if ((throttle < 0 && ahead > 1) || (throttle > 0 && ahead < -1)) {
    brake = std::max(brake, std::fabs(throttle));
    throttle = 0;
  }
  float limit = std::max(throttle >= 0 ? topSpeed : topSpeed * kReverseShare, 0.0f);
  float speedThatWay = throttle >= 0 ? ahead : -ahead;
  // Full torque up to 90% of the limit, fading to none at it.
  float taper = std::clamp((limit - speedThatWay) / (0.1f * limit + 0.5f), 0.0f, 1.0f);
  float motor = throttle * maxMotorTorque * taper;
  if (std::fabs(throttle) < 0.01f) brake = std::max(brake, kCoastBrake);

  // Out from the centre at the easing-in rate, back towards it (or across it) at the faster one.
  const bool outwards = steering_ * (steer - steering_) > 0 || (steering_ == 0 && steer != 0);
  steering_ = moveTowards(steering_, steer, Time::kFixedStep / (outwards ? kSteerInSeconds : kSteerBackSeconds));
  float lock = maxSteerAngle * lerp(1.0f, kLockAtTopSpeed, std::min(std::fabs(ahead) / std::max(topSpeed, 1.0f), 1.0f));
  const float angle = steering_ * lock;

  for (const Weak<WheelCollider>& w : wheels) {
    if (!w) continue;
    w->drive.motorTorque = 0;
    w->drive.brakeTorque = brake * maxBrakeTorque;
  }
  for (const Weak<WheelCollider>& w : driveWheels)
    if (w) w->drive.motorTorque = motor;
  for (const Weak<WheelCollider>& w : steerWheels)
    if (w) w->drive.steerAngle = angle;

  tippedSeconds_ = isTipped() ? tippedSeconds_ + Time::kFixedStep : 0.0f;
  if (uprightAfter > 0 && tippedSeconds_ >= uprightAfter) setUpright();
}

bool VehicleController::isTipped() const {
  const RigidBody* rb = body();
  const Transform& t = rb ? rb->transform() : transform();
  return t.up().y < std::cos(kTippedDegrees * kDegToRad);
}

void VehicleController::setUpright() {
  RigidBody* rb = body();
  if (!rb) return;
  Transform& t = rb->transform();
  Vec3 ahead = t.forward();
  ahead.y = 0;
  // Nose straight up or down: the roof, or the floor, shows the way it was heading.
  if (glm::length(ahead) < 0.1f) ahead = t.up() * (t.forward().y > 0 ? -1.0f : 1.0f);
  ahead.y = 0;
  const float yaw = glm::length(ahead) > 1e-4f ? std::atan2(ahead.x, ahead.z) * kRadToDeg : 0.0f;
  const Quat upright = angleAxis(yaw, Vec3(0, 1, 0));
  const Vec3 scale = t.lossyScale();
  const Vec3 com = t.transformPoint(rb->centerOfMass) + Vec3(0, kUprightLift * scale.y, 0);
  rb->moveTo(com - upright * (rb->centerOfMass * scale), upright);
  rb->setVelocity(Vec3(0));
  rb->setAngularVelocity(Vec3(0));
  steering_ = 0;
  tippedSeconds_ = 0;
}

void VehicleController::describe(Type<VehicleController>& t) {
  t.field("wheels", &VehicleController::wheels);
  t.field("steerWheels", &VehicleController::steerWheels);
  t.field("driveWheels", &VehicleController::driveWheels);
  t.field("maxMotorTorque", &VehicleController::maxMotorTorque);
  t.field("maxBrakeTorque", &VehicleController::maxBrakeTorque);
  t.field("maxSteerAngle", &VehicleController::maxSteerAngle);
  t.field("topSpeed", &VehicleController::topSpeed);
  t.field("acceptInput", &VehicleController::acceptInput);
  t.field("uprightAfter", &VehicleController::uprightAfter);
}

}  // namespace furrow
