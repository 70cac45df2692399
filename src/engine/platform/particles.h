// The particles of one kind: a fixed pool (nothing is allocated while they live), the oldest
// replaced when it is full, moved on the CPU each frame and drawn by the renderer as one instanced
// batch of camera-facing soft dots.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "engine/math.h"

namespace furrow::platform {

struct ParticleKind {
  const char* name;
  Color color;
  float size;     // metres across at birth
  float growth;   // metres more across per second
  float life;     // seconds
  float gravity;  // metres per second squared, down (negative rises)
  float drag;     // share of the speed lost per second
  Vec3 kick;      // the birth velocity in the emitter's space: x across, y up, z back (along -z)
  float scatter;  // random speed added in every direction
};

// The kinds the scenes may name: dust, clods, mist, chaff, knock.
const std::vector<ParticleKind>& particleKinds();
// The index of a kind by name; -1 if there is none.
int particleKind(std::string_view name);

// What the renderer sends for one particle.
struct ParticleInstance {
  Vec3 position;
  float size;
  Color color;
};

class ParticlePool {
 public:
  explicit ParticlePool(size_t capacity = 384);

  // A new particle at `at` (world) from an emitter whose axes are `right`, `up`, `forward`.
  void emit(const ParticleKind& kind, Vec3 at, Vec3 right, Vec3 up, Vec3 forward);
  // Ages and moves every particle; the dead ones are dropped.
  void update(const ParticleKind& kind, float dt);
  // The live particles as instances (faded out over the last third of their life).
  void instances(const ParticleKind& kind, std::vector<ParticleInstance>& out) const;
  size_t live() const { return live_; }
  size_t capacity() const { return particles_.size(); }

 private:
  struct Particle {
    Vec3 position{0}, velocity{0};
    float age = 0;
    bool alive = false;
  };
  float random();  // -1..1

  std::vector<Particle> particles_;
  size_t next_ = 0, live_ = 0;
  uint32_t seed_ = 12345;
};

}  // namespace furrow::platform
