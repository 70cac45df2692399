/*
 * Mirrors the scene's colliders and rigid bodies in a Bullet world and turns Bullet's contacts
 * into enter, stay and exit callbacks. Adding or changing a collider or body edits its record and
 * raises dirty_; flush() then finds each collider's owning body, builds shapes and rebuilds
 * bodies. A solid collider under a body becomes a child of that body's compound, while triggers,
 * characters and colliders without a body get a collision object of their own. A step flushes,
 * copies moved transforms into Bullet, flushes again, simulates, writes dynamic poses back and
 * compares the touching pairs with those of the step before. Bullet objects hold raw pointers to
 * the records and shapes, so an object has to leave the world before its record or shape is freed.
 */
#include "engine/physics/BulletPhysics.h"

#include <BulletCollision/CollisionShapes/btHeightfieldTerrainShape.h>

#include <algorithm>
#include <cmath>

#include "engine/assets.h"
#include "engine/engine.h"
#include "engine/systems.h"

namespace furrow {

namespace {

constexpr int kColliderTag = 1;          // btCollisionObject user index: the pointer is a ColliderState
constexpr int kBodyTag = 2;              // ... a BodyState
constexpr float kTouchDistance = 0.02f;  // contact points closer than this touch (matches Bullet's breaking threshold)
// Bullet takes a mass of 0 to mean an immovable object, so a dynamic body's mass is raised to at
// least this.
constexpr float kMinMass = 1e-3f;
// Floor for half extents, radii and field size, so that a scale of 0 still gives a shape with some
// extent.
constexpr float kMinSize = 1e-3f;

// Decides in the broadphase which Bullet objects may meet at all, so that pairs that can never give
// an event or a contact response (static with static, kinematic with static solid, a body with its
// own triggers) cost nothing.
struct PairFilter : btOverlapFilterCallback {
  // Once installed, this replaces Bullet's own group and mask test, so the filter groups passed
  // when objects are added decide nothing. Bullet asks when two bounds begin to overlap and caches
  // the pair, so an object whose role changes has to be removed and added again.
  bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override {
    auto* a = static_cast<const btCollisionObject*>(p0->m_clientObject);
    auto* b = static_cast<const btCollisionObject*>(p1->m_clientObject);
    return BulletPhysics::wantPair(BulletPhysics::rolesOf(a), BulletPhysics::rolesOf(b));
  }
};

// Counts ancestors: a root has depth 0, its child 1. flush() sorts bodies by it.
int depthOf(const GameObject& o) {
  int d = 0;
  for (const GameObject* p = o.parent(); p; p = p->parent()) ++d;
  return d;
}

// The tolerance keeps rounding in a computed world scale from causing a shape rebuild on each
// move.
bool sameScale(Vec3 a, Vec3 b) { return glm::all(glm::lessThanEqual(glm::abs(a - b), Vec3(1e-5f))); }

Vec3 velocityAt(const btCollisionObject* o, const btVector3& point) {
  // The offset is taken from the centre of mass in world axes, and the result is linear velocity
  // plus spin cross offset. A spin of (0, 2, 0) at offset (3, 0, 0) adds (0, 0, -6). Objects that
  // are not rigid bodies, such as static colliders, triggers and characters, count as still.
  if (auto* rb = btRigidBody::upcast(o))
    return fromBt(rb->getVelocityInLocalPoint(point - rb->getCenterOfMassPosition()));
  return {0, 0, 0};
}

}  // namespace

// Gives null when the engine runs some other physics system.
BulletPhysics* physicsOf(const Component& c) { return dynamic_cast<BulletPhysics*>(c.engine().physics()); }

std::unique_ptr<PhysicsSystem> makePhysics(Engine& engine) { return std::make_unique<BulletPhysics>(engine); }

// ---- Roles --------------------------------------------------------------------------------------

BulletPhysics::Roles BulletPhysics::rolesOf(const btCollisionObject* o) {
  // The user index tells which type the untyped user pointer has. An object with neither tag gets
  // empty roles, and wantPair() refuses it.
  Roles r;
  if (o->getUserIndex() == kColliderTag) r.collider = static_cast<ColliderState*>(o->getUserPointer());
  if (o->getUserIndex() == kBodyTag) r.body = static_cast<BodyState*>(o->getUserPointer());
  return r;
}

Collider* BulletPhysics::Roles::colliderAt(int index) const {
  // An object of its own stands for one collider, so the index, which may be a triangle number, is
  // ignored.
  if (collider) return collider->collider;
  if (!body) return nullptr;
  // rebuildBody() adds children and parts in the same order, so Bullet's child index is also the
  // index into parts. An empty slot is a collider detached since the last rebuild; it yields null
  // and the caller skips the contact.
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
  // A body without solid parts carries an empty shape and has nothing to touch with.
  if ((a.body && a.body->parts.empty()) || (b.body && b.body->parts.empty())) return false;
  // Tested before the solid rule because a trigger pair needs just a mover, while two solids need
  // a dynamic side.
  if (a.trigger() || b.trigger()) return a.mover() || b.mover();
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
  // Torn down in reverse order of construction: the world keeps raw pointers to the solver,
  // broadphase and dispatcher, and the dispatcher to the configuration. On the first call these
  // are all null and the resets do nothing.
  world_.reset();
  solver_.reset();
  broadphase_.reset();
  dispatcher_.reset();
  config_.reset();
  config_ = std::make_unique<btDefaultCollisionConfiguration>();
  dispatcher_ = std::make_unique<btCollisionDispatcher>(config_.get());
  dispatcher_->setDispatcherFlags(0);  // one contact threshold for all shapes, whatever their size
  broadphase_ = std::make_unique<btDbvtBroadphase>();
  // The pair cache stores a bare pointer to the filter, so the member has to keep it alive as long
  // as the broadphase.
  filter_ = std::make_unique<PairFilter>();
  broadphase_->getOverlappingPairCache()->setOverlapFilterCallback(filter_.get());
  solver_ = std::make_unique<btSequentialImpulseConstraintSolver>();
  world_ =
      std::make_unique<btDiscreteDynamicsWorld>(dispatcher_.get(), broadphase_.get(), solver_.get(), config_.get());
  // applySettings() reads this value back for each body that uses gravity.
  world_->setGravity(btVector3(0, -9.81f, 0));
  world_->setForceUpdateAllAabbs(false);  // static objects update their bounds when they move
}

// ---- Registration -------------------------------------------------------------------------------

void BulletPhysics::add(Collider& c) {
  // A second registration of the same collider is ignored.
  if (colliderIndex_.count(&c)) return;
  auto cs = std::make_unique<ColliderState>();
  cs->collider = &c;
  cs->scene = &c.scene();
  // Serials grow with registration. They order the two sides of a pair, order the events, and tell
  // a new collider from an old one that had the same address.
  cs->serial = nextSerial_++;
  cs->character = dynamic_cast<CharacterController*>(&c) != nullptr;
  colliderIndex_[&c] = cs.get();
  // The records are held by unique_ptr, so pointers to them in the index, in parts and in Bullet's
  // user pointers survive growth of the vector.
  colliders_.push_back(std::move(cs));
  dirty_ = true;
}

void BulletPhysics::remove(Collider& c) {
  auto it = colliderIndex_.find(&c);
  if (it == colliderIndex_.end()) return;
  ColliderState* cs = it->second;
  // The pairs are dropped without exit events.
  forgetPairs(cs->serial);
  // Read before detach(), which resets child to -1 and with it the sign that a compound uses this
  // shape.
  BodyState* owner = cs->child >= 0 ? cs->owner : nullptr;
  detach(*cs);
  // The owner's compound still holds the shape until the owner is rebuilt.
  if (owner && cs->shape) owner->retired.push_back(std::move(cs->shape));
  colliderIndex_.erase(it);
  // Comes last, since it frees the record that cs points to.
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
  // Colliders below the new body are found by flush(), which looks up every collider's owner
  // afresh.
  dirty_ = true;
}

void BulletPhysics::remove(RigidBody& b) {
  auto it = bodyIndex_.find(&b);
  if (it == bodyIndex_.end()) return;
  BodyState* bs = it->second;
  // Also saves a dynamic body's current velocity into the component, where a later registration
  // picks it up.
  removeBodyObject(*bs);
  for (auto& cs : colliders_)
    if (cs->owner == bs) {
      // Only triggers have an object here; solid parts lived in the compound that has just gone.
      removeOwnObject(*cs);
      cs->owner = nullptr;
      cs->child = -1;
      // Without this, a collider that finds no other body would have null as both old and new
      // owner, and flush() would skip it as already in place.
      cs->placed = false;
    }
  bodyIndex_.erase(it);
  std::erase_if(bodies_, [&](const auto& p) { return p.get() == bs; });
  dirty_ = true;
}

void BulletPhysics::add(WheelCollider& w) {
  for (auto& [wheel, scene] : wheels_)
    if (wheel == &w) return;
  // The scene is stored so that clear() can match wheels without asking them. dirty_ stays as it
  // is because flush() does not look at wheels.
  wheels_.emplace_back(&w, &w.scene());
}

void BulletPhysics::remove(WheelCollider& w) {
  std::erase_if(wheels_, [&](const auto& p) { return p.first == &w; });
}

void BulletPhysics::shapeChanged(Collider& c) {
  auto it = colliderIndex_.find(&c);
  if (it == colliderIndex_.end()) return;
  ColliderState& cs = *it->second;
  // As in remove(), the owner is noted before detach() forgets the child index, and the old shape
  // is retired instead of freed because the compound still points to it.
  BodyState* owner = cs.child >= 0 ? cs.owner : nullptr;
  detach(cs);
  if (owner && cs.shape) owner->retired.push_back(std::move(cs.shape));
  cs.shape.reset();
  // Gives a collider whose shape could not be built another try. Its pairs are kept, so one that
  // still touches in the next step goes on with stay events and gets no new enter.
  cs.failed = false;
  dirty_ = true;
}

void BulletPhysics::kinematicChanged(RigidBody& b) {
  auto it = bodyIndex_.find(&b);
  if (it == bodyIndex_.end()) return;
  // The flag decides mass, collision flags and which pairs the broadphase accepts, so the whole
  // Bullet body is built again.
  it->second->rebuild = true;
  dirty_ = true;
}

const btCollisionObject* BulletPhysics::objectOf(const ColliderState& cs) const {
  // A collider is found either in its own object or in its owner's body. Null means it is in
  // neither, as before the first flush.
  if (cs.object) return cs.object.get();
  return cs.child >= 0 && cs.owner ? cs.owner->object.get() : nullptr;
}

bool BulletPhysics::alive(const Collider* c, uint64_t serial) const {
  // The pointer is only compared, not followed, so it may dangle. If a collider with serial 5 is
  // gone and a new one with serial 9 has its address, asking for serial 5 gives false.
  auto it = colliderIndex_.find(c);
  return it != colliderIndex_.end() && it->second->serial == serial;
}

void BulletPhysics::forgetPairs(uint64_t serial) {
  // The serial can be on either side of a key, so the whole map is scanned.
  std::erase_if(pairs_, [&](const auto& p) { return p.first.first == serial || p.first.second == serial; });
}

BodyState* BulletPhysics::ownerFor(const Collider& c) const {
  for (const GameObject* o = &c.gameObject(); o; o = o->parent())
    for (auto& comp : o->components())
      if (auto* rb = dynamic_cast<RigidBody*>(comp.get())) {
        auto it = bodyIndex_.find(rb);
        // The nearest registered body wins, starting at the collider's own object. A RigidBody
        // that is not registered is passed over and the walk goes on upward.
        if (it != bodyIndex_.end()) return it->second;
      }
  return nullptr;
}

BodyState* BulletPhysics::ownerOf(const GameObject& object) const {
  for (const GameObject* o = &object; o; o = o->parent())
    for (auto& comp : o->components())
      if (auto* rb = dynamic_cast<RigidBody*>(comp.get())) {
        auto it = bodyIndex_.find(rb);
        // Same walk as ownerFor(), but it starts from any object instead of a collider.
        if (it != bodyIndex_.end()) return it->second;
      }
  return nullptr;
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
  // Both indexes go before the record lists, because these predicates read the records that the
  // later erases free.
  std::erase_if(colliderIndex_, [&](const auto& p) { return p.second->scene == &scene; });
  std::erase_if(bodyIndex_, [&](const auto& p) { return p.second->scene == &scene; });
  std::erase_if(colliders_, [&](const auto& p) { return p->scene == &scene; });
  std::erase_if(bodies_, [&](const auto& p) { return p->scene == &scene; });
  std::erase_if(wheels_, [&](const auto& p) { return p.second == &scene; });
  // These entries carry no scene, so all of them are dropped.
  moveTouches_.clear();
  if (colliders_.empty() && bodies_.empty()) {
    // A fresh world, so that a scene loaded again runs exactly as the first time.
    pairs_.clear();
    makeWorld();
    // Serials set the order of events, so they have to restart too. No record or pair is left that
    // could clash with a reused number.
    nextSerial_ = 1;
  }
}

// ---- Building Bullet objects --------------------------------------------------------------------

btTransform BulletPhysics::colliderFrame(const ColliderState& cs) const {
  // Uses cs.offset, which makeShape() sets, so the shape has to be built first.
  const Collider& c = *cs.collider;
  const Transform& t = c.transform();
  // A character's capsule stays upright however its object is turned, though its centre still
  // turns with the object.
  Quat q = cs.character ? identityQuat() : t.rotation();
  // The centre is scaled, then rotated. At position (10, 0, 0), scale 2, turned 90 degrees about
  // y, a centre of (1, 0, 0) becomes (2, 0, 0), then (0, 0, -2), and ends at (10, 0, -2).
  Vec3 p = t.position() + t.rotation() * (c.center * t.lossyScale());
  btTransform f(toBt(q), toBt(p));
  return f * btTransform(btQuaternion::getIdentity(), cs.offset);
}

btTransform BulletPhysics::bodyFrame(const RigidBody& b) const {
  const Transform& t = b.transform();
  Quat q = t.rotation();
  // Bullet puts a body's origin at its centre of mass, so the frame sits there and not at the
  // object's position. writeBack() undoes the shift.
  return btTransform(toBt(q), toBt(t.position() + q * (b.centerOfMass * t.lossyScale())));
}

bool BulletPhysics::makeShape(ColliderState& cs) {
  const Collider& c = *cs.collider;
  // Sizes use the absolute scale because a mirrored object still needs positive extents.
  // bakedScale keeps the signs, so a later flip counts as a change.
  Vec3 s = glm::abs(c.transform().lossyScale());
  cs.bakedScale = c.transform().lossyScale();
  cs.offset = btVector3(0, 0, 0);
  cs.shape.reset();
  // Logs and returns false. Branches that can go on with a substitute value call it and ignore the
  // result.
  auto fail = [&](const std::string& why) {
    engine_.log().error("physics: " + c.typeName() + " on '" + c.gameObject().path() + "': " + why);
    return false;
  };
  if (auto* ch = dynamic_cast<const CharacterController*>(&c)) {
    // A capsule's cross-section is round, so the larger of the two sideways scales is used.
    float r = std::max(ch->radius * std::max(s.x, s.z), kMinSize);
    // Bullet wants the distance between the end spheres' centres, not the full height. Height 2
    // with radius 0.5 gives 1; height 0.8 with radius 0.5 would give -0.2 and becomes 0, a plain
    // ball.
    cs.shape = std::make_unique<btCapsuleShape>(r, std::max(ch->height * s.y - 2 * r, 0.0f));
  } else if (auto* box = dynamic_cast<const BoxCollider*>(&c)) {
    // Bullet takes half extents: size 2 at scale 3 gives 3.
    Vec3 half = glm::max(glm::abs(box->size) * s * 0.5f, Vec3(kMinSize));
    cs.shape = std::make_unique<btBoxShape>(toBt(half));
  } else if (auto* sphere = dynamic_cast<const SphereCollider*>(&c)) {
    // A sphere cannot be stretched, so the largest scale counts: radius 0.5 at scale (1, 2, 1)
    // gives 1.
    cs.shape = std::make_unique<btSphereShape>(std::max(sphere->radius * std::max({s.x, s.y, s.z}), kMinSize));
  } else if (auto* cap = dynamic_cast<const CapsuleCollider*>(&c)) {
    int axis = std::clamp(cap->direction, 0, 2);
    if (axis != cap->direction)
      fail("direction " + std::to_string(cap->direction) + " is not 0, 1 or 2; using " + std::to_string(axis));
    // The remainders pick the other two axes: for axis 1 they are 2 and 0.
    float along = s[axis], across = std::max(s[(axis + 1) % 3], s[(axis + 2) % 3]);
    float r = std::max(cap->radius * across, kMinSize);
    float h = std::max(cap->height * along - 2 * r, 0.0f);
    if (axis == 0) cs.shape = std::make_unique<btCapsuleShapeX>(r, h);
    if (axis == 1) cs.shape = std::make_unique<btCapsuleShape>(r, h);
    if (axis == 2) cs.shape = std::make_unique<btCapsuleShapeZ>(r, h);
  } else if (auto* mc = dynamic_cast<const MeshCollider*>(&c)) {
    const Mesh* mesh = engine_.assets().mesh(mc->mesh);
    if (!mesh) return fail("no mesh named '" + mc->mesh + "'; the collider is left out");
    if (mesh->vertices.empty() || mesh->indices.size() < 3)
      return fail("mesh '" + mc->mesh + "' has no triangles; the collider is left out");
    // Scale is baked into the vertices with its sign, so a mirrored object gets a mirrored mesh.
    cs.vertexData.clear();
    for (auto& v : mesh->vertices) {
      Vec3 p = v.position * c.transform().lossyScale();
      cs.vertexData.insert(cs.vertexData.end(), {p.x, p.y, p.z});
    }
    // Depends on the owner, so flush() sets cs.owner before attach() builds the shape.
    if (cs.owner) {
      // A moving mesh collides as its convex hull.
      auto hull = std::make_unique<btConvexHullShape>(cs.vertexData.data(), static_cast<int>(mesh->vertices.size()),
                                                      static_cast<int>(3 * sizeof(btScalar)));
      hull->optimizeConvexHull();
      cs.shape = std::move(hull);
    } else {
      cs.indexData.clear();
      // Drops an incomplete last triangle: 8 indices give 6.
      size_t n = mesh->indices.size() / 3 * 3;
      for (size_t i = 0; i < n; ++i) {
        // Bullet does not check indices and would read past the vertex array.
        if (mesh->indices[i] >= mesh->vertices.size())
          return fail("mesh '" + mc->mesh + "' has a triangle index out of range; the collider is left out");
        cs.indexData.push_back(static_cast<int>(mesh->indices[i]));
      }
      // The array refers to indexData and vertexData without copying them, and the shape refers to
      // the array. All three have to stay unchanged in the record while the shape is in use.
      cs.triangles = std::make_unique<btTriangleIndexVertexArray>(
          static_cast<int>(n / 3), cs.indexData.data(), static_cast<int>(3 * sizeof(int)),
          static_cast<int>(mesh->vertices.size()), cs.vertexData.data(), static_cast<int>(3 * sizeof(btScalar)));
      cs.shape = std::make_unique<btBvhTriangleMeshShape>(cs.triangles.get(), true);
    }
  } else if (auto* hf = dynamic_cast<const HeightFieldCollider*>(&c)) {
    int cells = hf->cells;
    if (cells < 1) {
      fail("cells " + std::to_string(cells) + " is less than 1; using 1");
      cells = 1;
    }
    // Heights sit on cell corners, so 4 cells need 5 by 5, or 25, values.
    size_t side = static_cast<size_t>(cells) + 1;
    cs.heightData.assign(side * side, 0.0f);
    if (!hf->heights.empty() && hf->heights.size() != side * side)
      fail(std::to_string(hf->heights.size()) + " heights for " + std::to_string(cells) +
           " cells; it needs (cells + 1)^2 = " + std::to_string(side * side) + ". Using a flat field");
    else if (!hf->heights.empty())
      cs.heightData = hf->heights;
    float lo = *std::min_element(cs.heightData.begin(), cs.heightData.end());
    float hi = *std::max_element(cs.heightData.begin(), cs.heightData.end());
    // Bullet keeps a pointer to heightData, so the vector must not be resized while this shape
    // lives. The 1 makes y the up axis.
    auto shape = std::make_unique<btHeightfieldTerrainShape>(static_cast<int>(side), static_cast<int>(side),
                                                             cs.heightData.data(), lo, hi, 1, false);
    // Bullet's grid points lie 1 apart before scaling, so the local scale is the cell width: size
    // 100 with 4 cells gives 25.
    float cell = std::max(hf->size, kMinSize) / static_cast<float>(cells);
    shape->setLocalScaling(btVector3(cell * s.x, s.y, cell * s.z));
    // Bullet centres the field on the middle of its height range; the object's y is height 0.
    cs.offset = btVector3(0, 0.5f * (lo + hi) * s.y, 0);
    cs.shape = std::move(shape);
  } else {
    return fail("not a collider kind the physics system knows");
  }
  return true;
}

// Needs a finished shape and a settled owner, since the owner decides between a kinematic and a
// static object.
void BulletPhysics::addOwnObject(ColliderState& cs) {
  auto o = std::make_unique<btCollisionObject>();
  o->setCollisionShape(cs.shape.get());
  btTransform f = colliderFrame(cs);
  o->setWorldTransform(f);
  o->setInterpolationWorldTransform(f);
  o->setFriction(cs.collider->friction);
  o->setRestitution(0);
  // A trigger still yields contact points for collectTouches(), but nothing is pushed by it.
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
  o->setUserPointer(&cs);
  world_->addCollisionObject(o.get(), btBroadphaseProxy::DefaultFilter, btBroadphaseProxy::AllFilter);
  cs.object = std::move(o);
  // The pose is current, so syncOwn() has nothing to do until the transform changes again.
  cs.seen = cs.collider->transform().version();
}

void BulletPhysics::removeOwnObject(ColliderState& cs) {
  if (!cs.object) return;
  world_->removeCollisionObject(cs.object.get());
  cs.object.reset();
}

void BulletPhysics::attach(ColliderState& cs) {
  // A failed shape is not tried again on each flush, which would repeat the log message;
  // shapeChanged() clears the mark.
  if (cs.failed) return;
  if (!cs.shape && !makeShape(cs)) {
    cs.failed = true;  // reported; the collider stays out of the world until its shape changes
    return;
  }
  // Set before the object exists in Bullet: rebuildBody() takes only placed colliders into the
  // compound.
  cs.placed = true;
  if (cs.owner && !cs.trigger())
    cs.owner->rebuild = true;  // becomes a child of the owner's compound
  else
    addOwnObject(cs);
}

void BulletPhysics::detach(ColliderState& cs) {
  removeOwnObject(cs);
  if (cs.child >= 0 && cs.owner) {
    // The slot is emptied, not erased, so the remaining parts keep the indices that Bullet's
    // contacts report until the rebuild. The shape is left alone here because the old compound
    // still uses it.
    cs.owner->parts[cs.child] = nullptr;
    cs.owner->rebuild = true;
  }
  cs.child = -1;
  cs.placed = false;
}

void BulletPhysics::removeBodyObject(BodyState& bs) {
  if (!bs.object) return;
  // While there is no Bullet body the velocity waits in the component, and rebuildBody() hands it
  // to the next one.
  if (!bs.kinematic) {
    bs.rigid->velocity_ = fromBt(bs.object->getLinearVelocity());
    bs.rigid->angularVelocity_ = fromBt(bs.object->getAngularVelocity());
  }
  world_->removeRigidBody(bs.object.get());
  bs.object.reset();
  // Only the child index goes. owner and placed stay, so the next rebuild takes the same colliders
  // in again.
  for (ColliderState* p : bs.parts)
    if (p) p->child = -1;
  bs.parts.clear();
  bs.compound.reset();
  bs.empty.reset();
  // The compound that pointed to these shapes is gone, so they can be freed now.
  bs.retired.clear();
}

void BulletPhysics::rebuildBody(BodyState& bs) {
  bs.rebuild = false;
  RigidBody& rb = *bs.rigid;
  if (bs.object) removeBodyObject(bs);
  // Parts keep their placed flag: removeBodyObject only forgot their child index.
  bs.kinematic = rb.kinematic_;
  btTransform frame = bodyFrame(rb);
  // Compound children are placed relative to the centre of mass, so each collider's world frame is
  // multiplied by the body frame's inverse.
  btTransform inverse = frame.inverse();
  bs.compound = std::make_unique<btCompoundShape>();
  float friction = 0;
  for (auto& cs : colliders_) {
    if (cs->owner != &bs || cs->trigger() || !cs->placed || !cs->shape) continue;
    cs->child = static_cast<int>(bs.parts.size());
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
  // Bullet expects mass 0 for a kinematic body. A dynamic body with mass -5 gets 0.001.
  float mass = bs.kinematic ? 0.0f : std::max(rb.mass, kMinMass);
  // Keeps the value the game set, not the raised one, so applySettings() does not see a change on
  // each step.
  bs.builtMass = rb.mass;
  btVector3 inertia(0, 0, 0);
  if (!bs.kinematic) {
    if (bs.parts.empty())
      inertia = btVector3(1, 1, 1) * (mass / 6.0f);  // a unit cube's
    else
      bs.compound->calculateLocalInertia(mass, inertia);
  }
  // No motion state is given, so poses are written to and read from the body itself.
  btRigidBody::btRigidBodyConstructionInfo info(mass, nullptr, shape, inertia);
  info.m_startWorldTransform = frame;
  // A Bullet body has one friction value for all its children, so the parts' values are averaged:
  // 0.2 and 0.6 give 0.4.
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
  // The saved velocity has been handed over or, for a kinematic body, dropped.
  rb.velocity_ = rb.angularVelocity_ = Vec3(0);
  // Has to follow addRigidBody(), which gives the body the world's gravity and would overwrite the
  // body's own setting.
  applySettings(bs);
  bs.depth = depthOf(rb.gameObject());
  // With the start pose recorded as written, writeBack() leaves the transform alone until Bullet
  // moves the body.
  bs.written = frame;
  bs.seen = rb.transform().version();
  resort_ = true;
}

void BulletPhysics::flush() {
  if (!dirty_) return;
  dirty_ = false;
  // The first pass settles owners and shapes and only marks bodies for rebuilding. The second
  // builds each marked body once, however many of its colliders changed.
  for (auto& cs : colliders_) {
    // Characters are kept out of compounds even when they sit under a body.
    BodyState* want = cs->character ? nullptr : ownerFor(*cs->collider);
    if (want == cs->owner && (cs->placed || cs->failed)) continue;
    BodyState* old = cs->child >= 0 ? cs->owner : nullptr;
    detach(*cs);
    // A mesh collider changes its shape (hull or triangles) when it starts or stops moving.
    if (dynamic_cast<MeshCollider*>(cs->collider) && (want == nullptr) != (cs->owner == nullptr)) {
      if (old && cs->shape) old->retired.push_back(std::move(cs->shape));
      cs->shape.reset();
    }
    // The owner is set between detach(), which needs the old one, and attach(), which needs the
    // new one.
    cs->owner = want;
    attach(*cs);
  }
  for (auto& bs : bodies_)
    if (bs->rebuild || !bs->object) rebuildBody(*bs);
  // The stable sort leaves bodies of equal depth in their earlier order, so runs stay repeatable.
  if (resort_) {
    // Parents write their pose before their children's bodies do.
    std::stable_sort(bodies_.begin(), bodies_.end(), [](const auto& a, const auto& b) { return a->depth < b->depth; });
    resort_ = false;
  }
}

// ---- Following transforms -----------------------------------------------------------------------

void BulletPhysics::syncOwn(ColliderState& cs) {
  if (!cs.object) return;
  const Transform& t = cs.collider->transform();
  // An unchanged version means an unchanged pose, which spares still colliders all further work.
  if (t.version() == cs.seen) return;
  cs.seen = t.version();
  // Size is baked into the shape, so a new scale needs a new shape. shapeChanged() also removes
  // cs.object, so the function has to return here.
  if (!sameScale(t.lossyScale(), cs.bakedScale)) {
    shapeChanged(*cs.collider);  // applies at the next flush
    return;
  }
  if (!cs.character && ownerFor(*cs.collider) != cs.owner) dirty_ = true;  // moved under another body
  btTransform f = colliderFrame(cs);
  // A pose with NaN or infinity would spoil the broadphase, so the object stays where it was.
  if (!isFinite(fromBt(f.getOrigin()))) return;
  cs.object->setWorldTransform(f);
  cs.object->setInterpolationWorldTransform(f);
  // The world refreshes the bounds of active objects only, so a static one has to be updated by
  // hand.
  world_->updateSingleAabb(cs.object.get());
}

void BulletPhysics::syncBody(BodyState& bs) {
  RigidBody& rb = *bs.rigid;
  const Transform& t = rb.transform();
  bool moved = t.version() != bs.seen;
  bool partsMoved = moved;
  // A child object can move relative to the body while the body itself stays put.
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
    // Taken as seen even if the pose was not finite, so the bad pose is not tried again on each
    // step.
    bs.seen = t.version();
  }
  if (partsMoved && !bs.parts.empty()) {
    btTransform inverse = bodyFrame(rb).inverse();
    for (size_t i = 0; i < bs.parts.size(); ++i) {
      ColliderState* p = bs.parts[i];
      if (!p) continue;
      const Transform& pt = p->collider->transform();
      p->seen = pt.version();
      // The old shape moves to the owner's retired list, so updating this child below still works
      // on a live shape until the next flush.
      if (!sameScale(pt.lossyScale(), p->bakedScale)) shapeChanged(*p->collider);
      if (ownerFor(*p->collider) != &bs) dirty_ = true;
      // The false puts off recomputing the compound's bounds, which is done once after the loop.
      bs.compound->updateChildTransform(static_cast<int>(i), inverse * colliderFrame(*p), false);
    }
    bs.compound->recalculateLocalAabb();
  }
  if (moved || partsMoved) world_->updateSingleAabb(bs.object.get());
  // Runs on each step, so plain fields such as mass, drag or the freeze flags take effect without
  // a notification.
  applySettings(bs);
}

void BulletPhysics::applySettings(BodyState& bs) {
  RigidBody& rb = *bs.rigid;
  btRigidBody& o = *bs.object;
  if (bs.kinematic) return;
  if (rb.mass != bs.builtMass) {
    float mass = std::max(rb.mass, kMinMass);
    btVector3 inertia = btVector3(1, 1, 1) * (mass / 6.0f);
    // The unit cube value above stays for a body without parts, as in rebuildBody().
    if (!bs.parts.empty()) bs.compound->calculateLocalInertia(mass, inertia);
    o.setMassProps(mass, inertia);
    o.updateInertiaTensor();
    bs.builtMass = rb.mass;
  }
  // A factor of 0 cancels forces and impulses along a frozen axis, and 1 lets them through.
  btVector3 linear(rb.freezePositionX ? 0 : 1, rb.freezePositionY ? 0 : 1, rb.freezePositionZ ? 0 : 1);
  btVector3 angular(rb.freezeRotationX ? 0 : 1, rb.freezeRotationY ? 0 : 1, rb.freezeRotationZ ? 0 : 1);
  o.setLinearFactor(linear);
  o.setAngularFactor(angular);
  // Bullet integrates a velocity the body already had along a frozen axis: drop it.
  o.setLinearVelocity(o.getLinearVelocity() * linear);
  o.setAngularVelocity(o.getAngularVelocity() * angular);
  // Bullet multiplies velocity by (1 - damping) to the power of dt, so this form gives a decay of
  // exp(-drag * dt). Drag 1 becomes a damping of about 0.632, and after half a second about 61% of
  // the speed is left, whatever the step length.
  o.setDamping(1.0f - std::exp(-std::max(rb.drag, 0.0f)), 1.0f - std::exp(-std::max(rb.angularDrag, 0.0f)));
  o.setGravity(rb.useGravity ? world_->getGravity() : btVector3(0, 0, 0));
}

void BulletPhysics::writeBack(BodyState& bs) {
  if (bs.kinematic) return;
  const btTransform& tr = bs.object->getWorldTransform();
  // A body that did not move leaves its transform alone, so the version does not rise for nothing.
  if (tr == bs.written) return;
  RigidBody& rb = *bs.rigid;
  Transform& t = rb.transform();
  Quat q = glm::normalize(fromBt(tr.getRotation()));
  // Reverses bodyFrame(): with the centre of mass at (0, 1, 0), no rotation and a Bullet origin at
  // y = 5, the object goes to y = 4.
  Vec3 p = fromBt(tr.getOrigin()) - q * (rb.centerOfMass * t.lossyScale());
  t.setPosition(p);
  t.setRotation(q);
  bs.written = tr;
  // Read after the two writes, or syncBody() would take them for a move made by the game.
  bs.seen = t.version();
  // The parts travelled with the body, so their new versions are no relative move. Triggers are
  // not in this list; syncOwn() moves them at the next step.
  for (ColliderState* part : bs.parts)
    if (part) part->seen = part->collider->transform().version();
}

// ---- Body access --------------------------------------------------------------------------------

btRigidBody* BulletPhysics::bulletBody(const RigidBody& b) {
  // Building first means a body added just now already has its Bullet object. The pointer holds
  // only until the body is rebuilt or removed.
  flush();
  auto it = bodyIndex_.find(&b);
  return it == bodyIndex_.end() ? nullptr : it->second->object.get();
}

const btRigidBody* BulletPhysics::builtDynamicBody(const RigidBody& b) const {
  auto it = bodyIndex_.find(&b);
  // Being const, this does not flush, so a body that is not built yet gives null, as does a
  // kinematic one.
  if (it == bodyIndex_.end() || it->second->kinematic) return nullptr;
  return it->second->object.get();
}

void BulletPhysics::moveBody(RigidBody& b, Vec3 position, Quat rotation) {
  b.transform().setPosition(position);
  b.transform().setRotation(rotation);
  auto it = bodyIndex_.find(&b);
  // Passes the pose to Bullet at once instead of at the next step. Without a built body nothing is
  // lost, since rebuildBody() reads the transform.
  if (it != bodyIndex_.end() && it->second->object) syncBody(*it->second);
}

// ---- The step -----------------------------------------------------------------------------------

void BulletPhysics::step(Scene&, float dt) {
  // No time passes, so there are no events either, and the pairs stay for the next real step.
  if (dt <= 0) return;
  flush();
  for (auto& cs : colliders_) syncOwn(*cs);
  for (auto& bs : bodies_) syncBody(*bs);
  flush();  // a scale change or a move under another body found while following transforms
  stepWheels(dt);
  // With 0 substeps Bullet advances once by exactly dt, without splitting or interpolating, so the
  // poses read next are the simulated ones.
  world_->stepSimulation(dt, 0);
  for (auto& bs : bodies_) writeBack(*bs);

  // Both maps are sorted by key, so one walk through them side by side finds every change. With
  // old pairs (1,2), (1,4) and new pairs (1,3), (1,4), the events are exit (1,2), enter (1,3),
  // stay (1,4).
  std::map<PairKey, Touch> now;
  collectTouches(now);
  std::vector<Event> events;
  events.reserve(now.size() + pairs_.size());
  auto old = pairs_.begin();
  for (auto& [key, touch] : now) {
    // An exit carries the last recorded touch, since there is no current one.
    for (; old != pairs_.end() && old->first < key; ++old) events.push_back({Event::Exit, old->second, old->first});
    bool stay = old != pairs_.end() && old->first == key;
    if (stay) ++old;
    events.push_back({stay ? Event::Stay : Event::Enter, touch, key});
  }
  for (; old != pairs_.end(); ++old) events.push_back({Event::Exit, old->second, old->first});
  // Done before any handler runs, so a collider removed by a handler is taken out of the new set
  // and leaves no pair for the next step.
  pairs_ = std::move(now);
  for (const Event& e : events) dispatch(e);
}

void BulletPhysics::collectTouches(std::map<PairKey, Touch>& touches) {
  // Keeps one touch per pair, the deepest of its contact points.
  auto record = [&](Collider* ca, Collider* cb, bool trigger, const btVector3& pa, const btVector3& pb,
                    const btVector3& normalOnB, float distance, Vec3 va, Vec3 vb) {
    ColliderState* sa = colliderIndex_.at(ca);
    ColliderState* sb = colliderIndex_.at(cb);
    Touch t;
    t.trigger = trigger;
    // Distance is negative in an overlap: -0.03 is a depth of 0.03, and a gap of 0.01 is a depth
    // of -0.01.
    t.depth = -distance;
    t.point = fromBt((pa + pb) * 0.5f);
    // The lower serial becomes side a, whatever order Bullet used, so a pair has one key. With
    // serials 7 and 3 the sides and velocities swap and the normal turns round.
    if (sa->serial < sb->serial) {
      t.a = ca, t.b = cb, t.normalOnB = fromBt(normalOnB), t.velocityA = va, t.velocityB = vb;
    } else {
      t.a = cb, t.b = ca, t.normalOnB = -fromBt(normalOnB), t.velocityA = vb, t.velocityB = va;
    }
    PairKey key{std::min(sa->serial, sb->serial), std::max(sa->serial, sb->serial)};
    auto it = touches.find(key);
    if (it == touches.end())
      touches.emplace(key, t);
    else if (t.depth > it->second.depth)
      it->second = t;
  };
  int n = dispatcher_->getNumManifolds();
  for (int i = 0; i < n; ++i) {
    const btPersistentManifold* m = dispatcher_->getManifoldByIndexInternal(i);
    Roles ra = rolesOf(m->getBody0()), rb = rolesOf(m->getBody1());
    bool trigger = ra.trigger() || rb.trigger();
    float limit = trigger ? 0.0f : kTouchDistance;  // a trigger needs a true overlap
    for (int k = 0; k < m->getNumContacts(); ++k) {
      const btManifoldPoint& pt = m->getContactPoint(k);
      if (!(pt.getDistance() < limit)) continue;
      Collider* ca = ra.colliderAt(pt.m_index0);
      Collider* cb = rb.colliderAt(pt.m_index1);
      // Null stands for a part detached from its compound.
      if (!ca || !cb || ca == cb) continue;
      record(ca, cb, trigger, pt.getPositionWorldOnA(), pt.getPositionWorldOnB(), pt.m_normalWorldOnB, pt.getDistance(),
             velocityAt(m->getBody0(), pt.getPositionWorldOnA()), velocityAt(m->getBody1(), pt.getPositionWorldOnB()));
    }
  }
  // Bullet drops a compound's contact as soon as the child's tight bounds part, even when the shapes
  // are still a hair apart (a vehicle pressed against a wall). A pair that touched in the last
  // step and has no contact now is asked again, with the touch distance.
  for (auto& [key, last] : pairs_) {
    // pairs_ still holds the last step's result here. Serials are checked because either collider
    // may have gone since.
    if (last.trigger || touches.count(key) || !alive(last.a, key.first) || !alive(last.b, key.second)) continue;
    const btCollisionObject* oa = objectOf(*colliderIndex_.at(last.a));
    const btCollisionObject* ob = objectOf(*colliderIndex_.at(last.b));
    if (!oa || !ob) continue;
    // Keeps the closest point between exactly these two colliders; a test of whole compounds also
    // reports their other children.
    struct Near : btCollisionWorld::ContactResultCallback {
      Near(Collider* a, Collider* b, const btCollisionObject* oa) : a_(a), b_(b), oa_(oa) {
        m_closestDistanceThreshold = kTouchDistance;
      }
      btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int, int i0,
                               const btCollisionObjectWrapper* w1, int, int i1) override {
        Collider* c0 = rolesOf(w0->getCollisionObject()).colliderAt(i0);
        Collider* c1 = rolesOf(w1->getCollisionObject()).colliderAt(i1);
        // Bullet may hand over the two objects in either order, so the side is recognised by its
        // object and remembered in swapped.
        bool straight = w0->getCollisionObject() == oa_;
        if (cp.getDistance() < kTouchDistance && (straight ? c0 == a_ && c1 == b_ : c0 == b_ && c1 == a_) &&
            (!found || cp.getDistance() < point.getDistance())) {
          found = true;
          point = cp;
          swapped = !straight;
        }
        return 0;
      }
      Collider *a_, *b_;
      const btCollisionObject* oa_;
      bool found = false, swapped = false;
      btManifoldPoint point;
    } near(last.a, last.b, oa);
    world_->contactPairTest(const_cast<btCollisionObject*>(oa), const_cast<btCollisionObject*>(ob), near);
    if (!near.found) continue;
    const btManifoldPoint& pt = near.point;
    // Brings points and normal back to the order of last.a and last.b.
    btVector3 onA = near.swapped ? pt.getPositionWorldOnB() : pt.getPositionWorldOnA();
    btVector3 onB = near.swapped ? pt.getPositionWorldOnA() : pt.getPositionWorldOnB();
    btVector3 normal = near.swapped ? -pt.m_normalWorldOnB : pt.m_normalWorldOnB;
    record(last.a, last.b, false, onA, onB, normal, pt.getDistance(), velocityAt(oa, onA), velocityAt(ob, onB));
  }
  // A character that walked into a body since the last step touches it, even if the body has been
  // pushed out of contact range since.
  for (const MoveTouch& mt : moveTouches_) {
    if (!alive(mt.character, mt.characterSerial) || !alive(mt.other, mt.otherSerial)) continue;
    // Distance 0 means depth 0: a real overlap already recorded stays, while a contact with a
    // small gap is replaced.
    record(mt.character, mt.other, false, mt.point, mt.point, mt.normal, 0, Vec3(0), Vec3(0));
  }
  moveTouches_.clear();
}

// ---- Events -------------------------------------------------------------------------------------

void BulletPhysics::dispatch(const Event& e) {
  // A handler may take a collider out of the world: the events of its pairs that have not begun
  // are dropped. One that has begun reaches both sides (a deactivated side's components are
  // skipped anyway).
  if (!alive(e.touch.a, e.key.first) || !alive(e.touch.b, e.key.second)) return;
  // Records may go during the first delivery; components and objects live to the end of the frame.
  BodyState* ownerA = colliderIndex_.at(e.touch.a)->owner;
  BodyState* ownerB = colliderIndex_.at(e.touch.b)->owner;
  // Taken for both sides before the first delivery, since a handler may erase the records they
  // come from.
  RigidBody* bodyA = ownerA ? ownerA->rigid : nullptr;
  RigidBody* bodyB = ownerB ? ownerB->rigid : nullptr;
  // The side with the lower serial hears of the event first.
  deliver(*e.touch.a, bodyA, *e.touch.b, bodyB, e, true);
  deliver(*e.touch.b, bodyB, *e.touch.a, bodyA, e, false);
}

void BulletPhysics::deliver(Collider& self, RigidBody* selfBody, Collider& other, RigidBody* otherBody, const Event& e,
                            bool sideA) {
  const Touch& t = e.touch;
  Collision col;
  // Trigger handlers receive just the other collider, so the collision data is left unfilled.
  if (!t.trigger) {
    col.collider = &other;
    col.gameObject = &other.gameObject();
    col.rigidbody = otherBody;
    col.point = t.point;
    // Bullet's normal points from B towards A, so after the flip each side gets one that points
    // towards itself.
    col.normal = sideA ? t.normalOnB : -t.normalOnB;
    // The other side's velocity as seen from this one: with self at 2 and the other at -3 along an
    // axis, it is -5.
    col.relativeVelocity = sideA ? t.velocityB - t.velocityA : t.velocityA - t.velocityB;
  }
  GameObject* own = &self.gameObject();
  GameObject* bodyObject = selfBody ? &selfBody->gameObject() : nullptr;
  // With the body on the collider's own object, the components would otherwise be called twice.
  if (bodyObject == own) bodyObject = nullptr;
  for (GameObject* target : {own, bodyObject}) {
    if (!target) continue;
    // A handler may add components: call the ones present when the event began.
    std::vector<Component*> list;
    list.reserve(target->components().size());
    for (auto& c : target->components()) list.push_back(c.get());
    for (Component* c : list) {
      // Asked just before each call, because an earlier handler in the list may have switched this
      // component off.
      if (!c->isActiveAndEnabled()) continue;
      if (t.trigger) {
        if (e.phase == Event::Enter) c->onTriggerEnter(other);
        if (e.phase == Event::Stay) c->onTriggerStay(other);
        if (e.phase == Event::Exit) c->onTriggerExit(other);
      } else {
        if (e.phase == Event::Enter) c->onCollisionEnter(col);
        if (e.phase == Event::Stay) c->onCollisionStay(col);
        if (e.phase == Event::Exit) c->onCollisionExit(col);
      }
    }
  }
}

}  // namespace furrow
