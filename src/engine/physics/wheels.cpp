// Raycast wheels. Before each step every wheel casts a ray down its suspension; the spring and damper
// push the body up along the contact normal, and the tyre's grip is solved as impulses at the
// contact: a few rounds over all wheels of a body, each wheel taking out the slip it still sees,
// within what its load allows. Sideways that holds the wheel on its line; along the wheel the motor
// pushes and the brakes (and a little rolling resistance) hold.
#include <BulletCollision/NarrowPhaseCollision/btRaycastCallback.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/host.h"
#include "engine/physics/bullet_physics.h"
#include "engine/physics/wheel_contact.h"

namespace furrow {

namespace {

constexpr int kGripRounds = 8;
constexpr float kRollingResistance = 0.015f;  // times the load
constexpr float kWheelInertia = 1.5f;         // kg m^2, for a wheel spinning free in the air
constexpr float kMinRadius = 0.01f;

// The closest hit that is not a trigger and not part of the wheel's own body.
struct WheelRay : btCollisionWorld::ClosestRayResultCallback {
  WheelRay(const btVector3& from, const btVector3& to, const BodyState* own)
      : ClosestRayResultCallback(from, to), own_(own) {}
  bool needsCollision(btBroadphaseProxy* proxy) const override {
    auto roles = BulletPhysics::rolesOf(static_cast<const btCollisionObject*>(proxy->m_clientObject));
    if (roles.trigger()) return false;
    if (own_ && roles.owner() == own_) return false;
    return roles.collider || roles.body;
  }
  btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorldSpace) override {
    child = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
    return ClosestRayResultCallback::addSingleResult(r, normalInWorldSpace);
  }
  const BodyState* own_;
  int child = -1;
};

btVector3 groundVelocity(const WheelContact& c) {
  if (auto* rb = btRigidBody::upcast(c.ground))
    return rb->getVelocityInLocalPoint(c.app - rb->getCenterOfMassPosition());
  return {0, 0, 0};
}

// A dynamic ground takes the opposite impulse.
void pushGround(const WheelContact& c, const btVector3& impulse) {
  auto* rb = const_cast<btRigidBody*>(btRigidBody::upcast(c.ground));
  if (rb && !rb->isStaticOrKinematicObject()) rb->applyImpulse(-impulse, c.app - rb->getCenterOfMassPosition());
}

btVector3 along(const btVector3& v, const btVector3& n) {
  btVector3 p = v - n * v.dot(n);
  return p.length2() > 1e-12f ? p.normalized() : btVector3(0, 0, 0);
}

}  // namespace

void BulletPhysics::stepWheels(float dt) {
  // Wheels by body, in registration order (only the first `used` of the kept lists are this step's).
  auto& groups = wheelGroups_;
  size_t used = 0;
  for (auto& [wheel, scene] : wheels_) {
    WheelCollider& w = *wheel;
    BodyState* bs = ownerOf(w.gameObject());
    WheelContact c;
    c.wheel = &w;
    const Transform& t = w.transform();
    Quat mount = t.rotation();
    Quat steered = mount * angleAxis(w.steerAngle, Vec3(0, 1, 0));
    float radius = std::max(w.radius, kMinRadius);
    float rest = std::max(w.suspensionDistance, 0.0f);
    c.top = toBt(t.position());
    c.up = toBt(mount * Vec3(0, 1, 0));
    btVector3 to = c.top - c.up * (rest + radius);
    WheelRay ray(c.top, to, bs);
    ray.m_flags =
        btTriangleRaycastCallback::kF_UseGjkConvexCastRaytest;  // the default cast is centimetres off on big boxes
    world_->rayTest(c.top, to, ray);
    c.travel = rest;
    if (ray.hasHit()) {
      c.hit = true;
      float distance = ray.m_closestHitFraction * (rest + radius);
      c.travel = std::clamp(distance - radius, 0.0f, rest);
      c.compression = rest - c.travel;
      c.point = ray.m_hitPointWorld;
      c.normal = ray.m_hitNormalWorld.normalized();
      c.ground = ray.m_collisionObject;
      c.collider = rolesOf(ray.m_collisionObject).colliderAt(ray.child);
      c.forward = along(toBt(steered * Vec3(0, 0, 1)), c.normal);
      c.side = along(toBt(steered * Vec3(1, 0, 0)), c.normal);
      c.app = c.point + c.up * w.forceAppPointDistance;
    }
    auto end = groups.begin() + static_cast<std::ptrdiff_t>(used);
    auto it = std::find_if(groups.begin(), end, [&](auto& g) { return g.first == bs; });
    if (it == end) {
      if (used == groups.size()) groups.emplace_back();
      it = groups.begin() + static_cast<std::ptrdiff_t>(used++);
      it->first = bs;
      it->second.clear();
    }
    it->second.push_back(c);
  }

  for (size_t g = 0; g < used; ++g) {
    BodyState* bs = groups[g].first;
    std::vector<WheelContact>& contacts = groups[g].second;
    btRigidBody* body = bs && bs->object && bs->dynamic() ? bs->object.get() : nullptr;
    auto velocityAt = [&](const btVector3& p) {
      return body ? body->getVelocityInLocalPoint(p - body->getCenterOfMassPosition()) : btVector3(0, 0, 0);
    };
    auto push = [&](WheelContact& c, const btVector3& impulse) {
      body->applyImpulse(impulse, c.app - body->getCenterOfMassPosition());
      pushGround(c, impulse);
    };
    auto effectiveMass = [&](const WheelContact& c, const btVector3& dir) {
      float d = body->computeImpulseDenominator(c.app, dir);
      return d > 1e-9f ? 1.0f / d : 0.0f;
    };
    // Suspension, and what the tyres may do this step.
    for (WheelContact& c : contacts) {
      if (!c.hit) continue;
      WheelCollider& w = *c.wheel;
      float radius = std::max(w.radius, kMinRadius);
      btVector3 v = velocityAt(c.app) - groundVelocity(c);
      c.sideSlip = v.dot(c.side);
      float closing = -v.dot(c.up);
      c.load = std::max(0.0f, w.spring * c.compression + w.damper * closing);
      if (!body) continue;
      push(c, c.normal * (c.load * dt));
      c.gripForward = std::max(w.forwardFriction, 0.0f) * c.load * dt;
      c.gripSide = std::max(w.sidewaysFriction, 0.0f) * c.load * dt;
      c.massForward = effectiveMass(c, c.forward);
      c.massSide = effectiveMass(c, c.side);
      float drive = w.motorTorque / radius * dt;
      float applied = std::clamp(drive, -c.gripForward, c.gripForward);
      push(c, c.forward * applied);
      if (c.massForward > 0) c.forwardSlip = (drive - applied) / c.massForward;  // wheel spin
      float brake = (std::max(w.brakeTorque, 0.0f) / radius + kRollingResistance * c.load) * dt;
      c.locked = brake > c.gripForward - std::fabs(applied);
      c.brakeLimit = std::max(0.0f, std::min(brake, c.gripForward - std::fabs(applied)));
    }
    if (body) {
      for (int round = 0; round < kGripRounds; ++round)
        for (WheelContact& c : contacts) {
          if (!c.hit) continue;
          btVector3 v = velocityAt(c.app) - groundVelocity(c);
          float next = std::clamp(c.accSide - v.dot(c.side) * c.massSide, -c.gripSide, c.gripSide);
          push(c, c.side * (next - c.accSide));
          c.accSide = next;
          v = velocityAt(c.app) - groundVelocity(c);
          next = std::clamp(c.accForward - v.dot(c.forward) * c.massForward, -c.brakeLimit, c.brakeLimit);
          push(c, c.forward * (next - c.accForward));
          c.accForward = next;
        }
    }
    // What the wheels report, and how they turn.
    for (WheelContact& c : contacts) {
      WheelCollider& w = *c.wheel;
      float radius = std::max(w.radius, kMinRadius);
      float omega = w.rpm_ * (2 * kPi / 60.0f);
      w.grounded_ = c.hit;
      w.hit_ = WheelHit{};
      w.wheelPosition_ = fromBt(c.top - c.up * c.travel);
      if (c.hit) {
        float ahead = (velocityAt(c.app) - groundVelocity(c)).dot(c.forward);
        if (c.locked && w.brakeTorque > 0) c.forwardSlip = -ahead;  // a locked wheel stands while the ground moves
        omega = (ahead + c.forwardSlip) / radius;
        w.hit_.point = fromBt(c.point);
        w.hit_.normal = fromBt(c.normal);
        w.hit_.forwardSlip = c.forwardSlip;
        w.hit_.sidewaysSlip = c.sideSlip;
        w.hit_.collider = c.collider;
      } else {
        omega += w.motorTorque / kWheelInertia * dt;
        float stop = std::max(w.brakeTorque, 0.0f) / kWheelInertia * dt;
        omega = std::fabs(omega) <= stop ? 0.0f : omega - std::copysign(stop, omega);
        omega *= 0.99f;
      }
      w.rpm_ = omega * 60.0f / (2 * kPi);
      w.spin_ = wrap360(w.spin_ + omega * dt * kRadToDeg);
    }
  }
}

// ---- WheelCollider ------------------------------------------------------------------------------

bool WheelCollider::getGroundHit(WheelHit& hit) const {
  hit = grounded_ ? hit_ : WheelHit{};
  return grounded_;
}

void WheelCollider::onEnable() {
  if (auto* p = physicsOf(*this)) p->add(*this);
}

void WheelCollider::onDisable() {
  if (auto* p = physicsOf(*this)) p->remove(*this);
  grounded_ = false;
  hit_ = WheelHit{};
}

void WheelCollider::onDestroy() { onDisable(); }

void WheelCollider::describe(Type<WheelCollider>& t) {
  t.field("radius", &WheelCollider::radius);
  t.field("suspensionDistance", &WheelCollider::suspensionDistance);
  t.field("spring", &WheelCollider::spring);
  t.field("damper", &WheelCollider::damper);
  t.field("forceAppPointDistance", &WheelCollider::forceAppPointDistance);
  t.field("motorTorque", &WheelCollider::motorTorque);
  t.field("brakeTorque", &WheelCollider::brakeTorque);
  t.field("steerAngle", &WheelCollider::steerAngle);
  t.field("forwardFriction", &WheelCollider::forwardFriction);
  t.field("sidewaysFriction", &WheelCollider::sidewaysFriction);
  t.passive();
}

}  // namespace furrow
