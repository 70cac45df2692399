/*
 * Simulates particles on the CPU and draws them as instanced quads. In a frame update() runs
 * before draw(): it ages and moves the pools first and only then lets the emitters add to them, so
 * a new particle is first drawn at age 0, exactly where it was born. draw() turns one pool at a
 * time into scratch_, writes that to the start of the one shared buffer and draws it before the
 * next pool overwrites both. A kind's index in particleKinds() is also its index in pools_, so the
 * two must stay the same length.
 */
#include "engine/platform/particle_pass.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

#include "engine/platform/Shaders.h"
#include "engine/platform/render_context.h"

namespace furrow::platform {

ParticlePass::ParticlePass() : pools_(particleKinds().size()) {}

bool ParticlePass::makeGl(std::string& error) {
  // The names stand in the order of the locations 0, 1 and 2 that layout() sets up.
  program_ = buildProgram(shaders::kParticleVert, shaders::kParticleFrag, {"aCentre", "aSize", "aColor"}, error);
  if (!program_) return false;
  auto at = [&](const char* name) { return glGetUniformLocation(program_.get(), name); };
  viewProjAt_ = at("uViewProj");
  rightAt_ = at("uRight");
  upAt_ = at("uUp");
  eyeAt_ = at("uEye");
  fogColorAt_ = at("uFogColor");
  fogAt_ = at("uFog");
  vao_ = GlVertexArray::make();
  buffer_.reserve(sizeof(ParticleInstance) * 512);
  layout();
  return true;
}

void ParticlePass::dropGl() {
  program_.reset();
  vao_.reset();
  buffer_.drop();
}

void ParticlePass::layout() {
  glBindVertexArray(vao_.get());
  glBindBuffer(GL_ARRAY_BUFFER, buffer_.id());
  auto stride = static_cast<GLsizei>(sizeof(ParticleInstance));
  auto attribute = [&](GLuint location, GLint size, size_t offset) {
    glEnableVertexAttribArray(location);
    // The pointer is tied to the buffer bound at this moment, so a buffer with new storage needs
    // layout() again.
    glVertexAttribPointer(location, size, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offset));
    // A divisor of 1 steps the attribute once per instance, so all four corners of a quad read the
    // same particle.
    glVertexAttribDivisor(location, 1);
  };
  attribute(0, 3, offsetof(ParticleInstance, position));
  attribute(1, 1, offsetof(ParticleInstance, size));
  attribute(2, 4, offsetof(ParticleInstance, color));
  glBindVertexArray(0);
}

void ParticlePass::update(RenderContext& ctx, float dt) {
  const auto& kinds = particleKinds();
  if (ctx.quality == GraphicsQuality::Low) {
    // Clearing emitters_ makes this a one-time reset, and an emitter later starts from its current
    // place, owing nothing for the way it moved meanwhile.
    if (!emitters_.empty()) {
      emitters_.clear();
      pools_.assign(kinds.size(), ParticlePool());
    }
    return;
  }
  for (size_t k = 0; k < kinds.size(); ++k) pools_[k].update(kinds[k], dt);
  // Built anew each frame and swapped in, so an emitter that is no longer listed loses its state
  // and the map cannot grow with stale pointers.
  std::unordered_map<const ParticleEmitter*, EmitterState> seen;
  for (ParticleEmitter* e : ctx.scene.emitters) emit(ctx, *e, dt, seen);
  emitters_.swap(seen);
}

void ParticlePass::emit(RenderContext& ctx, ParticleEmitter& e, float dt,
                        std::unordered_map<const ParticleEmitter*, EmitterState>& seen) {
  const auto& kinds = particleKinds();
  int k = particleKind(e.kind);
  if (k < 0) {
    ctx.warnOnce("RENDER: " + e.gameObject().path() + ": no particle kind '" + e.kind +
                 "' (there are dust, clods, mist, chaff and knock); it emits nothing");
    return;
  }
  const Mat4& m = e.transform().localToWorld();
  Vec3 at(m[3]), right = glm::normalize(Vec3(m[0])), up = glm::normalize(Vec3(m[1])),
                 forward = glm::normalize(Vec3(m[2]));
  EmitterState state;
  // The address alone is not enough: a new emitter may lie where a destroyed one was. An expired
  // token shows that the entry belonged to the old one.
  if (auto it = emitters_.find(&e); it != emitters_.end() && !it->second.alive.expired())
    state = it->second;
  else
    state = EmitterState{e.aliveToken(), at, 0};
  float moved = glm::distance(at, state.last);
  if (moved > 5) moved = 0;  // placed somewhere else, not driven there
  // Fractions carry over: at 4 per metre, 0.3 m owes 1.2, which emits one particle and keeps 0.2
  // for the next frame.
  state.owed += moved * std::max(e.perMetre, 0.0f) + dt * std::max(e.perSecond, 0.0f);
  state.last = at;
  // The cap of 24 holds for the owed particles only; a burst comes on top of it.
  int n = std::min(static_cast<int>(state.owed), 24) + e.takeBurst();
  // Whole particles above the cap are dropped, not postponed: 30.5 owed emits 24 and keeps 0.5, so
  // a slow frame leaves no backlog.
  state.owed -= std::floor(state.owed);
  const auto kind = static_cast<size_t>(k);
  for (int i = 0; i < n; ++i) {
    // Centres n equal slots on the emitter: four particles sit at -0.375, -0.125, 0.125 and 0.375
    // of the spread, a single one at 0.
    float across = (static_cast<float>(i) + 0.5f) / static_cast<float>(n) - 0.5f;
    pools_[kind].emit(kinds[kind], at + right * (across * e.spread), right, up, forward);
  }
  seen[&e] = state;
}

void ParticlePass::useProgram(const View& v) {
  // The first two columns of the inverse view are the camera's right and up in world space, along
  // which the quads are spread to face it.
  Mat4 inverseView = glm::inverse(v.view);
  Vec3 right = glm::normalize(Vec3(inverseView[0])), up = glm::normalize(Vec3(inverseView[1]));
  glUseProgram(program_.get());
  glUniformMatrix4fv(viewProjAt_, 1, GL_FALSE, &v.viewProj[0][0]);
  glUniform3fv(rightAt_, 1, &right.x);
  glUniform3fv(upAt_, 1, &up.x);
  glUniform3fv(eyeAt_, 1, &v.eye.x);
  glUniform3f(fogColorAt_, v.horizon.r, v.horizon.g, v.horizon.b);
  glUniform2f(fogAt_, v.fogStart, v.fogEnd);
}

void ParticlePass::draw(RenderContext& ctx, const View& v) {
  if (ctx.quality == GraphicsQuality::Low) return;
  const auto& kinds = particleKinds();
  bool bound = false;
  for (size_t k = 0; k < kinds.size(); ++k) {
    scratch_.clear();
    pools_[k].instances(kinds[k], scratch_);
    if (scratch_.empty()) continue;
    // The program is set at the first pool with something to draw, so a frame without particles
    // leaves the GL state alone.
    if (!bound) useProgram(v);
    bound = true;
    size_t bytes = scratch_.size() * sizeof(ParticleInstance);
    glBindVertexArray(0);
    if (buffer_.reserve(bytes)) layout();  // new storage: point the layout at it
    buffer_.write(0, scratch_.data(), bytes);
    glBindVertexArray(vao_.get());
    glDrawArraysInstanced(GL_TRIANGLE_STRIP, 0, 4, static_cast<GLsizei>(scratch_.size()));
    ++ctx.stats.drawCalls;
    ++ctx.stats.particleBatches;
    ctx.stats.particles += scratch_.size();
  }
  if (bound) {
    glBindVertexArray(0);
    // This pass put its own program in use, so what ctx.lit remembers as current no longer holds.
    ctx.lit.forgetCurrent();
  }
}

}  // namespace furrow::platform
