// The lit programs: the mesh and the mark shaders built in variants (shadow map or not, texture
// mode, lit or not, painted marks or not) when a draw first needs one, rather than branching on
// uniforms: on a software driver both sides of a branch cost, so low quality pays for neither.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/platform/gl.h"
#include "engine/platform/render_frame.h"

namespace furrow::platform {

// A variant of the mesh or the mark program and its uniforms (-1 where a variant has none).
struct LitProgram {
  GlProgram program;
  GLint viewProj, tint, texScale, texOffset, tex, towardSun, sun, skyAmbient, groundAmbient, eye, fogColor, fog,
      shadowViewProj, shadowMap, shadowBias, paintedFromWorld, painted;
  unsigned picture = 0;  // the picture whose uniforms it has (0: none)
};

// What every lit program of a picture reads, set on a program when it is first used in it.
struct PictureUniforms {
  Mat4 viewProj{1};
  Vec3 eye{0};
  Color horizon;
  Vec2 fog{0, 1};
  bool mapped = false;  // the sun's shadow map is bound and may be read
  Mat4 shadowViewProj{1};
};

class LitPrograms {
 public:
  // Texture modes: none, the world's detail textures, the mesh's own coordinates (or a mark's).
  enum Texture { kPlain = 0, kWorld = 1, kOwn = 2 };

  LitPrograms(const Lighting& lighting, std::function<void(const std::string&)> warn);

  // Builds the fullest variants, so that a shader the driver rejects is reported at start.
  bool prebuild(std::string& error);
  // Lets go of every program (they are built again as draws ask for them).
  void drop();
  // The mesh or mark program for what a draw uses, made when first asked for, in use and with this
  // picture's uniforms set. Null (with a warning) if the driver cannot build it.
  LitProgram* use(bool marks, bool shadows, int texture, bool lit, bool painted = false);
  // A new picture: its uniforms, set on each program as it is first used in it.
  void beginPicture(const PictureUniforms& uniforms);
  const PictureUniforms& uniforms() const { return uniforms_; }
  // Another program was put in use (the sky, the interface, painting): the next use() binds again.
  void forgetCurrent() { current_ = nullptr; }

 private:
  bool build(LitProgram& p, bool marks, bool shadows, int texture, bool lit, bool painted);
  void setPictureUniforms(LitProgram& p);

  const Lighting& lighting_;
  std::function<void(const std::string&)> warn_;
  std::vector<std::unique_ptr<LitProgram>> programs_;  // by variant, made when first used
  LitProgram* current_ = nullptr;                      // the one in use, if any
  unsigned picture_ = 0;                               // counts pictures
  PictureUniforms uniforms_;
};

}  // namespace furrow::platform
