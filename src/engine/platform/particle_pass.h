// Particles (ParticleEmitter): the emitters of a frame add to their kind's pool, every pool moves
// on with the game's time (nothing at low quality), and each kind with live particles is one
// instanced draw of camera-facing soft dots, after the transparent meshes.
#pragma once

#include <string>
#include <unordered_map>
#include <vector>

#include "engine/platform/gl.h"
#include "engine/platform/particles.h"
#include "engine/platform/render_frame.h"

namespace furrow::platform {

class RenderContext;

class ParticlePass {
 public:
  ParticlePass();
  bool makeGl(std::string& error);
  // Lets go of the GL objects; the particles live on.
  void dropGl();
  void update(RenderContext& ctx, float dt);
  void draw(RenderContext& ctx, const View& v);

 private:
  // Where an emitter was last frame and the share of a particle it still owes.
  struct EmitterState {
    std::weak_ptr<char> alive;
    Vec3 last{0};
    float owed = 0;
  };
  // The instance layout of the batch, on the current storage of its buffer.
  void layout();
  void emit(RenderContext& ctx, ParticleEmitter& e, float dt,
            std::unordered_map<const ParticleEmitter*, EmitterState>& seen);
  void useProgram(const View& v);

  std::vector<ParticlePool> pools_;
  std::unordered_map<const ParticleEmitter*, EmitterState> emitters_;
  std::vector<ParticleInstance> scratch_;
  GlProgram program_;
  GLint viewProjAt_ = -1, rightAt_ = -1, upAt_ = -1, eyeAt_ = -1, fogColorAt_ = -1, fogAt_ = -1;
  GlVertexArray vao_;
  GrowingBuffer buffer_{GL_ARRAY_BUFFER};
};

}  // namespace furrow::platform
