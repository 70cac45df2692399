// The OpenGL ES 3.0 renderer. Each frame, in this order: the sun's shadow map (medium and high
// quality), the opaque meshes (the moving ones near to far, one instanced draw per mesh and
// material, then static scenery merged into batches per material and stretch of the world, each
// culled to the view), the sky where nothing was drawn, the blob shadows (low quality), the wheel
// marks (one batch per material), the transparent meshes from far to near, the edge pass (high
// quality), then the UI canvases and any overlay on top. Its shaders are in shaders/*.glsl; every
// GL object it makes is held by a handle (gl.h) that deletes it.
//
// World axes are x right, y up, z forward (left-handed); the view matrix turns them into GL's
// right-handed eye space once, by flipping z. Faces are drawn from both sides, so a mesh's winding
// does not matter.
#pragma once

#include <array>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "engine/platform/font.h"
#include "engine/platform/gl.h"
#include "engine/platform/mark_trails.h"
#include "engine/platform/particles.h"
#include "engine/platform/ui_painter.h"
#include "engine/render_components.h"
#include "engine/settings.h"
#include "engine/systems.h"

namespace furrow {
class Engine;
}

namespace furrow::platform {

struct RenderStats {
  int drawCalls = 0;
  int staticBatches = 0;  // drawn
  int staticCulled = 0;   // static batches out of view
  int meshesDrawn = 0;    // moving objects, opaque and transparent
  int meshesCulled = 0;
  int markBatches = 0;
  size_t marks = 0;
  size_t marksWritten = 0;     // marks first seen this frame (only those, and a trail's last quad, are sent)
  size_t markQuads = 0;        // quads the marks are drawn as (a straight row of marks is one)
  size_t markCoarseQuads = 0;  // the coarsest set of those quads, for far away
  int markQuadsDrawn = 0;      // of those (or of the coarse ones, far away) in view and short of full fog
  size_t marksPainted = 0;     // marks painted into what they lie on this frame (not drawn one by one)
  int markCanvases = 0;        // meshes that take marks
  int shadows = 0;             // blob shadows drawn
  int shadowCasters = 0;       // moving meshes drawn into the shadow map (the static ones are one batch)
  int particleBatches = 0;
  size_t particles = 0;
};

// The light and air of the world.
struct Lighting {
  Vec3 towardSun = glm::normalize(Vec3(0.35f, 0.85f, -0.4f));
  Color sun{1.0f, 0.95f, 0.85f, 1};
  Color skyAmbient{0.50f, 0.56f, 0.66f, 1};
  Color groundAmbient{0.30f, 0.27f, 0.22f, 1};
  Color zenith{0.22f, 0.42f, 0.80f, 1};
  float fogStart = 90;
  float fogEnd = 480;  // also never beyond the camera's far plane
  // The shadow map covers the view out to this distance from the camera; beyond it there is no
  // shadow (the fog is thickening there).
  float shadowDistance = 70;
};

// The size of the sun's shadow map at a quality (0: blob shadows instead).
int shadowMapSize(GraphicsQuality q);

class GlRenderer final : public RenderSystem {
 public:
  explicit GlRenderer(Engine& engine);
  ~GlRenderer() override;

  // Needs the GL context current; false with the reason in `error`.
  bool init(std::string& error);

  void render(Scene& scene) override;
  bool capture(int superSize, std::string& png) override;

  // Draws into the default framebuffer of this size in pixels (the window's drawable size).
  void setViewport(Vec2 pixels) { viewport_ = pixels; }
  Vec2 viewport() const { return viewport_; }
  void setQuality(GraphicsQuality q) { quality_ = q; }
  Lighting& lighting() { return lighting_; }
  // Painted over the UI every frame (ad placeholders); gets the screen size in pixels.
  void setOverlay(std::function<void(UiPainter&, Vec2)> overlay) { overlay_ = std::move(overlay); }
  const RenderStats& stats() const { return stats_; }
  bool fontLoaded() const { return font_.loaded(); }

 private:
  struct MeshGpu {
    const Mesh* source = nullptr;
    GlVertexArray vao;
    GlBuffer vbo, ibo;
    GlBuffer uvbo;  // the mesh's own texture coordinates, if it has them
    GLsizei indices = 0;
    uint64_t revision = 0;   // of the mesh as uploaded
    size_t vertexCount = 0;  // in the vertex buffer
  };
  struct StaticEntry {
    const MeshRenderer* renderer;
    std::weak_ptr<char> alive;
    unsigned version;
    const Mesh* mesh;
    const Material* material;
  };
  struct StaticBatch {
    std::string material;
    Vec3 centre{0};  // of the sphere around it
    float radius = 0;
    GlVertexArray vao;
    GlBuffer vbo, ibo;
    GLsizei indices = 0;
    // The same stretch made of its meshes' coarse versions (none: no indices), drawn instead once
    // the whole sphere lies at least `coarseBeyond` from the eye.
    GlVertexArray coarseVao;
    GlBuffer coarseVbo, coarseIbo;
    GLsizei coarseIndices = 0;
    float coarseBeyond = 0;
  };
  // A trail's sets of quads (fine, then coarser for further away) on the GPU.
  struct TrailGpu {
    struct Set {
      GlVertexArray vao;
      std::unique_ptr<GrowingBuffer> vbo;
    };
    std::array<Set, MarkTrails::kSets> sets;
  };
  struct View;
  struct Uniforms;
  struct LitProgram;
  // One instance of a moving mesh: its model matrix and the matrix for its normals.
  struct Instance {
    Mat4 model;
    glm::mat3 normal;
  };
  // What every lit program of a frame's picture reads, set on a program when it is first used in it.
  struct FrameUniforms {
    Mat4 viewProj{1};
    Vec3 eye{0};
    Color horizon;
    Vec2 fog{0, 1};
    bool mapped = false;
  };
  // A moving mesh that takes the wheel marks lying wholly over it (MeshRenderer::takesMarks): they
  // are painted into a picture of its top as they come, which its own draw multiplies its colour
  // by, so that a worked field's trail costs the field one texture read a pixel however many
  // layers of marks it has (drawn one by one over it, each layer costs nearly what the ground does).
  struct MarkCanvas {
    const MeshRenderer* renderer = nullptr;
    std::weak_ptr<char> alive;
    unsigned version = 0;  // of its transform, when the picture was laid out
    std::string mesh;
    Mat4 fromWorld{1};          // the world to the picture: x and y from 0 to 1 across the mesh's bounds
    float bottom = 0, top = 0;  // the heights marks on it may lie at
    GlTexture picture;
    GlFramebuffer framebuffer;
    GLsizei width = 0, height = 0;
  };
  struct DrawItem {
    const MeshRenderer* renderer;
    const MeshGpu* mesh;
    const Material* material;
    float distance;
    bool seeThrough = false;              // an opaque mesh between the camera and its focus
    const MarkCanvas* painted = nullptr;  // the marks painted into it, if it takes marks
  };

  void collect(Scene& scene);
  // The canvases of this frame's moving meshes that take marks: made, or all made again (and the
  // trails with them) when one comes, goes, moves or changes its mesh.
  void updateMarkCanvases();
  // The canvas a mark lies wholly over, if any.
  const MarkCanvas* canvasUnder(const MarkQuad& q) const;
  // Paints the marks the trails handed over since the last frame into their canvases.
  void paintMarks();
  void draw(Vec2 size, GLuint framebuffer);
  void drawSky(const View& v);
  void drawMeshes(const View& v, bool transparent);
  void drawMarks(const View& v);
  void drawShadows(const View& v);
  // The sun's shadow map for this view: fitted around the near part of the view, drawn from the
  // static casters' batch and the moving opaque meshes. False at low quality or if the map cannot
  // be made.
  bool drawShadowMap(const View& v);
  bool ensureShadowMap(int size);
  void rebuildShadowCasters();
  // The camera to look through: the active camera marked `main`, else the first active one.
  Camera* viewCamera() const;
  // Particles: the emitters of this frame add to their kind's pool, every pool moves on by `dt`
  // (nothing at low quality); each kind with live particles is then one instanced draw.
  void updateParticles(float dt);
  void drawParticles(const View& v);
  void particleLayout();
  void drawUi(Vec2 size);
  // High quality smooths the stair steps of geometry edges with a pass over the world's picture,
  // drawn first into a picture of its own; on a software driver that costs a small part of what
  // multisampling does. Not when `framebuffer` is multisampled already. False if the picture cannot
  // be made (the world is then drawn straight into `framebuffer`).
  bool smoothEdges(Vec2 size, GLuint framebuffer);
  void drawEdgePass(Vec2 size, GLuint framebuffer);
  void rebuildStatic();
  bool staticChanged() const;
  const MeshGpu* meshFor(const std::string& name);
  // The mesh to draw for `mesh` seen from `distance` metres: down its chain of coarse versions as
  // far as the distance allows (a negative distance: the coarsest, as for the shadow map).
  const MeshGpu* detailFor(const MeshGpu* mesh, float distance);
  const Material& materialFor(const std::string& name);
  GLuint textureFor(const std::string& name);
  GLuint imageTexture(const UiPainter::Texture& image);
  // `ownUv`: the mesh has its own texture coordinates, which its texture follows (offset by
  // `uvOffset`) at every quality.
  // `painted`: the marks painted into the mesh, which its colour is multiplied by.
  LitProgram* useMaterial(const Material& m, bool marks, bool ownUv = false, Vec2 uvOffset = Vec2(0),
                          const MarkCanvas* painted = nullptr);
  // The mesh or mark program for what a draw uses, made when first asked for, in use and with this
  // picture's uniforms set. Null (with a warning) if the driver cannot build it.
  LitProgram* useLit(bool marks, bool shadows, int texture, bool lit, bool painted = false);
  // Draws `count` instances of a mesh from `instances`, starting at instance `first`.
  void drawInstances(const MeshGpu& mesh, const GrowingBuffer& instances, size_t first, size_t count);
  void ensureQuadIndices(size_t quads);
  void warnOnce(const std::string& text);

  Engine& engine_;
  std::unique_ptr<Uniforms> loc_;  // uniform locations of the three programs
  Vec2 viewport_{1280, 720};
  GraphicsQuality quality_ = GraphicsQuality::Medium;
  Lighting lighting_;
  std::function<void(UiPainter&, Vec2)> overlay_;
  RenderStats stats_;
  bool ready_ = false;

  // This frame's walk over the scene.
  std::vector<MeshRenderer*> moving_, static_;
  std::vector<Camera*> cameras_;
  std::vector<Canvas*> canvases_;
  std::vector<ParticleEmitter*> emitters_;
  MarkTrails trails_;
  std::vector<MarkCanvas> markCanvases_;
  uint64_t trailRebuilds_ = 0;  // the trails' rebuilds() when the canvases were last painted whole
  unsigned paintWait_ = 0;      // frames the marks to paint have waited
  GrowingBuffer paintBuffer_{GL_ARRAY_BUFFER};
  GlVertexArray paintVao_;
  std::vector<const MeshRenderer*> takersScratch_;
  std::vector<MarkVertex> paintScratch_;
  std::vector<std::pair<const MarkCanvas*, const MarkQuad*>> paintWork_;

  std::vector<StaticEntry> staticEntries_;
  std::vector<StaticBatch> staticBatches_;
  std::map<std::string, MeshGpu> meshes_;
  std::map<std::string, GlTexture> textures_;  // generated, by name; empty for unknown names
  std::map<const Image8*, std::pair<std::weak_ptr<const Image8>, GlTexture>> images_;
  std::vector<TrailGpu> trailGpu_;
  GrowingBuffer markIndices_{GL_ELEMENT_ARRAY_BUFFER};  // the quads of the marks' blocks in view, each picture
  std::vector<uint32_t> markIndexList_;
  std::vector<uint8_t> markBlockSets_;  // for each block of a trail, the set it is drawn from
  // One draw of marks: a trail's quads of one set, a stretch of markIndexList_.
  struct MarkDraw {
    size_t trail, set;
    size_t first, count;
  };
  std::vector<MarkDraw> markDraws_;  // kept from picture to picture, so that a frame allocates nothing
  GrowingBuffer quadIndices_{GL_ELEMENT_ARRAY_BUFFER};
  size_t quadIndexCount_ = 0;
  GrowingBuffer shadowBuffer_{GL_ARRAY_BUFFER};
  GlVertexArray shadowVao_;
  GrowingBuffer uiBuffer_{GL_ARRAY_BUFFER};
  GlVertexArray uiVao_;
  GlVertexArray skyVao_;
  GlProgram skyProgram_, uiProgram_, shadowProgram_, edgeProgram_;
  // The world's picture before its edges are smoothed: colour (read by the edge pass), depth and
  // stencil, at sceneSize_ (0 until first needed).
  GlTexture sceneColor_;
  GlRenderbuffer sceneDepth_;
  GlFramebuffer sceneFramebuffer_;
  Vec2 sceneSize_{0};
  bool sceneFailed_ = false;
  std::vector<std::unique_ptr<LitProgram>> litPrograms_;  // by variant, made when first used
  LitProgram* currentLit_ = nullptr;                      // the one in use, if any
  unsigned picture_ = 0;                                  // counts draw() calls
  FrameUniforms frame_;
  std::vector<Instance> instanceScratch_;
  // Instances of the moving meshes of one picture: opaque, transparent, shadow casters (each written
  // once a picture, so a pass never waits for the driver to finish with another's).
  std::array<std::unique_ptr<GrowingBuffer>, 3> instanceBuffers_;
  GlTexture white_, blob_;
  // The sun's shadow map: a depth texture read with comparison, its framebuffer, and the static
  // casters merged into batches of one stretch of the world each (positions only matter).
  GlTexture shadowMap_;
  GlFramebuffer shadowFramebuffer_;
  int shadowSize_ = 0;
  Mat4 shadowViewProj_{1};
  struct CasterBatch {
    Vec3 centre{0};
    float radius = 0;
    GlVertexArray vao;
    GlBuffer vbo, ibo;
    GLsizei indices = 0;
  };
  std::vector<CasterBatch> casters_;
  // Particles: a pool per kind, where each emitter was last frame and the share of a particle it
  // still owes, and the instances sent for a draw.
  struct EmitterState {
    std::weak_ptr<char> alive;
    Vec3 last{0};
    float owed = 0;
  };
  std::vector<ParticlePool> particlePools_;
  std::unordered_map<const ParticleEmitter*, EmitterState> emitterStates_;
  std::vector<ParticleInstance> particleScratch_;
  GlProgram particleProgram_;
  GlVertexArray particleVao_;
  GrowingBuffer particleBuffer_{GL_ARRAY_BUFFER};
  Font font_;
  UiPainter::Texture fontAtlas_;
  UiPainter painter_;
  std::unordered_set<std::string> warned_;
  Material defaultMaterial_;
};

}  // namespace furrow::platform
