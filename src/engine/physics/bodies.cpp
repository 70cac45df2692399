/*
 * Turns the registered collider and body records into Bullet objects. A structural change only
 * sets flags; flush() then settles each collider's owner through detach() and attach(), and
 * afterwards rebuilds the bodies that were marked, so several changes to one body cost one
 * rebuild. Solid colliders with an owner end up as children of that body's compound, while the
 * others get an object of their own. Shapes stay owned by the records and Bullet holds raw
 * pointers to them, which is why the order of teardown matters throughout.
 */
#include <algorithm>
#include <cmath>

#include "engine/engine.h"
#include "engine/physics/bullet_physics.h"

// Building Bullet objects: a collider's own object, a body's compound, and the flush that brings
// them up to date with the registered components.
namespace furrow {

using namespace physics_glue;

// A compound child has no object of its own, so its owner's body stands in for it. The result is
// null for a collider that is in neither form at the moment.
const btCollisionObject* BulletPhysics::objectOf(const ColliderState& cs) const {
  if (cs.object) return cs.object.get();
  return cs.child >= 0 && cs.owner ? cs.owner->object.get() : nullptr;
}

// ---- Building Bullet objects --------------------------------------------------------------------

btTransform BulletPhysics::colliderFrame(const ColliderState& cs) const {
  const Collider& c = *cs.collider;
  const Transform& t = c.transform();
  // A character's shape stays upright whatever its object's rotation, yet its centre is still
  // scaled and rotated with the object.
  Quat q = cs.character ? identityQuat() : t.rotation();
  Vec3 p = t.position() + t.rotation() * (c.center * t.lossyScale());
  btTransform f(toBt(q), toBt(p));
  return f * btTransform(btQuaternion::getIdentity(), cs.offset);
}

btTransform BulletPhysics::bodyFrame(const RigidBody& b) const {
  const Transform& t = b.transform();
  Quat q = t.rotation();
  return btTransform(toBt(q), toBt(t.position() + q * (b.centerOfMass * t.lossyScale())));
}

void BulletPhysics::addOwnObject(ColliderState& cs) {
  auto o = std::make_unique<btCollisionObject>();
  o->setCollisionShape(cs.shape.get());
  btTransform f = colliderFrame(cs);
  o->setWorldTransform(f);
  // Matching the interpolation pose to the world pose keeps Bullet from seeing a jump from the
  // origin as motion.
  o->setInterpolationWorldTransform(f);
  o->setFriction(cs.collider->friction);
  o->setRestitution(0);
  int flags = cs.trigger() ? btCollisionObject::CF_NO_CONTACT_RESPONSE : 0;
  if (cs.owner || cs.character) {
    flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
    o->setActivationState(DISABLE_DEACTIVATION);
  } else {
    flags |= btCollisionObject::CF_STATIC_OBJECT;
    o->setActivationState(ISLAND_SLEEPING);  // never simulated; its bounds update when it moves
  }
  o->setCollisionFlags(flags);
  o->setUserIndex(kColliderTag);
  // The pair filter finds the ColliderState through this tag and pointer, so both are set before
  // the object enters the world.
  o->setUserPointer(&cs);
  world_->addCollisionObject(o.get(), btBroadphaseProxy::DefaultFilter, btBroadphaseProxy::AllFilter);
  cs.object = std::move(o);
  cs.seen = cs.collider->transform().version();
}

void BulletPhysics::removeOwnObject(ColliderState& cs) {
  if (!cs.object) return;
  world_->removeCollisionObject(cs.object.get());
  cs.object.reset();
}

void BulletPhysics::attach(ColliderState& cs) {
  if (cs.failed) return;
  // detach() leaves the shape in place, so a collider that merely changes owner reuses it.
  if (!cs.shape && !makeShape(cs)) {
    cs.failed = true;  // reported; the collider stays out of the world until its shape changes
    return;
  }
  cs.placed = true;
  if (cs.owner && !cs.trigger())
    cs.owner->rebuild = true;  // becomes a child of the owner's compound
  else
    addOwnObject(cs);
}

void BulletPhysics::detach(ColliderState& cs) {
  removeOwnObject(cs);
  if (cs.child >= 0 && cs.owner) {
    // The slot is nulled, not erased, so that the remaining parts keep the child indices the
    // compound still uses until the rebuild.
    cs.owner->parts[cs.child] = nullptr;
    cs.owner->rebuild = true;
  }
  cs.child = -1;
  cs.placed = false;
}

void BulletPhysics::removeBodyObject(BodyState& bs) {
  if (!bs.object) return;
  if (!bs.kinematic) {
    // Bullet holds the live velocity of a dynamic body; it is saved to the component here so that
    // a rebuild can hand it to the new object.
    bs.rigid->velocity_ = fromBt(bs.object->getLinearVelocity());
    bs.rigid->angularVelocity_ = fromBt(bs.object->getAngularVelocity());
  }
  world_->removeRigidBody(bs.object.get());
  // The body goes before the compound, the empty shape and the retired shapes, because it and its
  // compound point to them.
  bs.object.reset();
  for (ColliderState* p : bs.parts)
    if (p) p->child = -1;
  bs.parts.clear();
  bs.compound.reset();
  bs.empty.reset();
  bs.retired.clear();
}

void BulletPhysics::rebuildBody(BodyState& bs) {
  bs.rebuild = false;
  RigidBody& rb = *bs.rigid;
  // This runs before the kinematic flag is updated: the old flag decides whether the old object's
  // velocity is saved.
  if (bs.object) removeBodyObject(bs);
  // Parts keep their placed flag: removeBodyObject only forgot their child index.
  bs.kinematic = rb.kinematic_;
  btTransform frame = bodyFrame(rb);
  btTransform inverse = frame.inverse();
  bs.compound = std::make_unique<btCompoundShape>();
  float friction = 0;
  for (auto& cs : colliders_) {
    if (cs->owner != &bs || cs->trigger() || !cs->placed || !cs->shape) continue;
    cs->child = static_cast<int>(bs.parts.size());
    // Child poses are relative to the body frame, which sits at the centre of mass. Without
    // rotation, a body frame at (0, 2, 0) and a collider at (1, 2, 0) give a child at (1, 0, 0).
    bs.compound->addChildShape(inverse * colliderFrame(*cs), cs->shape.get());
    bs.parts.push_back(cs.get());
    cs->seen = cs->collider->transform().version();
    friction += cs->collider->friction;
  }
  btCollisionShape* shape = bs.compound.get();
  if (bs.parts.empty()) {
    bs.empty = std::make_unique<btEmptyShape>();
    shape = bs.empty.get();
  }
  if (!bs.kinematic && !(rb.mass > 0)) {
    engine_.log().warning("physics: RigidBody on '" + rb.gameObject().path() + "': mass " + std::to_string(rb.mass) +
                          " is not positive; using " + std::to_string(kMinMass));
  }
  // A positive mass below kMinMass, such as 0.0005, is raised to 0.001 without a warning.
  float mass = bs.kinematic ? 0.0f : std::max(rb.mass, kMinMass);
  bs.builtMass = rb.mass;
  btVector3 inertia(0, 0, 0);
  if (!bs.kinematic) {
    // A mass of 3 gives 0.5 on each axis, so a body without colliders can still be turned by
    // torque.
    if (bs.parts.empty())
      inertia = btVector3(1, 1, 1) * (mass / 6.0f);  // a unit cube's
    else
      bs.compound->calculateLocalInertia(mass, inertia);
  }
  btRigidBody::btRigidBodyConstructionInfo info(mass, nullptr, shape, inertia);
  info.m_startWorldTransform = frame;
  // The compound has one friction value, the plain average of its parts: 0.2 and 0.6 give 0.4.
  info.m_friction = bs.parts.empty() ? 0.6f : friction / static_cast<float>(bs.parts.size());
  info.m_restitution = 0;
  bs.object = std::make_unique<btRigidBody>(info);
  int flags = bs.object->getCollisionFlags();
  if (bs.kinematic) flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
  if (bs.parts.empty()) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
  bs.object->setCollisionFlags(flags);
  // Nothing sleeps: a resting body inside a trigger keeps its stay events.
  bs.object->setActivationState(DISABLE_DEACTIVATION);
  bs.object->setUserIndex(kBodyTag);
  bs.object->setUserPointer(&bs);
  world_->addRigidBody(bs.object.get(), btBroadphaseProxy::DefaultFilter, btBroadphaseProxy::AllFilter);
  if (!bs.kinematic) {
    bs.object->setLinearVelocity(toBt(rb.velocity_));
    bs.object->setAngularVelocity(toBt(rb.angularVelocity_));
  }
  // Cleared for kinematic bodies too, so a velocity saved from a dynamic build does not return at
  // a later switch back.
  rb.velocity_ = rb.angularVelocity_ = Vec3(0);
  applySettings(bs);
  bs.depth = depthOf(rb.gameObject());
  bs.written = frame;
  bs.seen = rb.transform().version();
  resort_ = true;
}

void BulletPhysics::flush() {
  if (!dirty_) return;
  dirty_ = false;
  for (auto& cs : colliders_) {
    BodyState* want = cs->character ? nullptr : ownerFor(*cs->collider);
    // A failed collider counts as settled, so its shape is not tried again on every flush.
    if (want == cs->owner && (cs->placed || cs->failed)) continue;
    // Read before detach(), which resets the child index.
    BodyState* old = cs->child >= 0 ? cs->owner : nullptr;
    detach(*cs);
    // A mesh collider changes its shape (hull or triangles) when it starts or stops moving.
    if (dynamic_cast<MeshCollider*>(cs->collider) && (want == nullptr) != (cs->owner == nullptr)) {
      // The old compound still points to this shape, so the old owner keeps it alive until its
      // rebuild.
      if (old && cs->shape) old->retired.push_back(std::move(cs->shape));
      cs->shape.reset();
    }
    // Assigned only after detach(), which needs the previous owner to clear its slot and mark it
    // for rebuilding.
    cs->owner = want;
    attach(*cs);
  }
  // Runs after the collider loop, when each owner is final and the parts can be gathered in one
  // pass.
  for (auto& bs : bodies_)
    if (bs->rebuild || !bs->object) rebuildBody(*bs);
  // Sorting moves only the unique_ptrs, so the BodyState pointers in bodyIndex_ and in the
  // colliders stay valid.
  if (resort_) {
    // Parents write their pose before their children's bodies do.
    std::stable_sort(bodies_.begin(), bodies_.end(), [](const auto& a, const auto& b) { return a->depth < b->depth; });
    resort_ = false;
  }
}

// ---- Body access --------------------------------------------------------------------------------

btRigidBody* BulletPhysics::bulletBody(const RigidBody& b) {
  flush();
  auto it = bodyIndex_.find(&b);
  return it == bodyIndex_.end() ? nullptr : it->second->object.get();
}

const btRigidBody* BulletPhysics::builtDynamicBody(const RigidBody& b) const {
  auto it = bodyIndex_.find(&b);
  if (it == bodyIndex_.end() || it->second->kinematic) return nullptr;
  return it->second->object.get();
}

void BulletPhysics::moveBody(RigidBody& b, Vec3 position, Quat rotation) {
  b.transform().setPosition(position);
  b.transform().setRotation(rotation);
  auto it = bodyIndex_.find(&b);
  // A body not built yet needs no sync: rebuildBody() takes its pose from the transform just set.
  if (it != bodyIndex_.end() && it->second->object) syncBody(*it->second);
}

}  // namespace furrow
