/*
 * Carries poses between the game's transforms and Bullet around each simulation step. A transform
 * whose version differs from the stored `seen` is copied in; writing a pose back stores the new
 * version, so it is not mistaken for a move by the game. Shape and ownership changes noticed on
 * the way in are left to the second flush, ahead of the wheels and the solver. Events go out last,
 * once poses and pairs are current.
 */
#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/host.h"
#include "engine/physics/bullet_physics.h"

// The step: Bullet follows the transforms the game changed, steps, and writes the bodies' poses
// back; then the step's contacts become events (contacts.cpp).
namespace furrow {

using namespace physics_glue;

// ---- Following transforms -----------------------------------------------------------------------

void BulletPhysics::syncOwn(ColliderState& cs) {
  if (!cs.object) return;
  const Transform& t = cs.collider->transform();
  if (t.version() == cs.seen) return;
  cs.seen = t.version();
  if (!sameScale(t.lossyScale(), cs.bakedScale)) {
    shapeChanged(*cs.collider);  // applies at the next flush
    return;
  }
  if (!cs.character && ownerFor(*cs.collider) != cs.owner) dirty_ = true;  // moved under another body
  btTransform f = colliderFrame(cs);
  // `seen` is already updated, so a non-finite pose is passed over once and the object stays put
  // until its transform changes again.
  if (!isFinite(fromBt(f.getOrigin()))) return;
  cs.object->setWorldTransform(f);
  cs.object->setInterpolationWorldTransform(f);
  world_->updateSingleAabb(cs.object.get());
}

void BulletPhysics::syncBody(BodyState& bs) {
  RigidBody& rb = *bs.rigid;
  const Transform& t = rb.transform();
  bool moved = t.version() != bs.seen;
  bool partsMoved = moved;
  for (ColliderState* p : bs.parts)
    if (p && p->collider->transform().version() != p->seen) partsMoved = true;
  if (moved) {
    // Placed by the game: the body jumps there and keeps its velocity.
    btTransform frame = bodyFrame(rb);
    if (isFinite(fromBt(frame.getOrigin()))) {
      bs.object->setWorldTransform(frame);
      bs.object->setInterpolationWorldTransform(frame);
      bs.written = frame;
    }
    bs.seen = t.version();
  }
  if (partsMoved && !bs.parts.empty()) {
    // Child transforms are relative to the body frame: unrotated, a body at x = 10 and a collider
    // at x = 12 give 2. Null parts keep their slot because i is also the compound's child index.
    btTransform inverse = bodyFrame(rb).inverse();
    for (size_t i = 0; i < bs.parts.size(); ++i) {
      ColliderState* p = bs.parts[i];
      if (!p) continue;
      const Transform& pt = p->collider->transform();
      p->seen = pt.version();
      if (!sameScale(pt.lossyScale(), p->bakedScale)) shapeChanged(*p->collider);
      if (ownerFor(*p->collider) != &bs) dirty_ = true;
      bs.compound->updateChildTransform(static_cast<int>(i), inverse * colliderFrame(*p), false);
    }
    bs.compound->recalculateLocalAabb();
  }
  if (moved || partsMoved) world_->updateSingleAabb(bs.object.get());
  applySettings(bs);
}

void BulletPhysics::applySettings(BodyState& bs) {
  RigidBody& rb = *bs.rigid;
  btRigidBody& o = *bs.object;
  if (bs.kinematic) return;
  if (rb.mass != bs.builtMass) {
    float mass = std::max(rb.mass, kMinMass);
    btVector3 inertia = btVector3(1, 1, 1) * (mass / 6.0f);
    if (!bs.parts.empty()) bs.compound->calculateLocalInertia(mass, inertia);
    o.setMassProps(mass, inertia);
    o.updateInertiaTensor();
    // Keeps the requested mass, not the clamped one; otherwise a mass below kMinMass would look
    // changed on every step.
    bs.builtMass = rb.mass;
  }
  btVector3 linear(rb.freezePositionX ? 0 : 1, rb.freezePositionY ? 0 : 1, rb.freezePositionZ ? 0 : 1);
  btVector3 angular(rb.freezeRotationX ? 0 : 1, rb.freezeRotationY ? 0 : 1, rb.freezeRotationZ ? 0 : 1);
  o.setLinearFactor(linear);
  o.setAngularFactor(angular);
  // Bullet integrates a velocity the body already had along a frozen axis: drop it.
  o.setLinearVelocity(o.getLinearVelocity() * linear);
  o.setAngularVelocity(o.getAngularVelocity() * angular);
  // Bullet scales velocity by (1 - damping)^dt, which this turns into exp(-drag * dt); drag 1
  // gives a damping of about 0.632.
  o.setDamping(1.0f - std::exp(-std::max(rb.drag, 0.0f)), 1.0f - std::exp(-std::max(rb.angularDrag, 0.0f)));
  o.setGravity(rb.useGravity ? world_->getGravity() : btVector3(0, 0, 0));
}

void BulletPhysics::writeBack(BodyState& bs) {
  if (bs.kinematic) return;
  const btTransform& tr = bs.object->getWorldTransform();
  if (tr == bs.written) return;
  RigidBody& rb = *bs.rigid;
  Transform& t = rb.transform();
  Quat q = glm::normalize(fromBt(tr.getRotation()));
  // Bullet's origin is the centre of mass: unrotated, with centerOfMass.y = -0.5, scale 2 and
  // origin y = 3, the object lands at y = 4.
  Vec3 p = fromBt(tr.getOrigin()) - q * (rb.centerOfMass * t.lossyScale());
  t.setPosition(p);
  t.setRotation(q);
  bs.written = tr;
  bs.seen = t.version();
  for (ColliderState* part : bs.parts)
    if (part) part->seen = part->collider->transform().version();
}

// ---- The step -----------------------------------------------------------------------------------

void BulletPhysics::step(Scene&, float dt) {
  if (dt <= 0) return;
  flush();
  for (auto& cs : colliders_) syncOwn(*cs);
  for (auto& bs : bodies_) syncBody(*bs);
  flush();  // a scale change or a move under another body found while following transforms
  stepWheels(dt);
  // Zero substeps makes Bullet advance once by exactly dt, without its own fixed-step accumulator.
  world_->stepSimulation(dt, 0);
  for (auto& bs : bodies_) writeBack(*bs);

  std::map<PairKey, Touch> now;
  collectTouches(now);
  std::vector<Event> events;
  events.reserve(now.size() + pairs_.size());
  auto old = pairs_.begin();
  for (auto& [key, touch] : now) {
    // Both maps are sorted by key, so one pass pairs them up: old {(1,2), (3,4)} and new {(3,4),
    // (5,6)} give exit, stay, enter. An exit carries the last touch recorded.
    for (; old != pairs_.end() && old->first < key; ++old) events.push_back({Event::Exit, old->second, old->first});
    bool stay = old != pairs_.end() && old->first == key;
    if (stay) ++old;
    events.push_back({stay ? Event::Stay : Event::Enter, touch, key});
  }
  for (; old != pairs_.end(); ++old) events.push_back({Event::Exit, old->second, old->first});
  // Replaced before dispatch, so a handler that causes pairs to be forgotten edits the current
  // set; the events hold their own copies.
  pairs_ = std::move(now);
  for (const Event& e : events) dispatch(e);
}

}  // namespace furrow
