// Physics components. Bullet does the work behind them; no game code sees a Bullet type.
//
// Pair rules: a trigger pair needs at least one side with a rigid body (kinematic counts) or a
// character controller; both objects get enter once, stay every fixed step, exit once. Events also
// reach the object carrying the collider's rigid body when the collider sits on a child of it.
// Collision events come from contact between two non-trigger colliders where at least one side is
// a non-kinematic rigid body, or one side is a character controller and the other a dynamic body.
// Deactivating an object takes its colliders and bodies out of the world at once, without exit
// events. docs/physics.md has the whole contract.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/component.h"
#include "engine/math.h"
#include "engine/registry.h"
#include "engine/systems.h"

namespace furrow {

class RigidBody;

class Collider : public Component {
 public:
  bool isTrigger = false;
  Vec3 center{0, 0, 0};  // in the object's own space
  float friction = 0.6f;
  // The rigid body this collider moves with: on its object or the nearest parent; null if static.
  RigidBody* attachedRigidbody() const;
  void onEnable() override;
  void onDisable() override;
  void onDestroy() override;
  // Rebuild the shape after changing its size fields or isTrigger at run time.
  void shapeChanged();
};

class BoxCollider : public Collider {
 public:
  Vec3 size{1, 1, 1};
  static void describe(Type<BoxCollider>& t);
};
class SphereCollider : public Collider {
 public:
  float radius = 0.5f;
  static void describe(Type<SphereCollider>& t);
};
class CapsuleCollider : public Collider {
 public:
  float radius = 0.5f;
  float height = 2;   // end to end, caps included
  int direction = 1;  // 0 x, 1 y, 2 z
  static void describe(Type<CapsuleCollider>& t);
};
// A triangle mesh from a mesh asset. Under a rigid body it collides as the mesh's convex hull.
class MeshCollider : public Collider {
 public:
  std::string mesh;
  static void describe(Type<MeshCollider>& t);
};
// A grid of heights over the object's x-z plane, `cells` by `cells`, `size` metres wide and
// centred on the object (plus `center`); heights are metres along the object's y.
class HeightFieldCollider : public Collider {
 public:
  int cells = 2;
  float size = 100;
  std::vector<float> heights;  // (cells + 1)^2, row by row along z; empty means flat
  static void describe(Type<HeightFieldCollider>& t);
};

class RigidBody : public Component {
 public:
  float mass = 1;
  bool useGravity = true;
  float drag = 0;  // per second: without other forces the velocity decays as exp(-drag t)
  float angularDrag = 0.05f;
  Vec3 centerOfMass{0, 0, 0};  // in the object's own space
  // Frozen axes are world axes: a frozen body neither moves nor turns along them under physics.
  bool freezePositionX = false, freezePositionY = false, freezePositionZ = false;
  bool freezeRotationX = false, freezeRotationY = false, freezeRotationZ = false;
  static void describe(Type<RigidBody>& t);

  // A kinematic body follows its transform and is not moved by forces or contacts.
  bool isKinematic() const { return kinematic_; }
  void setKinematic(bool on);
  Vec3 velocity() const;
  void setVelocity(Vec3 v);
  Vec3 angularVelocity() const;  // radians per second
  void setAngularVelocity(Vec3 v);
  // A force in newtons, applied through the next physics step.
  void addForce(Vec3 force);
  // Places the body (and its object) at once.
  void moveTo(Vec3 position, Quat rotation);

  void onEnable() override;
  void onDisable() override;
  void onDestroy() override;

 private:
  friend class BulletPhysics;
  bool kinematic_ = false;  // the scene field "isKinematic"
  // Kept while the body is out of the world, handed over when it enters.
  Vec3 velocity_{0, 0, 0}, angularVelocity_{0, 0, 0};
};

struct Collision {
  Collider* collider = nullptr;      // the other collider
  GameObject* gameObject = nullptr;  // its object
  RigidBody* rigidbody = nullptr;    // its body, if any
  Vec3 point{0, 0, 0};               // a contact point, world space
  Vec3 normal{0, 1, 0};              // points from the other collider towards this one
  Vec3 relativeVelocity{0, 0, 0};    // of the other side relative to this one, at the point
};

struct WheelHit {
  Vec3 point{0, 0, 0};
  Vec3 normal{0, 1, 0};
  float forwardSlip = 0;   // m/s: wheel surface speed the tyre could not pass to the ground
  float sidewaysSlip = 0;  // slip speed across the wheel, m/s (positive: towards the wheel's right)
  Collider* collider = nullptr;
};

// What drives a wheel through the coming physics steps. The vehicle controller sets it every fixed
// step; it is no setting, and no scene sets it.
struct WheelDrive {
  float motorTorque = 0;  // N m, positive drives forward
  float brakeTorque = 0;  // N m
  float steerAngle = 0;   // degrees about the wheel's up axis, positive turns right
};

// A raycast wheel under the nearest parent rigid body. Local x is the wheel's right, y its up, z its
// forward axis; the object's position is the top of the suspension, and the wheel hangs
// `suspensionDistance` below it at full extension. Its fields are its settings (the scene's); what
// drives it now is `drive`, apart from them.
class WheelCollider : public Component {
 public:
  float radius = 0.4f;
  float suspensionDistance = 0.3f;
  float spring = 35000;  // N/m
  float damper = 4500;   // N/(m/s)
  // Height above the contact at which the tyre forces act; a value near the centre of mass rolls
  // the vehicle less in turns.
  float forceAppPointDistance = 0;
  float forwardFriction = 1;   // grip along the wheel, times the load
  float sidewaysFriction = 1;  // grip across the wheel, times the load
  static void describe(Type<WheelCollider>& t);

  WheelDrive drive;

  // The contact of the last physics step; false (and a zeroed hit) without contact.
  bool getGroundHit(WheelHit& hit) const;
  bool isGrounded() const { return grounded_; }
  float rpm() const { return rpm_; }
  // The wheel's pose for drawing: its centre after suspension, and its turn about its axle.
  Vec3 wheelPosition() const { return wheelPosition_; }
  float spinDegrees() const { return spin_; }

  void onEnable() override;
  void onDisable() override;
  void onDestroy() override;

 private:
  friend class BulletPhysics;
  bool grounded_ = false;
  WheelHit hit_;
  float rpm_ = 0, spin_ = 0;
  Vec3 wheelPosition_{0, 0, 0};
};

// An upright capsule that moves only when told to, colliding and sliding. It counts as a body for
// trigger pairs and pushes dynamic bodies; it is not pushed by them.
class CharacterController : public Collider {
 public:
  float radius = 0.4f;
  float height = 1.8f;    // end to end, caps included
  float slopeLimit = 45;  // degrees: steeper ground is a wall
  float stepOffset = 0.3f;
  static void describe(Type<CharacterController>& t);

  enum Flags { None = 0, Sides = 1, Above = 2, Below = 4 };
  // Moves by a displacement with collide-and-slide against non-trigger colliders; returns the
  // Flags of what the move touched.
  int move(Vec3 displacement);
  bool isGrounded() const { return grounded_; }
  int collisionFlags() const { return flags_; }
  // The displacement of the last move over the frame time.
  Vec3 velocity() const { return velocity_; }

 private:
  friend class BulletPhysics;
  friend class CharacterMove;
  bool grounded_ = false;
  int flags_ = None;
  Vec3 velocity_{0, 0, 0};
};

// Drives its wheel colliders from the vehicle input.
class VehicleController : public Component {
 public:
  // Empty lists are filled when the vehicle starts: all wheels are every wheel collider under the
  // vehicle, the steering ones those ahead of its centre, and every wheel drives.
  std::vector<Weak<WheelCollider>> wheels;       // all wheels
  std::vector<Weak<WheelCollider>> steerWheels;  // those that steer
  std::vector<Weak<WheelCollider>> driveWheels;  // those that the motor turns
  float maxMotorTorque = 500;                    // N m per driving wheel
  float maxBrakeTorque = 1500;                   // N m per wheel
  float maxSteerAngle = 30;                      // degrees at standstill; less at speed
  float topSpeed = 30;                           // km/h forward; reverse is half of it
  bool acceptInput = true;                       // off while the player walks: the vehicle holds its brakes
  // Seconds a vehicle may lie on its side or roof before it is set back on its wheels where it lies;
  // 0 leaves it lying.
  float uprightAfter = 3;
  static void describe(Type<VehicleController>& t);

  // Current speed in km/h, never negative.
  virtual float currentSpeed() const;
  // Whether it lies on its side or roof: its up axis more than kTippedDegrees from the vertical.
  bool isTipped() const;
  // Sets it on its wheels where it lies: upright, heading the way it pointed, its centre of mass
  // where it was (a little higher, so that no wheel starts in the ground), at rest.
  void setUpright();
  // The steering now, -1 (full left) .. 1, as eased from the input; times the lock it is the angle.
  float steering() const { return steering_; }
  static constexpr float kTippedDegrees = 50;

  void start() override;
  void fixedUpdate() override;

 private:
  RigidBody* body() const;
  float steering_ = 0;       // eased from the input: it reaches full lock in about 0.3 s, and comes back faster
  float tippedSeconds_ = 0;  // how long it has lain on its side or roof
};

// Makes the Bullet-backed physics system for an engine.
std::unique_ptr<class PhysicsSystem> makePhysics(class Engine& engine);

// Which body a collider on `object` moves with: the nearest RigidBody on the object or above it
// that `accept` takes (the components' own view: an enabled one; the physics system's: one in its
// world). The one place that answers it.
template <class Accept>
RigidBody* nearestBody(const GameObject& object, Accept accept) {
  for (const GameObject* o = &object; o; o = o->parent())
    for (auto& c : o->components())
      if (auto* rb = detail::componentAs<RigidBody>(c.get()); rb && accept(*rb)) return rb;
  return nullptr;
}
void registerPhysicsTypes();

}  // namespace furrow
