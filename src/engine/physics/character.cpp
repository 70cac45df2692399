// The character controller's move: collide and slide with capsule sweeps.
//
// A move first steps out of anything it was pushed into, then lifts by the step offset (when it
// stands on ground and moves sideways), slides sideways, and finally slides down by its own vertical
// part plus the lift. The capsule stops a skin short of what it touches. Ground steeper than the
// slope limit counts as a wall: sliding along it never lifts the character.
#include <BulletCollision/NarrowPhaseCollision/btRaycastCallback.h>

#include <algorithm>
#include <cmath>

#include "engine/engine.h"
#include "engine/physics/bullet_physics.h"

namespace furrow {

namespace {

constexpr float kSkin = 0.01f;
constexpr int kSlideRounds = 4;
constexpr float kPushMass = 80;  // kg: how hard a walking character leans on what it pushes

const btCollisionObject* selfOf(const ColliderState& cs) { return cs.object.get(); }

struct SweepHit {
  bool hit = false;
  float distance = 0;
  btVector3 point{0, 0, 0};
  btVector3 normal{0, 1, 0};
  const btCollisionObject* object = nullptr;
  int child = -1;
};

// The closest non-trigger surface that the move goes into.
struct Sweep : btCollisionWorld::ClosestConvexResultCallback {
  Sweep(const btVector3& from, const btVector3& to, const btCollisionObject* self, const btVector3& dir)
      : ClosestConvexResultCallback(from, to), self_(self), dir_(dir) {}
  bool needsCollision(btBroadphaseProxy* proxy) const override {
    auto* o = static_cast<const btCollisionObject*>(proxy->m_clientObject);
    if (o == self_) return false;
    auto roles = BulletPhysics::rolesOf(o);
    return (roles.collider || roles.body) && !roles.trigger() &&
           !(o->getCollisionFlags() & btCollisionObject::CF_NO_CONTACT_RESPONSE);
  }
  btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r, bool normalInWorldSpace) override {
    btVector3 n = normalInWorldSpace ? r.m_hitNormalLocal
                                     : r.m_hitCollisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
    if (n.dot(dir_) > -1e-4f) return m_closestHitFraction;  // a surface the move leaves or grazes
    int c = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
    btScalar f = ClosestConvexResultCallback::addSingleResult(r, normalInWorldSpace);
    if (m_hitCollisionObject == r.m_hitCollisionObject) child = c;
    return f;
  }
  const btCollisionObject* self_;
  btVector3 dir_;
  int child = -1;
};

// The closest non-trigger surface along a ray.
struct SolidRay : btCollisionWorld::ClosestRayResultCallback {
  SolidRay(const btVector3& from, const btVector3& to, const btCollisionObject* self)
      : ClosestRayResultCallback(from, to), self_(self) {}
  bool needsCollision(btBroadphaseProxy* proxy) const override {
    auto* o = static_cast<const btCollisionObject*>(proxy->m_clientObject);
    auto roles = BulletPhysics::rolesOf(o);
    return o != self_ && (roles.collider || roles.body) && !roles.trigger();
  }
  const btCollisionObject* self_;
};

// The deepest overlap with something solid that does not move on its own.
struct Overlap : btCollisionWorld::ContactResultCallback {
  explicit Overlap(const btCollisionObject* self) : self_(self) {}
  bool needsCollision(btBroadphaseProxy* proxy) const override {
    auto* o = static_cast<const btCollisionObject*>(proxy->m_clientObject);
    if (o == self_) return false;
    auto roles = BulletPhysics::rolesOf(o);
    if (!(roles.collider || roles.body) || roles.trigger() || roles.dynamic()) return false;
    return !(o->getCollisionFlags() & btCollisionObject::CF_NO_CONTACT_RESPONSE);
  }
  btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* a, int, int,
                           const btCollisionObjectWrapper*, int, int) override {
    float depth = -cp.getDistance();
    if (depth > deepest) {
      deepest = depth;
      out = a->getCollisionObject() == self_ ? cp.m_normalWorldOnB : -cp.m_normalWorldOnB;
    }
    return 0;
  }
  const btCollisionObject* self_;
  float deepest = 0;
  btVector3 out{0, 0, 0};
};

}  // namespace

void BulletPhysics::recoverCharacter(ColliderState& cs, btVector3& pos) {
  for (int round = 0; round < 4; ++round) {
    cs.object->setWorldTransform(btTransform(btQuaternion::getIdentity(), pos));
    Overlap overlap(selfOf(cs));
    world_->contactTest(cs.object.get(), overlap);
    if (overlap.deepest <= 1e-4f) break;
    pos += overlap.out * (overlap.deepest + 1e-3f);
  }
}

// One move of a character, by its stages: the sweeps it is made of, what it pushes, the edges it
// steps onto and the slides, each at most a few rounds.
class CharacterMove {
 public:
  CharacterMove(BulletPhysics& physics, CharacterController& c, ColliderState& cs, float dt)
      : physics_(physics),
        c_(c),
        cs_(cs),
        shape_(static_cast<btConvexShape*>(cs.shape.get())),
        dt_(dt),
        cosLimit_(std::cos(std::clamp(c.slopeLimit, 0.0f, 90.0f) * kDegToRad)),
        start_(cs.object->getWorldTransform().getOrigin()),
        pos_(start_) {
    auto* capsule = static_cast<btCapsuleShape*>(cs.shape.get());
    foot_ = start_.y() - capsule->getHalfHeight() - capsule->getRadius();
  }

  // 1. Out of whatever it was left inside.
  void recover() { physics_.recoverCharacter(cs_, pos_); }

  // 2. Standing on ground and moving sideways, it lifts by the step offset (less under a ceiling);
  // returns the lift, which the last stage takes back.
  float stepUp(const btVector3& flat) {
    if (!c_.grounded_ || flat.length2() <= 1e-12f || c_.stepOffset <= 0) return 0;
    SweepHit up = sweep(btVector3(0, 1, 0), c_.stepOffset + kSkin);
    const float lift = up.hit ? std::clamp(up.distance - kSkin, 0.0f, c_.stepOffset) : c_.stepOffset;
    pos_.setY(pos_.y() + lift);
    return lift;
  }

  // 3 (sideways) and 4 (down): collide and slide, a skin short of what it touches.
  void slide(btVector3 delta, bool vertical) {
    const btVector3 original = delta;
    for (int round = 0; round < kSlideRounds; ++round) {
      const float length = delta.length();
      // Going down (or not at all) always feels for the ground, so a character resting a skin
      // above it stays grounded.
      const bool probe = vertical && delta.y() <= 0;
      if (length < 1e-6f && !probe) break;
      const btVector3 dir = length >= 1e-6f ? delta / length : btVector3(0, -1, 0);
      const SweepHit h = sweep(dir, length + 2 * kSkin);
      if (!h.hit) {
        pos_ += dir * length;
        break;
      }
      const float travel = std::clamp(h.distance - kSkin, 0.0f, length);
      pos_ += dir * travel;
      const bool ground = h.normal.y() > 1e-3f && (h.normal.y() >= cosLimit_ || onFlatTop(h));
      note(h, ground);
      push(h, dir, length);
      if (length < 1e-6f) break;                                // only felt for the ground
      if (vertical && (ground || h.normal.y() < -0.3f)) break;  // landed, or hit the head
      btVector3 plane = h.normal;
      if (!vertical && !ground) {
        plane.setY(0);  // a wall or a too steep slope: slide sideways only
        if (plane.length2() < 1e-8f) break;
        plane.normalize();
      }
      delta -= dir * travel;
      delta -= plane * delta.dot(plane);
      if (delta.dot(original) <= 0) break;  // never slide back against the move
    }
  }

  // The move made: the capsule, the object and what the controller reports.
  int finish() {
    const Vec3 delta = fromBt(pos_ - start_);
    cs_.object->setWorldTransform(btTransform(btQuaternion::getIdentity(), pos_));
    physics_.world_->updateSingleAabb(cs_.object.get());
    c_.transform().translate(delta);
    cs_.seen = c_.transform().version();
    c_.velocity_ = delta / dt_;
    c_.flags_ = flags_;
    c_.grounded_ = (flags_ & CharacterController::Below) != 0;
    return flags_;
  }

 private:
  SweepHit sweep(const btVector3& dir, float length) const {
    SweepHit h;
    const btVector3 to = pos_ + dir * length;
    Sweep cb(pos_, to, selfOf(cs_), dir);
    physics_.world_->convexSweepTest(shape_, btTransform(btQuaternion::getIdentity(), pos_),
                                     btTransform(btQuaternion::getIdentity(), to), cb);
    if (cb.hasHit()) {
      h.hit = true;
      h.distance = cb.m_closestHitFraction * length;
      h.point = cb.m_hitPointWorld;
      h.normal = cb.m_hitNormalWorld.normalized();
      h.object = cb.m_hitCollisionObject;
      h.child = cb.child;
    }
    return h;
  }

  void note(const SweepHit& h, bool ground) {
    if (ground)
      flags_ |= CharacterController::Below;
    else if (h.normal.y() < -0.3f)
      flags_ |= CharacterController::Above;
    else
      flags_ |= CharacterController::Sides;
  }

  // A dynamic body in the way is pushed along the horizontal move, and touches the character.
  void push(const SweepHit& h, const btVector3& dir, float length) {
    const auto roles = BulletPhysics::rolesOf(h.object);
    if (!roles.dynamic()) return;
    auto* body = const_cast<btRigidBody*>(btRigidBody::upcast(h.object));
    if (Collider* other = roles.colliderAt(h.child))
      physics_.moveTouches_.push_back(
          {&c_, cs_.serial, other, physics_.colliderIndex_.at(other)->serial, pos_ + dir * h.distance, -h.normal});
    btVector3 flat(dir.x(), 0, dir.z());
    if (!body || flat.length2() < 1e-8f) return;
    flat.normalize();
    const float want = length * dir.dot(flat) / dt_;
    const float now = body->getLinearVelocity().dot(flat);
    if (want > now && body->getInvMass() > 0) {
      const float mass = 1.0f / body->getInvMass();
      body->applyCentralImpulse(flat * ((want - now) * std::min(mass, kPushMass)));
    }
  }

  // The round bottom meets the edge of a step at a slant; what counts is the top behind the edge.
  bool onFlatTop(const SweepHit& h) const {
    if (h.point.y() > foot_ + std::max(c_.stepOffset, 0.0f) + kSkin) return false;  // too high to step on
    const btVector3 in(-h.normal.x(), 0, -h.normal.z());
    if (in.length2() < 1e-8f) return false;
    const btVector3 from = h.point + in.normalized() * 0.02f + btVector3(0, 0.05f, 0);
    const btVector3 to = from - btVector3(0, 0.1f, 0);
    SolidRay ray(from, to, selfOf(cs_));
    ray.m_flags = btTriangleRaycastCallback::kF_UseGjkConvexCastRaytest;
    physics_.world_->rayTest(from, to, ray);
    return ray.hasHit() && ray.m_hitNormalWorld.normalized().y() >= cosLimit_;
  }

  BulletPhysics& physics_;
  CharacterController& c_;
  ColliderState& cs_;
  btConvexShape* shape_;
  float dt_, cosLimit_, foot_ = 0;
  btVector3 start_, pos_;
  int flags_ = CharacterController::None;
};

int BulletPhysics::moveCharacter(CharacterController& c, Vec3 displacement) {
  flush();
  auto it = colliderIndex_.find(&c);
  if (it == colliderIndex_.end() || !it->second->object || !isFinite(displacement)) {
    if (isFinite(displacement)) c.transform().translate(displacement);
    c.grounded_ = false;
    c.flags_ = CharacterController::None;
    return c.flags_;
  }
  ColliderState& cs = *it->second;
  syncOwn(cs);
  CharacterMove move(*this, c, cs, engine_.time().deltaTime > 0 ? engine_.time().deltaTime : Time::kFixedStep);
  move.recover();
  const btVector3 d = toBt(displacement);
  const btVector3 flat(d.x(), 0, d.z());
  const float lift = move.stepUp(flat);
  move.slide(flat, false);
  move.slide(btVector3(0, d.y() - lift, 0), true);
  return move.finish();
}

int CharacterController::move(Vec3 displacement) {
  if (auto* p = physicsOf(*this)) return p->moveCharacter(*this, displacement);
  transform().translate(displacement);
  grounded_ = false;
  flags_ = None;
  return flags_;
}

void CharacterController::describe(Type<CharacterController>& t) {
  t.field<Vec3>("center", &CharacterController::center);
  t.field("radius", &CharacterController::radius);
  t.field("height", &CharacterController::height);
  t.field("slopeLimit", &CharacterController::slopeLimit);
  t.field("stepOffset", &CharacterController::stepOffset);
  t.passive();
}

}  // namespace furrow
