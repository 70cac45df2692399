/*
 * Defines the particle kinds and runs a ring of slots in which particles are born, age and die. A
 * pool does not remember its kind, so the caller passes the same one to emit(), update() and
 * instances(). The slots never move: death only clears a flag, and live_ has to change with that
 * flag.
 */
#include "engine/platform/particles.h"

#include <algorithm>

namespace furrow::platform {

const std::vector<ParticleKind>& particleKinds() {
  static const std::vector<ParticleKind> kinds = {
      {"dust", Color{0.72f, 0.63f, 0.48f, 0.32f}, 0.45f, 0.9f, 1.6f, -0.25f, 1.2f, Vec3(0, 0.7f, 1.2f), 0.5f},
      {"clods", Color{0.33f, 0.22f, 0.13f, 1.0f}, 0.14f, 0.0f, 0.9f, 9.0f, 0.2f, Vec3(0, 2.6f, 1.6f), 0.9f},
      {"mist", Color{0.86f, 0.92f, 0.98f, 0.32f}, 0.35f, 0.6f, 0.9f, 0.8f, 1.5f, Vec3(0, -0.6f, 0.3f), 0.25f},
      {"chaff", Color{0.92f, 0.80f, 0.42f, 0.9f}, 0.09f, 0.0f, 1.8f, 1.2f, 0.8f, Vec3(0, 1.4f, 2.2f), 1.1f},
      {"knock", Color{0.62f, 0.55f, 0.44f, 0.55f}, 0.8f, 1.8f, 1.3f, -0.3f, 2.2f, Vec3(0, 1.6f, 0), 3.2f},
  };
  return kinds;
}

int particleKind(std::string_view name) {
  const auto& kinds = particleKinds();
  for (size_t i = 0; i < kinds.size(); ++i)
    if (name == kinds[i].name) return static_cast<int>(i);
  return -1;
}

// At least one slot, because emit() indexes the vector and takes a remainder by its size.
ParticlePool::ParticlePool(size_t capacity) : particles_(std::max<size_t>(capacity, 1)) {}

float ParticlePool::random() {
  seed_ = seed_ * 1664525u + 1013904223u;
  // The upper 24 bits divided by 2^23 give 0 to just under 2, so the result runs from -1 to just
  // under 1.
  return static_cast<float>(seed_ >> 8) / static_cast<float>(1u << 23) - 1.0f;
}

void ParticlePool::emit(const ParticleKind& kind, Vec3 at, Vec3 right, Vec3 up, Vec3 forward) {
  Particle& p = particles_[next_];
  next_ = (next_ + 1) % particles_.size();
  // A slot taken from a living particle is already counted.
  if (!p.alive) ++live_;
  p.alive = true;
  p.age = 0;
  p.position = at;
  p.velocity = right * kind.kick.x + up * kind.kick.y - forward * kind.kick.z +
               Vec3(random(), random(), random()) * kind.scatter;
}

void ParticlePool::update(const ParticleKind& kind, float dt) {
  // Clamped so that a long step stops a particle instead of reversing it: drag 1.2 keeps 0.88 of
  // the speed over 0.1 s, and 0 over a whole second.
  const float keep = std::max(0.0f, 1.0f - kind.drag * dt);
  for (Particle& p : particles_) {
    if (!p.alive) continue;
    p.age += dt;
    if (p.age >= kind.life) {
      p.alive = false;
      --live_;
      continue;
    }
    p.velocity = p.velocity * keep - Vec3(0, kind.gravity * dt, 0);
    p.position += p.velocity * dt;
    // The ground is taken to be at y = 0 whatever the scene holds there. A falling particle that
    // reaches it stops falling and keeps 40% of its sideways speed at each such step.
    if (p.position.y < 0.02f && p.velocity.y < 0) p.velocity = Vec3(p.velocity.x * 0.4f, 0, p.velocity.z * 0.4f);
  }
}

void ParticlePool::instances(const ParticleKind& kind, std::vector<ParticleInstance>& out) const {
  for (const Particle& p : particles_) {
    if (!p.alive) continue;
    float t = p.age / kind.life;
    Color c = kind.color;
    // Full strength until two thirds of the life, then linear to nothing: at t = 0.8 the factor is
    // 0.6.
    c.a *= std::clamp((1 - t) * 3, 0.0f, 1.0f);
    out.push_back(ParticleInstance{p.position, kind.size + kind.growth * p.age, c});
  }
}

}  // namespace furrow::platform
