/*
 * Keeps one shader program per combination of drawing options, built from shared sources with
 * different #defines the first time it is asked for. A picture starts with beginPicture, which
 * stores the camera, fog and shadow values; use then picks the program, makes it current and sends
 * it those values once for that picture. picture_ tells which programs are out of date, and
 * current_ spares repeated glUseProgram calls.
 */
#include "engine/platform/lit_programs.h"

#include <algorithm>

#include "engine/platform/Shaders.h"

namespace furrow::platform {

namespace {
// Mesh or marks, shadow map or not, texture mode (none, world, own), lit, painted marks or not.
constexpr size_t kVariants = size_t{2} * 2 * 3 * 2 * 2;
constexpr float kWorldTextureScale = 0.25f;  // one tile every 4 m
// Depth offset of the shadow test, in the map's depth units.
constexpr float kShadowBias = 0.0015f;

// Counts in mixed steps, so each combination has its own slot below kVariants (48). Marks,
// shadows, texture 2, lit and painted give ((1 * 2 + 1) * 3 + 2) * 2 + 1 = 23, then 23 * 2 + 1 =
// 47, the last slot. A new option must widen both this and kVariants.
size_t variantKey(bool marks, bool shadows, int texture, bool lit, bool painted) {
  return (((static_cast<size_t>(marks) * 2 + static_cast<size_t>(shadows)) * 3 + static_cast<size_t>(texture)) * 2 +
          static_cast<size_t>(lit)) *
             2 +
         static_cast<size_t>(painted);
}
}  // namespace

LitPrograms::LitPrograms(const Lighting& lighting, std::function<void(const std::string&)> warn)
    : lighting_(lighting), warn_(std::move(warn)), programs_(kVariants) {}

bool LitPrograms::prebuild(std::string& error) {
  // Building two variants now makes a shader failure show at start. The compiler's message goes to
  // warn_; `error` gets just the general line.
  if (!use(false, true, kWorld, true) || !use(true, false, kOwn, false)) {
    error = "RENDER: cannot build the shaders";
    return false;
  }
  glUseProgram(0);
  current_ = nullptr;
  return true;
}

void LitPrograms::drop() {
  // Emptying the slots also forgets failed builds, so use tries them again.
  for (auto& p : programs_) p.reset();
  current_ = nullptr;
}

void LitPrograms::beginPicture(const PictureUniforms& uniforms) {
  // A new number makes the programs' uniforms out of date without touching them. current_ is
  // cleared because other code may have bound its own program since.
  ++picture_;
  uniforms_ = uniforms;
  current_ = nullptr;
}

LitProgram* LitPrograms::use(bool marks, bool shadows, int texture, bool lit, bool painted) {
  texture = std::clamp(texture, 0, 2);
  if (marks && texture == kWorld) texture = kPlain;  // marks have their own texture coordinates
  // Options that mean nothing for marks are folded away before the key is made, so equal programs
  // are not built twice.
  painted = painted && !marks;
  std::unique_ptr<LitProgram>& slot = programs_[variantKey(marks, shadows, texture, lit, painted)];
  if (!slot) {
    slot = std::make_unique<LitProgram>();
    // After a failure the slot stays filled but without a program, so later calls return null at
    // once instead of compiling and warning every frame.
    if (!build(*slot, marks, shadows, texture, lit, painted)) return nullptr;
  }
  LitProgram& p = *slot;
  if (!p.program) return nullptr;
  if (current_ != &p) {
    glUseProgram(p.program.get());
    current_ = &p;
  }
  if (p.picture != picture_) setPictureUniforms(p);
  return &p;
}

bool LitPrograms::build(LitProgram& p, bool marks, bool shadows, int texture, bool lit, bool painted) {
  namespace sh = shaders;
  std::string defines = "#define SHADOWS " + std::to_string(shadows ? 1 : 0) + "\n#define TEXTURE " +
                        std::to_string(texture) + "\n#define LIT " + std::to_string(lit ? 1 : 0) +
                        "\n#define PAINTED " + std::to_string(painted ? 1 : 0) + "\n";
  auto withDefines = [&](const char* source) {
    std::string text(source);
    // GLSL wants #version before anything else, so the defines cannot simply go in front.
    return text.insert(text.find('\n') + 1, defines);  // after the #version line
  };
  std::string vs = withDefines(marks ? sh::kMarkVert : sh::kMeshVert),
              fs = withDefines(marks ? sh::kMarkFrag : sh::kMeshFrag);
  std::string error;
  p.program =
      marks ? buildProgram(vs.c_str(), fs.c_str(), {"aPosition", "", "", "aUv"}, error)
            : buildProgram(vs.c_str(), fs.c_str(),
                           {"aPosition", "aNormal", "aColor", "aUv", "aModel", "", "", "", "aNormalMatrix"}, error);
  if (!p.program) {
    warn_("RENDER: cannot build the " + std::string(marks ? "mark" : "mesh") + " shader with " + defines + error +
          "; what needs it is not drawn");
    return false;
  }
  // A uniform the variant does not use gets location -1, which glUniform calls ignore, so no
  // variant needs its own list.
  auto at = [&](const char* name) { return glGetUniformLocation(p.program.get(), name); };
  p.viewProj = at("uViewProj");
  p.tint = at("uTint");
  p.texScale = at("uTexScale");
  p.texOffset = at("uTexOffset");
  p.tex = at("uTex");
  p.towardSun = at("uTowardSun");
  p.sun = at("uSun");
  p.skyAmbient = at("uSkyAmbient");
  p.groundAmbient = at("uGroundAmbient");
  p.eye = at("uEye");
  p.fogColor = at("uFogColor");
  p.fog = at("uFog");
  p.shadowViewProj = at("uShadowViewProj");
  p.shadowMap = at("uShadowMap");
  p.shadowBias = at("uShadowBias");
  p.paintedFromWorld = at("uPaintedFromWorld");
  p.painted = at("uPainted");
  glUseProgram(p.program.get());
  // Samplers keep their unit for the program's life, so they are set once: 0 for the surface's
  // texture, 1 for the shadow map, 2 for painted marks.
  glUniform1i(p.tex, 0);
  glUniform1i(p.shadowMap, 1);
  glUniform1i(p.painted, 2);
  current_ = &p;
  return true;
}

// `p` must be the current program, since glUniform writes to that one; use sees to it. Lighting is
// read here, at a program's first use in a picture, not at beginPicture, so it should not change
// while a picture is drawn.
void LitPrograms::setPictureUniforms(LitProgram& p) {
  p.picture = picture_;
  const PictureUniforms& f = uniforms_;
  const Lighting& l = lighting_;
  glUniformMatrix4fv(p.viewProj, 1, GL_FALSE, &f.viewProj[0][0]);
  glUniformMatrix4fv(p.shadowViewProj, 1, GL_FALSE, &f.shadowViewProj[0][0]);
  glUniform1f(p.shadowBias, kShadowBias);
  glUniform3fv(p.towardSun, 1, &l.towardSun.x);
  glUniform3f(p.sun, l.sun.r, l.sun.g, l.sun.b);
  glUniform3f(p.skyAmbient, l.skyAmbient.r, l.skyAmbient.g, l.skyAmbient.b);
  glUniform3f(p.groundAmbient, l.groundAmbient.r, l.groundAmbient.g, l.groundAmbient.b);
  glUniform3fv(p.eye, 1, &f.eye.x);
  glUniform3f(p.fogColor, f.horizon.r, f.horizon.g, f.horizon.b);
  glUniform2f(p.fog, f.fog.x, f.fog.y);
  glUniform1f(p.texScale, kWorldTextureScale);
}

}  // namespace furrow::platform
