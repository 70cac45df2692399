#include "engine/physics/bullet_physics.h"

#include <algorithm>

#include "engine/host.h"
#include "engine/physics/wheel_contact.h"
#include "engine/systems.h"

// The Bullet glue, by job: this file holds the world, what each Bullet object stands for and the
// registration of colliders and bodies; bodies.cpp builds Bullet objects, shapes.cpp makes each
// collider's shape, step.cpp follows transforms and steps, contacts.cpp turns contacts into events.
namespace furrow {

using namespace physics_glue;

namespace {

// Decides in the broadphase which Bullet objects may meet at all, so that pairs that can never give
// an event or a contact response (static with static, kinematic with static solid, a body with its
// own triggers, a trigger with the terrain) cost nothing.
struct PairFilter : btOverlapFilterCallback {
  bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override {
    auto* a = static_cast<const btCollisionObject*>(p0->m_clientObject);
    auto* b = static_cast<const btCollisionObject*>(p1->m_clientObject);
    return BulletPhysics::wantPair(BulletPhysics::rolesOf(a), BulletPhysics::rolesOf(b));
  }
};

}  // namespace

int physics_glue::depthOf(const GameObject& o) {
  int d = 0;
  for (const GameObject* p = o.parent(); p; p = p->parent()) ++d;
  return d;
}

bool physics_glue::sameScale(Vec3 a, Vec3 b) { return glm::all(glm::lessThanEqual(glm::abs(a - b), Vec3(1e-5f))); }

BulletPhysics* physicsOf(const Component& c) { return dynamic_cast<BulletPhysics*>(c.engine().physics()); }

std::unique_ptr<PhysicsSystem> makePhysics(Engine& engine) { return std::make_unique<BulletPhysics>(engine); }

// ---- Roles --------------------------------------------------------------------------------------

BulletPhysics::Roles BulletPhysics::rolesOf(const btCollisionObject* o) {
  Roles r;
  if (o->getUserIndex() == kColliderTag) r.collider = static_cast<ColliderState*>(o->getUserPointer());
  if (o->getUserIndex() == kBodyTag) r.body = static_cast<BodyState*>(o->getUserPointer());
  return r;
}

Collider* BulletPhysics::Roles::colliderAt(int index) const {
  if (collider) return collider->collider;
  if (!body) return nullptr;
  if (index >= 0 && index < static_cast<int>(body->parts.size()))
    return body->parts[index] ? body->parts[index]->collider : nullptr;
  // A concave child reports a triangle instead of its child index: take the first part.
  for (ColliderState* p : body->parts)
    if (p) return p->collider;
  return nullptr;
}

bool BulletPhysics::wantPair(const Roles& a, const Roles& b) {
  if (!a.collider && !a.body) return false;
  if (!b.collider && !b.body) return false;
  if (a.owner() && a.owner() == b.owner()) return false;  // a body never meets its own colliders
  if ((a.body && a.body->parts.empty()) || (b.body && b.body->parts.empty())) return false;
  // A trigger riding on a vehicle lies on the terrain nearly all the time, and no trigger's rule
  // reads the ground: pairing them would make Bullet test the box against the height field's
  // triangles every step for nothing.
  if (a.trigger() || b.trigger()) return (a.mover() || b.mover()) && !a.terrain() && !b.terrain();
  return a.dynamic() || b.dynamic();
}

// ---- World --------------------------------------------------------------------------------------

BulletPhysics::BulletPhysics(Engine& engine) : engine_(engine) { makeWorld(); }

BulletPhysics::~BulletPhysics() {
  // Bullet objects leave the world before the world goes.
  for (auto& cs : colliders_) removeOwnObject(*cs);
  for (auto& bs : bodies_) removeBodyObject(*bs);
}

void BulletPhysics::makeWorld() {
  world_.reset();
  solver_.reset();
  broadphase_.reset();
  dispatcher_.reset();
  config_.reset();
  // Bullet's default pools hold 4,096 contact manifolds and 4,096 pair algorithms (4.4 MB, made
  // again with every world); the full autoplay never has more than a dozen at once, and the dispatcher
  // takes any more from the heap, so small pools cost nothing but that memory.
  btDefaultCollisionConstructionInfo pools;
  pools.m_defaultMaxPersistentManifoldPoolSize = 256;
  pools.m_defaultMaxCollisionAlgorithmPoolSize = 256;
  config_ = std::make_unique<btDefaultCollisionConfiguration>(pools);
  dispatcher_ = std::make_unique<btCollisionDispatcher>(config_.get());
  dispatcher_->setDispatcherFlags(0);  // one contact threshold for all shapes, whatever their size
  broadphase_ = std::make_unique<btDbvtBroadphase>();
  filter_ = std::make_unique<PairFilter>();
  broadphase_->getOverlappingPairCache()->setOverlapFilterCallback(filter_.get());
  solver_ = std::make_unique<btSequentialImpulseConstraintSolver>();
  world_ =
      std::make_unique<btDiscreteDynamicsWorld>(dispatcher_.get(), broadphase_.get(), solver_.get(), config_.get());
  world_->setGravity(btVector3(0, -9.81f, 0));
  world_->setForceUpdateAllAabbs(false);  // static objects update their bounds when they move
}

// ---- Registration -------------------------------------------------------------------------------

void BulletPhysics::add(Collider& c) {
  if (colliderIndex_.count(&c)) return;
  auto cs = std::make_unique<ColliderState>();
  cs->collider = &c;
  cs->scene = &c.scene();
  cs->serial = nextSerial_++;
  cs->character = dynamic_cast<CharacterController*>(&c) != nullptr;
  cs->heightField = dynamic_cast<HeightFieldCollider*>(&c) != nullptr;
  colliderIndex_[&c] = cs.get();
  colliders_.push_back(std::move(cs));
  dirty_ = true;
}

void BulletPhysics::remove(Collider& c) {
  auto it = colliderIndex_.find(&c);
  if (it == colliderIndex_.end()) return;
  ColliderState* cs = it->second;
  forgetPairs(cs->serial);
  BodyState* owner = cs->child >= 0 ? cs->owner : nullptr;
  detach(*cs);
  // The owner's compound still holds the shape until the owner is rebuilt.
  if (owner && cs->shape) owner->retired.push_back(std::move(cs->shape));
  colliderIndex_.erase(it);
  std::erase_if(colliders_, [&](const auto& p) { return p.get() == cs; });
  dirty_ = true;
}

void BulletPhysics::add(RigidBody& b) {
  if (bodyIndex_.count(&b)) return;
  auto bs = std::make_unique<BodyState>();
  bs->rigid = &b;
  bs->scene = &b.scene();
  bs->serial = nextSerial_++;
  bodyIndex_[&b] = bs.get();
  bodies_.push_back(std::move(bs));
  dirty_ = true;
}

void BulletPhysics::remove(RigidBody& b) {
  auto it = bodyIndex_.find(&b);
  if (it == bodyIndex_.end()) return;
  BodyState* bs = it->second;
  removeBodyObject(*bs);
  for (auto& cs : colliders_)
    if (cs->owner == bs) {
      removeOwnObject(*cs);
      cs->owner = nullptr;
      cs->child = -1;
      cs->placed = false;
    }
  bodyIndex_.erase(it);
  std::erase_if(bodies_, [&](const auto& p) { return p.get() == bs; });
  dirty_ = true;
}

void BulletPhysics::add(WheelCollider& w) {
  for (auto& [wheel, scene] : wheels_)
    if (wheel == &w) return;
  wheels_.emplace_back(&w, &w.scene());
}

void BulletPhysics::remove(WheelCollider& w) {
  std::erase_if(wheels_, [&](const auto& p) { return p.first == &w; });
}

void BulletPhysics::shapeChanged(Collider& c) {
  auto it = colliderIndex_.find(&c);
  if (it == colliderIndex_.end()) return;
  ColliderState& cs = *it->second;
  BodyState* owner = cs.child >= 0 ? cs.owner : nullptr;
  detach(cs);
  if (owner && cs.shape) owner->retired.push_back(std::move(cs.shape));
  cs.shape.reset();
  cs.failed = false;
  dirty_ = true;
}

void BulletPhysics::kinematicChanged(RigidBody& b) {
  auto it = bodyIndex_.find(&b);
  if (it == bodyIndex_.end()) return;
  it->second->rebuild = true;
  dirty_ = true;
}

BodyState* BulletPhysics::ownerOf(const GameObject& object) const {
  BodyState* found = nullptr;
  nearestBody(object, [&](const RigidBody& b) {
    auto it = bodyIndex_.find(&b);
    if (it != bodyIndex_.end()) found = it->second;
    return found != nullptr;
  });
  return found;
}

void BulletPhysics::clear(Scene& scene) {
  // The scene's components may already be gone: nothing here touches them.
  for (auto& cs : colliders_)
    if (cs->scene == &scene) {
      removeOwnObject(*cs);
      forgetPairs(cs->serial);
    }
  for (auto& bs : bodies_)
    if (bs->scene == &scene) removeBodyObject(*bs);
  std::erase_if(colliderIndex_, [&](const auto& p) { return p.second->scene == &scene; });
  std::erase_if(bodyIndex_, [&](const auto& p) { return p.second->scene == &scene; });
  std::erase_if(colliders_, [&](const auto& p) { return p->scene == &scene; });
  std::erase_if(bodies_, [&](const auto& p) { return p->scene == &scene; });
  std::erase_if(wheels_, [&](const auto& p) { return p.second == &scene; });
  moveTouches_.clear();
  if (colliders_.empty() && bodies_.empty()) {
    // A fresh world, so that a scene loaded again runs exactly as the first time.
    pairs_.clear();
    makeWorld();
    nextSerial_ = 1;
  }
}

}  // namespace furrow
