// The Bullet-backed physics system. Engine-internal: only src/engine/physics includes this header.
//
// Every registered collider and body has a record here. A rigid body is one btRigidBody whose
// compound shape holds the non-trigger colliders on its object and on children that have no body of
// their own; every other collider (static ones, triggers riding on a body, character controllers)
// is its own btCollisionObject. Records are rebuilt lazily: a change of structure (a collider or
// body added or removed, a kinematic switch, a shape change) marks the system dirty, and the next
// step or query brings Bullet up to date first.
#pragma once

#include <btBulletDynamicsCommon.h>

#include <cmath>
#include <cstdint>
#include <map>
#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/physics/physics.h"
#include "engine/systems.h"

namespace furrow {

class Engine;

inline btVector3 toBt(Vec3 v) { return {v.x, v.y, v.z}; }
inline Vec3 fromBt(const btVector3& v) { return {v.x(), v.y(), v.z()}; }
inline btQuaternion toBt(Quat q) { return {q.x, q.y, q.z, q.w}; }
inline Quat fromBt(const btQuaternion& q) { return Quat(q.w(), q.x(), q.y(), q.z()); }
inline bool isFinite(Vec3 v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

struct BodyState;
struct WheelContact;  // engine/physics/wheel_contact.h

// What the glue's files share.
namespace physics_glue {
inline constexpr int kColliderTag = 1;  // btCollisionObject user index: the pointer is a ColliderState
inline constexpr int kBodyTag = 2;      // ... a BodyState
// Contact points closer than this touch (matches Bullet's breaking threshold).
inline constexpr float kTouchDistance = 0.02f;
inline constexpr float kMinMass = 1e-3f;
inline constexpr float kMinSize = 1e-3f;
int depthOf(const GameObject& o);
bool sameScale(Vec3 a, Vec3 b);
}  // namespace physics_glue

struct ColliderState {
  Collider* collider = nullptr;
  Scene* scene = nullptr;
  uint64_t serial = 0;         // registration order: sorts pairs and events
  BodyState* owner = nullptr;  // the body it moves with; null for static ones and characters
  int child = -1;              // its index in the owner's compound, -1 when it is its own object
  std::unique_ptr<btCollisionShape> shape;
  std::vector<std::unique_ptr<btCollisionShape>> extraShapes;  // what `shape` is built on
  std::unique_ptr<btTriangleIndexVertexArray> triangles;
  std::vector<btScalar> vertexData;
  std::vector<int> indexData;
  std::vector<float> heightData;
  std::unique_ptr<btCollisionObject> object;  // its own Bullet object, when it is not a compound child
  btVector3 offset{0, 0, 0};                  // of the shape from the collider's frame (height fields)
  Vec3 bakedScale{1, 1, 1};                   // the object scale the shape was made for
  unsigned seen = ~0u;                        // transform version Bullet last followed
  bool character = false;
  bool heightField = false;  // the terrain's kind of shape
  bool placed = false;       // in the world: its own object, or a part of its owner's compound
  bool failed = false;       // its shape could not be made (reported once)
  bool trigger() const { return collider->isTrigger && !character; }
};

struct BodyState {
  RigidBody* rigid = nullptr;
  Scene* scene = nullptr;
  uint64_t serial = 0;
  int depth = 0;  // of its object in the hierarchy: parents write their pose first
  std::unique_ptr<btCompoundShape> compound;
  std::unique_ptr<btCollisionShape> empty;  // the shape of a body without colliders
  std::unique_ptr<btRigidBody> object;
  std::vector<ColliderState*> parts;                       // by child index of the compound; null once removed
  std::vector<std::unique_ptr<btCollisionShape>> retired;  // removed parts' shapes, until the rebuild
  bool rebuild = true;
  bool kinematic = false;  // as built
  float builtMass = 0;
  unsigned seen = ~0u;
  btTransform written;  // the pose last written back to the object
  bool dynamic() const { return !kinematic; }
};

class BulletPhysics : public PhysicsSystem {
 public:
  explicit BulletPhysics(Engine& engine);
  ~BulletPhysics() override;

  void step(Scene& scene, float dt) override;
  void clear(Scene& scene) override;

  // Registration, from the components' enable and disable hooks.
  void add(Collider& c);
  void remove(Collider& c);
  void add(RigidBody& b);
  void remove(RigidBody& b);
  void add(WheelCollider& w);
  void remove(WheelCollider& w);
  void markDirty() { dirty_ = true; }
  void shapeChanged(Collider& c);
  void kinematicChanged(RigidBody& b);

  // The body's Bullet object, brought up to date first (writers use it).
  btRigidBody* bulletBody(const RigidBody& b);
  // The dynamic Bullet object as last built, without bringing anything up to date: readers use it,
  // so that reading a velocity changes nothing. Null when the body is not built or built kinematic
  // (its kept velocity is then what the next build hands over).
  const btRigidBody* builtDynamicBody(const RigidBody& b) const;
  void moveBody(RigidBody& b, Vec3 position, Quat rotation);
  int moveCharacter(CharacterController& c, Vec3 displacement);

  // What a Bullet object stands for.
  struct Roles {
    ColliderState* collider = nullptr;  // when the object is one collider
    BodyState* body = nullptr;          // when the object is a body's compound
    BodyState* owner() const { return body ? body : (collider ? collider->owner : nullptr); }
    bool trigger() const { return collider && collider->trigger(); }
    bool mover() const { return body || (collider && (collider->owner || collider->character)); }
    bool dynamic() const { return body && body->dynamic() && !body->parts.empty(); }
    // The static ground: a height field that moves with no body.
    bool terrain() const { return collider && collider->heightField && !collider->owner && !collider->character; }
    // The collider at a compound child index (or the object's own collider).
    Collider* colliderAt(int index) const;
  };
  static Roles rolesOf(const btCollisionObject* o);
  // Whether two Bullet objects can ever produce an event or a contact response.
  static bool wantPair(const Roles& a, const Roles& b);

 private:
  friend class CharacterMove;  // one character move, by its stages (character.cpp)
  struct Touch {               // one collider pair touching in this step
    bool trigger = false;
    Collider* a = nullptr;  // the one registered first
    Collider* b = nullptr;
    Vec3 point{0, 0, 0}, normalOnB{0, 1, 0};
    float depth = 0;
    Vec3 velocityA{0, 0, 0}, velocityB{0, 0, 0};  // at the point
  };
  using PairKey = std::pair<uint64_t, uint64_t>;
  struct Event {
    enum Phase { Enter, Stay, Exit } phase;
    Touch touch;
    PairKey key;  // the serials of touch.a and touch.b
  };
  // A dynamic body a character walked into since the last step.
  struct MoveTouch {
    Collider* character;
    uint64_t characterSerial;
    Collider* other;
    uint64_t otherSerial;
    btVector3 point, normal;  // the normal points from the body towards the character
  };

  void makeWorld();
  void flush();
  void attach(ColliderState& cs);
  void detach(ColliderState& cs);
  void rebuildBody(BodyState& bs);
  void removeBodyObject(BodyState& bs);
  void syncOwn(ColliderState& cs);
  void syncBody(BodyState& bs);
  void applySettings(BodyState& bs);
  void writeBack(BodyState& bs);
  void stepWheels(float dt);
  WheelContact castWheel(WheelCollider& w, const std::vector<btCollisionObject*>& under) const;
  static void reportWheel(WheelContact& c, btRigidBody* body, float dt);
  void collectTouches(std::map<PairKey, Touch>& touches);
  void dispatch(const Event& e);
  void deliver(Collider& self, RigidBody* selfBody, Collider& other, RigidBody* otherBody, const Event& e, bool sideA);
  bool alive(const Collider* c, uint64_t serial) const;
  const btCollisionObject* objectOf(const ColliderState& cs) const;
  void forgetPairs(uint64_t serial);
  // The registered body a collider (or an object's collider) moves with: see nearestBody.
  BodyState* ownerOf(const GameObject& object) const;
  BodyState* ownerFor(const Collider& c) const { return ownerOf(c.gameObject()); }
  btTransform colliderFrame(const ColliderState& cs) const;
  btTransform bodyFrame(const RigidBody& b) const;
  // Makes cs.shape for the collider's kind (shapes.cpp); false, reported, when it cannot.
  bool makeShape(ColliderState& cs);
  void addOwnObject(ColliderState& cs);
  void removeOwnObject(ColliderState& cs);
  void recoverCharacter(ColliderState& cs, btVector3& pos);

  Engine& engine_;
  std::unique_ptr<btDefaultCollisionConfiguration> config_;
  std::unique_ptr<btCollisionDispatcher> dispatcher_;
  std::unique_ptr<btBroadphaseInterface> broadphase_;
  std::unique_ptr<btOverlapFilterCallback> filter_;
  std::unique_ptr<btSequentialImpulseConstraintSolver> solver_;
  std::unique_ptr<btDiscreteDynamicsWorld> world_;

  // Registration order; lookups by component go through the maps.
  std::vector<std::unique_ptr<ColliderState>> colliders_;
  std::vector<std::unique_ptr<BodyState>> bodies_;
  std::vector<std::pair<WheelCollider*, Scene*>> wheels_;
  // The wheels of a step by body (their places in wheels_) and their contacts, kept from step to
  // step so that a step allocates nothing once the wheels are known; and what can be under one
  // body's wheels.
  struct WheelGroup {
    BodyState* owner = nullptr;
    std::vector<size_t> wheels;
    std::vector<WheelContact> contacts;
  };
  std::vector<WheelGroup> wheelGroups_;
  std::vector<btCollisionObject*> groundUnder_;
  std::vector<MoveTouch> moveTouches_;
  std::unordered_map<const Collider*, ColliderState*> colliderIndex_;
  std::unordered_map<const RigidBody*, BodyState*> bodyIndex_;
  uint64_t nextSerial_ = 1;
  bool dirty_ = false;
  bool resort_ = false;  // bodies_ needs sorting by depth

  std::map<PairKey, Touch> pairs_;  // pairs touching after the last step
};

// The physics system of a component's engine, or null when the engine has none or another kind.
BulletPhysics* physicsOf(const Component& c);

}  // namespace furrow
