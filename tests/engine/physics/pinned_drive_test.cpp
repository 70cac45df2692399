// The physics pinned: a fixed drive (the rig flat out, steering both ways, braking and reversing,
// into a crate and a wall, over a slope, beside a character walking into the crate) hashes the
// poses of every step to one value. The same build gives the same run bit for bit; a change that
// moves any body by a single bit shows here. When a physics change means to move them, check the
// drive still behaves (the other physics tests) and pin the new value.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>

#include "PhysicsWorld.h"

namespace furrow::test {
namespace {

// FNV-1a over the bits of floats.
struct Hash {
  uint64_t value = 1469598103934665603ull;
  void add(float f) {
    uint32_t bits;
    std::memcpy(&bits, &f, sizeof bits);
    for (int i = 0; i < 4; ++i) {
      value ^= (bits >> (8 * i)) & 0xff;
      value *= 1099511628211ull;
    }
  }
  void add(Vec3 v) { add(v.x), add(v.y), add(v.z); }
  void add(Quat q) { add(q.x), add(q.y), add(q.z), add(q.w); }
};

constexpr uint64_t kPinned = 0xc6160b95c9a12c5eull;

TEST(PhysicsPin, AFixedDriveHashesAsPinned) {
  PhysicsWorld w;
  w.load(scene(
      {ground(), vehicle(),
       R"({"name": "Crate", "position": [3, 0.5, 18], "components": [
                  {"type": "RigidBody", "mass": 60}, {"type": "BoxCollider"}]})",
       R"({"name": "Wall", "position": [-20, 1, 30], "components": [{"type": "BoxCollider", "size": [1, 2, 12]}]})",
       R"({"name": "Slope", "position": [12, -0.6, 40], "rotation": [0, 0, 8],
                  "components": [{"type": "BoxCollider", "size": [16, 1, 16]}]})",
       R"({"name": "Walker", "position": [6, 0, 16], "components": [{"type": "CharacterController"}]})"}));
  auto& walker = w.component<CharacterController>("Walker");
  struct Leg {
    int steps;
    float throttle, brake, steer;
  };
  const Leg drive[] = {{50, 0, 0, 0},      {150, 1, 0, 0.15f}, {100, 1, 0, -1},   {100, 1, 0, 1}, {60, 0, 1, 0},
                       {120, -1, 0, 0.5f}, {150, 1, 0, -0.4f}, {100, 0.5f, 0, 1}, {80, 0, 0, 0}};
  Hash h;
  for (const Leg& leg : drive) {
    w.drive(leg.throttle, leg.brake, leg.steer);
    for (int i = 0; i < leg.steps; ++i) {
      walker.move(Vec3(-0.03f, -0.2f, 0.02f));
      w.steps(1);
      for (const char* name : {"Tractor", "Crate", "Walker"}) {
        h.add(w.position(name));
        h.add(w.object(name).transform().rotation());
      }
      h.add(w.component<WheelCollider>("WheelFL").rpm());
    }
  }
  EXPECT_EQ(h.value, kPinned) << "the fixed drive now hashes to 0x" << std::hex << h.value;
}

}  // namespace
}  // namespace furrow::test
