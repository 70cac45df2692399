// What the passes of the renderer share: the frame's settings, figures and drawables, and the GL
// objects more than one pass draws with (meshes, static scenery, generated textures, the lit
// programs, a quad index list). Each pass owns the rest of its GL objects itself.
#pragma once

#include <map>
#include <string>
#include <unordered_set>

#include "engine/platform/gl.h"
#include "engine/platform/lit_programs.h"
#include "engine/platform/mesh_store.h"
#include "engine/platform/render_frame.h"
#include "engine/platform/static_scenery.h"

namespace furrow {
class Engine;
class Log;
}  // namespace furrow

namespace furrow::platform {

struct MarkCanvas;

class RenderContext {
 public:
  explicit RenderContext(Engine& engine);

  // Makes the shared GL objects that are made up front (needs the GL context current); false with
  // the reason in `error`. The rest are made as draws first need them.
  bool makeGl(std::string& error);
  // Lets go of every shared GL object (see GlNames for a lost context).
  void dropGl();

  Engine& engine() { return engine_; }
  const Assets& assets() const;
  Log& log();
  void warnOnce(const std::string& text);

  GraphicsQuality quality = GraphicsQuality::Medium;
  Lighting lighting;
  RenderStats stats;
  FrameScene scene;
  MeshStore meshes;
  StaticScenery scenery;
  LitPrograms lit;

  // The material named `name`; grey (with a warning once) if there is none.
  const Material& materialFor(const std::string& name);
  // The generated texture named `name`; 0 for none or an unknown name (with a warning once).
  GLuint textureFor(const std::string& name);
  GLuint white() const { return white_.get(); }
  GLuint blob() const { return blob_.get(); }
  // An index list of at least `quads` quads of four vertices each, two triangles a quad.
  void ensureQuadIndices(size_t quads);
  GLuint quadIndices() const { return quadIndices_.id(); }

  // The lit program for a material, in use with its tint and texture bound. `marks`: the mark
  // program; `ownUv`: the mesh has its own texture coordinates, which its texture follows (offset by
  // `uvOffset`) at every quality; `painted`: the marks painted into the mesh, which its colour is
  // multiplied by.
  LitProgram* useMaterial(const Material& m, bool marks, bool ownUv = false, Vec2 uvOffset = Vec2(0),
                          const MarkCanvas* painted = nullptr);
  // Draws `count` instances of a mesh from `instances`, starting at instance `first`.
  void drawInstances(const MeshGpu& mesh, const GrowingBuffer& instances, size_t first, size_t count);

 private:
  Engine& engine_;
  std::unordered_set<std::string> warned_;
  Material defaultMaterial_;
  std::map<std::string, GlTexture> textures_;  // generated, by name; empty for unknown names
  GlTexture white_, blob_;
  GrowingBuffer quadIndices_{GL_ELEMENT_ARRAY_BUFFER};
  size_t quadIndexCount_ = 0;
};

}  // namespace furrow::platform
