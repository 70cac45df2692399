// Raycast wheels. Before each step, by stages: every wheel casts a ray down its suspension (1); the
// spring and damper push the body up along the contact normal and the load sets the tyre's grip,
// within which the motor drives (2); the grip is solved as impulses at the contacts, a few rounds
// over all wheels of a body, each wheel taking out the slip it still sees: sideways that holds the
// wheel on its line, along it the brakes (and a little rolling resistance) hold (3); each wheel
// reports its contact and turns (4).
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

btVector3 along(const btVector3& v, const btVector3& n) {
  btVector3 p = v - n * v.dot(n);
  return p.length2() > 1e-12f ? p.normalized() : btVector3(0, 0, 0);
}

// The body a group of wheels carries, as the tyre solver pushes it (null: a kinematic or static
// body, which the wheels report on but do not move).
struct Carried {
  btRigidBody* body;
  btVector3 velocityAt(const btVector3& p) const {
    return body ? body->getVelocityInLocalPoint(p - body->getCenterOfMassPosition()) : btVector3(0, 0, 0);
  }
  // The impulse at the contact's force point; a dynamic ground takes the opposite one.
  void push(const WheelContact& c, const btVector3& impulse) const {
    body->applyImpulse(impulse, c.app - body->getCenterOfMassPosition());
    auto* ground = const_cast<btRigidBody*>(btRigidBody::upcast(c.ground));
    if (ground && !ground->isStaticOrKinematicObject())
      ground->applyImpulse(-impulse, c.app - ground->getCenterOfMassPosition());
  }
  float massAlong(const WheelContact& c, const btVector3& dir) const {
    float d = body->computeImpulseDenominator(c.app, dir);
    return d > 1e-9f ? 1.0f / d : 0.0f;
  }
};

// Stage 2: each wheel's spring and damper push the body up; the load sets what its tyre may do
// this step, and the motor drives as far as the grip allows.
void loadTyres(std::vector<WheelContact>& contacts, const Carried& b, float dt) {
  for (WheelContact& c : contacts) {
    if (!c.hit) continue;
    WheelCollider& w = *c.wheel;
    const float radius = std::max(w.radius, kMinRadius);
    btVector3 v = b.velocityAt(c.app) - groundVelocity(c);
    c.sideSlip = v.dot(c.side);
    c.load = std::max(0.0f, w.spring * c.compression + w.damper * -v.dot(c.up));
    if (!b.body) continue;
    b.push(c, c.normal * (c.load * dt));
    c.gripForward = std::max(w.forwardFriction, 0.0f) * c.load * dt;
    c.gripSide = std::max(w.sidewaysFriction, 0.0f) * c.load * dt;
    c.massForward = b.massAlong(c, c.forward);
    c.massSide = b.massAlong(c, c.side);
    const float drive = w.drive.motorTorque / radius * dt;
    const float applied = std::clamp(drive, -c.gripForward, c.gripForward);
    b.push(c, c.forward * applied);
    if (c.massForward > 0) c.forwardSlip = (drive - applied) / c.massForward;  // wheel spin
    const float brake = (std::max(w.drive.brakeTorque, 0.0f) / radius + kRollingResistance * c.load) * dt;
    c.locked = brake > c.gripForward - std::fabs(applied);
    c.brakeLimit = std::max(0.0f, std::min(brake, c.gripForward - std::fabs(applied)));
  }
}

// Stage 3: a few rounds over the wheels, each taking out the slip it still sees within its grip:
// sideways that holds it on its line, along it the brakes (and rolling resistance) hold. A round
// that changes no wheel's impulse leaves the body as it found it, so every round after it would do
// the same: the loop ends there (a wheel sliding at the edge of its grip, a vehicle at rest).
void solveGrip(std::vector<WheelContact>& contacts, const Carried& b) {
  if (!b.body) return;
  for (int round = 0; round < kGripRounds; ++round) {
    bool changed = false;
    for (WheelContact& c : contacts) {
      if (!c.hit) continue;
      btVector3 v = b.velocityAt(c.app) - groundVelocity(c);
      float next = std::clamp(c.accSide - v.dot(c.side) * c.massSide, -c.gripSide, c.gripSide);
      if (next != c.accSide) {
        b.push(c, c.side * (next - c.accSide));
        c.accSide = next;
        changed = true;
      }
      v = b.velocityAt(c.app) - groundVelocity(c);
      next = std::clamp(c.accForward - v.dot(c.forward) * c.massForward, -c.brakeLimit, c.brakeLimit);
      if (next != c.accForward) {
        b.push(c, c.forward * (next - c.accForward));
        c.accForward = next;
        changed = true;
      }
    }
    if (!changed) return;
  }
}

}  // namespace

// Stage 1: the ray down the wheel's suspension, and what it found among `under`, the objects that
// can be under the wheels of its body (found once for them all: see stepWheels). Each is tested as
// the world's ray test would, but without walking the whole world's tree for every wheel.
WheelContact BulletPhysics::castWheel(WheelCollider& w, const std::vector<btCollisionObject*>& under) const {
  WheelContact c;
  c.wheel = &w;
  const Transform& t = w.transform();
  const Quat mount = t.rotation();
  const Quat steered = mount * angleAxis(w.drive.steerAngle, Vec3(0, 1, 0));
  const float radius = std::max(w.radius, kMinRadius);
  const float rest = std::max(w.suspensionDistance, 0.0f);
  c.top = toBt(t.position());
  c.up = toBt(mount * Vec3(0, 1, 0));
  const btVector3 to = c.top - c.up * (rest + radius);
  WheelRay ray(c.top, to, nullptr);
  ray.m_flags =
      btTriangleRaycastCallback::kF_UseGjkConvexCastRaytest;  // the default cast is centimetres off on big boxes
  btVector3 low = c.top, high = c.top;
  low.setMin(to), high.setMax(to);
  btTransform from(btMatrix3x3::getIdentity(), c.top), end(btMatrix3x3::getIdentity(), to);
  for (btCollisionObject* o : under) {
    const btBroadphaseProxy* p = o->getBroadphaseHandle();
    if (!TestAabbAgainstAabb2(low, high, p->m_aabbMin, p->m_aabbMax)) continue;
    btCollisionWorld::rayTestSingle(from, end, o, o->getCollisionShape(), o->getWorldTransform(), ray);
    if (ray.m_closestHitFraction == 0) break;  // nothing is nearer than the top
  }
  c.travel = rest;
  if (!ray.hasHit()) return c;
  c.hit = true;
  const float distance = ray.m_closestHitFraction * (rest + radius);
  c.travel = std::clamp(distance - radius, 0.0f, rest);
  c.compression = rest - c.travel;
  c.point = ray.m_hitPointWorld;
  c.normal = ray.m_hitNormalWorld.normalized();
  c.ground = ray.m_collisionObject;
  c.collider = rolesOf(ray.m_collisionObject).colliderAt(ray.child);
  c.forward = along(toBt(steered * Vec3(0, 0, 1)), c.normal);
  c.side = along(toBt(steered * Vec3(1, 0, 0)), c.normal);
  c.app = c.point + c.up * w.forceAppPointDistance;
  return c;
}

namespace {

// The objects whose bounds meet a box, that a wheel of `own` may stand on.
struct GroundUnder : btBroadphaseAabbCallback {
  GroundUnder(const BodyState* own, std::vector<btCollisionObject*>& out)
      : filter(btVector3(0, 0, 0), btVector3(0, 0, 0), own), found(out) {}
  bool process(const btBroadphaseProxy* proxy) override {
    if (filter.needsCollision(const_cast<btBroadphaseProxy*>(proxy)))
      found.push_back(static_cast<btCollisionObject*>(proxy->m_clientObject));
    return true;
  }
  WheelRay filter;
  std::vector<btCollisionObject*>& found;
};

// The box that holds every wheel's ray of a body, from the top of its suspension to the lowest its
// tyre reaches.
void wheelRaysBox(const std::vector<std::pair<WheelCollider*, Scene*>>& wheels, const std::vector<size_t>& ofBody,
                  btVector3& low, btVector3& high) {
  bool first = true;
  for (size_t i : ofBody) {
    const WheelCollider& w = *wheels[i].first;
    const Transform& t = w.transform();
    const btVector3 top = toBt(t.position());
    const btVector3 to = top - toBt(t.rotation() * Vec3(0, 1, 0)) *
                                   (std::max(w.suspensionDistance, 0.0f) + std::max(w.radius, kMinRadius));
    if (first) low = high = top, first = false;
    low.setMin(top), low.setMin(to), high.setMax(top), high.setMax(to);
  }
}

}  // namespace

// Stage 4: what the wheel reports (its contact, slips and pose) and how it turns: with the ground
// it rolls with it, in the air the motor and brakes spin it.
void BulletPhysics::reportWheel(WheelContact& c, btRigidBody* body, float dt) {
  WheelCollider& w = *c.wheel;
  const float radius = std::max(w.radius, kMinRadius);
  float omega = w.rpm_ * (2 * kPi / 60.0f);
  w.grounded_ = c.hit;
  w.hit_ = WheelHit{};
  w.wheelPosition_ = fromBt(c.top - c.up * c.travel);
  if (c.hit) {
    const float ahead = (Carried{body}.velocityAt(c.app) - groundVelocity(c)).dot(c.forward);
    if (c.locked && w.drive.brakeTorque > 0) c.forwardSlip = -ahead;  // a locked wheel stands while the ground moves
    omega = (ahead + c.forwardSlip) / radius;
    w.hit_.point = fromBt(c.point);
    w.hit_.normal = fromBt(c.normal);
    w.hit_.forwardSlip = c.forwardSlip;
    w.hit_.sidewaysSlip = c.sideSlip;
    w.hit_.collider = c.collider;
  } else {
    omega += w.drive.motorTorque / kWheelInertia * dt;
    const float stop = std::max(w.drive.brakeTorque, 0.0f) / kWheelInertia * dt;
    omega = std::fabs(omega) <= stop ? 0.0f : omega - std::copysign(stop, omega);
    omega *= 0.99f;
  }
  w.rpm_ = omega * 60.0f / (2 * kPi);
  w.spin_ = wrap360(w.spin_ + omega * dt * kRadToDeg);
}

void BulletPhysics::stepWheels(float dt) {
  // The wheels by body, in registration order (only the first `used` of the kept lists are this
  // step's, so a step allocates nothing once the wheels are known).
  auto& groups = wheelGroups_;
  size_t used = 0;
  for (size_t i = 0; i < wheels_.size(); ++i) {
    BodyState* owner = ownerOf(wheels_[i].first->gameObject());
    auto end = groups.begin() + static_cast<std::ptrdiff_t>(used);
    auto it = std::find_if(groups.begin(), end, [&](auto& g) { return g.owner == owner; });
    if (it == end) {
      if (used == groups.size()) groups.emplace_back();
      it = groups.begin() + static_cast<std::ptrdiff_t>(used++);
      it->owner = owner;
      it->wheels.clear();
      it->contacts.clear();
    }
    it->wheels.push_back(i);
  }
  // What can be under a body's wheels, found once for all of them, then each wheel's ray.
  for (size_t g = 0; g < used; ++g) {
    btVector3 low, high;
    wheelRaysBox(wheels_, groups[g].wheels, low, high);
    groundUnder_.clear();
    GroundUnder found(groups[g].owner, groundUnder_);
    broadphase_->aabbTest(low, high, found);
    for (size_t i : groups[g].wheels) groups[g].contacts.push_back(castWheel(*wheels_[i].first, groundUnder_));
  }
  for (size_t g = 0; g < used; ++g) {
    BodyState* owner = groups[g].owner;
    const Carried carried{owner && owner->object && owner->dynamic() ? owner->object.get() : nullptr};
    loadTyres(groups[g].contacts, carried, dt);
    solveGrip(groups[g].contacts, carried);
    for (WheelContact& c : groups[g].contacts) reportWheel(c, carried.body, dt);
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
  t.field("forwardFriction", &WheelCollider::forwardFriction);
  t.field("sidewaysFriction", &WheelCollider::sidewaysFriction);
  t.passive();
}

}  // namespace furrow
