// The physics components' own side: registration with the physics system, the rigid body's
// accessors, the scene fields of every type.
#include <algorithm>

#include "engine/assets.h"
#include "engine/host.h"
#include "engine/physics/bullet_physics.h"

namespace furrow {

// ---- Colliders ----------------------------------------------------------------------------------

RigidBody* Collider::attachedRigidbody() const {
  // A character controller never reports a body, even when one sits on its own object or a parent,
  // so this test comes before the search.
  if (dynamic_cast<const CharacterController*>(this)) return nullptr;
  // A disabled body does not count as attached.
  return nearestBody(gameObject(), [](const RigidBody& rb) { return rb.enabled(); });
}

void Collider::onEnable() {
  if (auto* p = physicsOf(*this)) p->add(*this);
}

void Collider::onDisable() {
  if (auto* p = physicsOf(*this)) p->remove(*this);
}

// The physics system's records hold raw pointers to their components, so a destroyed collider must
// be taken out of them first.
void Collider::onDestroy() { onDisable(); }

void Collider::shapeChanged() {
  // With no Bullet system behind the engine there is no record to refresh, and the call does
  // nothing.
  if (auto* p = physicsOf(*this)) p->shapeChanged(*this);
}

namespace {
// A template on the concrete type, because each collider describes itself through its own Type<T>.
template <class T>
void describeCollider(Type<T>& t) {
  // The type of t depends on T, so the language needs the word template before field<...>.
  t.template field<bool>("isTrigger", &T::isTrigger);
  t.template field<Vec3>("center", &T::center);
  t.template field<float>("friction", &T::friction);
  t.passive();
}
}  // namespace

void BoxCollider::describe(Type<BoxCollider>& t) {
  describeCollider(t);
  t.field("size", &BoxCollider::size);
}

void SphereCollider::describe(Type<SphereCollider>& t) {
  describeCollider(t);
  t.field("radius", &SphereCollider::radius);
}

void CapsuleCollider::describe(Type<CapsuleCollider>& t) {
  describeCollider(t);
  t.field("radius", &CapsuleCollider::radius);
  t.field("height", &CapsuleCollider::height);
  t.field("direction", &CapsuleCollider::direction);
}

void MeshCollider::describe(Type<MeshCollider>& t) {
  describeCollider(t);
  t.asset("mesh", &MeshCollider::mesh, AssetKind::Mesh);
}

void HeightFieldCollider::describe(Type<HeightFieldCollider>& t) {
  describeCollider(t);
  t.field("cells", &HeightFieldCollider::cells);
  t.field("size", &HeightFieldCollider::size);
  t.field("heights", &HeightFieldCollider::heights);
}

// ---- RigidBody ----------------------------------------------------------------------------------

void RigidBody::onEnable() {
  if (auto* p = physicsOf(*this)) p->add(*this);
}

void RigidBody::onDisable() {
  if (auto* p = physicsOf(*this)) p->remove(*this);
}

void RigidBody::onDestroy() { onDisable(); }

void RigidBody::setKinematic(bool on) {
  // Setting the same value again stops here, so it does not force a rebuild.
  if (kinematic_ == on) return;
  // The flag changes before the system is told, so whatever kinematicChanged reads is already the
  // new state.
  kinematic_ = on;
  if (auto* p = physicsOf(*this)) p->kinematicChanged(*this);
}

namespace {
// For writers: bulletBody brings Bullet up to date first, so a value lands on the current object
// and not on one about to be replaced. Null means inactive or no physics, and the caller decides
// what to do with its value.
btRigidBody* bulletOf(const RigidBody& b) {
  if (!b.isActiveAndEnabled()) return nullptr;
  auto* p = physicsOf(b);
  return p ? p->bulletBody(b) : nullptr;
}
// Reads go to the body as built: a getter never flushes or rebuilds (that happens at the step).
const btRigidBody* builtOf(const RigidBody& b) {
  if (!b.isActiveAndEnabled()) return nullptr;
  auto* p = physicsOf(b);
  return p ? p->builtDynamicBody(b) : nullptr;
}
}  // namespace

Vec3 RigidBody::velocity() const {
  // A kinematic body reads as zero, whatever velocity_ still holds.
  if (kinematic_) return Vec3(0);
  const btRigidBody* o = builtOf(*this);
  // Until a dynamic object is built, the getter returns the value the setter kept.
  return o ? fromBt(o->getLinearVelocity()) : velocity_;
}

void RigidBody::setVelocity(Vec3 v) {
  if (!isFinite(v)) return;
  // The linear factor drops locked axes: with a factor of (0, 1, 1), a velocity of (3, 2, 0)
  // becomes (0, 2, 0). A kinematic or unbuilt body keeps the unmasked value in velocity_ instead,
  // for the next build to hand over.
  if (btRigidBody* o = bulletOf(*this); o && !kinematic_)
    o->setLinearVelocity(toBt(v) * o->getLinearFactor());
  else
    velocity_ = v;
}

Vec3 RigidBody::angularVelocity() const {
  if (kinematic_) return Vec3(0);
  const btRigidBody* o = builtOf(*this);
  return o ? fromBt(o->getAngularVelocity()) : angularVelocity_;
}

void RigidBody::setAngularVelocity(Vec3 v) {
  if (!isFinite(v)) return;
  // Works like setVelocity, but masked by the angular factor, so a locked rotation axis gets no
  // spin.
  if (btRigidBody* o = bulletOf(*this); o && !kinematic_)
    o->setAngularVelocity(toBt(v) * o->getAngularFactor());
  else
    angularVelocity_ = v;
}

void RigidBody::addForce(Vec3 force) {
  if (!isFinite(force) || kinematic_) return;
  // Bullet sums forces until the step: two calls of 10 along one axis act as 20. Unlike a
  // velocity, a force is not kept when there is no Bullet object; it is dropped.
  if (btRigidBody* o = bulletOf(*this)) o->applyCentralForce(toBt(force));
}

void RigidBody::moveTo(Vec3 position, Quat rotation) {
  if (!isFinite(position)) return;
  // An active body moves through the physics system, so that Bullet's object and the transform
  // stay together; otherwise the transform alone is written.
  if (auto* p = physicsOf(*this); p && isActiveAndEnabled()) {
    p->moveBody(*this, position, rotation);
  } else {
    transform().setPosition(position);
    transform().setRotation(rotation);
  }
}

// The kept velocities are not listed, so they are not part of the described fields.
void RigidBody::describe(Type<RigidBody>& t) {
  t.field("mass", &RigidBody::mass);
  t.field("useGravity", &RigidBody::useGravity);
  t.field("isKinematic", &RigidBody::kinematic_);
  t.field("drag", &RigidBody::drag);
  t.field("angularDrag", &RigidBody::angularDrag);
  t.field("centerOfMass", &RigidBody::centerOfMass);
  t.field("freezePositionX", &RigidBody::freezePositionX);
  t.field("freezePositionY", &RigidBody::freezePositionY);
  t.field("freezePositionZ", &RigidBody::freezePositionZ);
  t.field("freezeRotationX", &RigidBody::freezeRotationX);
  t.field("freezeRotationY", &RigidBody::freezeRotationY);
  t.field("freezeRotationZ", &RigidBody::freezeRotationZ);
  t.passive();
}

// ---- Registration -------------------------------------------------------------------------------

void registerPhysicsTypes() {
  // Later calls return at once, so each type is added to the registry a single time.
  static bool done = false;
  if (done) return;
  done = true;
  Registry& r = registry();
  r.add<BoxCollider>("BoxCollider");
  r.add<SphereCollider>("SphereCollider");
  r.add<CapsuleCollider>("CapsuleCollider");
  r.add<MeshCollider>("MeshCollider");
  r.add<HeightFieldCollider>("HeightFieldCollider");
  r.add<RigidBody>("RigidBody");
  r.add<WheelCollider>("WheelCollider");
  r.add<CharacterController>("CharacterController");
  r.add<VehicleController>("VehicleController");
}

}  // namespace furrow
