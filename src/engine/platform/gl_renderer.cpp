#include "engine/platform/gl_renderer.h"

#include <stb_image_write.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <limits>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/engine.h"
#include "engine/platform/Shaders.h"
#include "engine/platform/textures.h"
#include "engine/registry.h"

namespace furrow::platform {

namespace {

// Attribute locations shared by the mesh and mark layouts; an instance's model matrix takes four
// locations from kModel, its normal matrix three from kNormalMatrix.
enum : GLuint { kPosition = 0, kNormal = 1, kColor = 2, kUv = 3, kModel = 4, kNormalMatrix = 8 };

constexpr float kWorldTextureScale = 0.25f;  // one tile every 4 m
constexpr float kShadowLift = 0.015f;        // above the lowest point of the caster
constexpr Color kShadowTint{0, 0, 0, 0.55f};
constexpr int kMaxSuperSize = 8;
// Depth offset of the shadow test, in the map's depth units (its range is kShadowDepth metres).
constexpr float kShadowBias = 0.0015f;
constexpr float kSmallestCaster = 1.25f;  // metres across its bounds: smaller moving meshes cast no shadow
// Moving meshes up to this size across (a crop, a person) cast only within kSmallCasterReach
// metres of the eye: further away their shadow is a speck of a few pixels.
constexpr float kSmallCaster = 2.5f, kSmallCasterReach = 35;
constexpr float kShadowDepth = 260;  // the light's depth range: casters up to this far towards the sun
// Lit program variants: mesh or marks, shadow map or not, texture mode (none, world, own), lit,
// painted marks or not.
constexpr size_t kLitVariants = 2 * 2 * 3 * 2 * 2;
// How sharp the picture of the marks painted into a mesh is, and its largest side: a mark's edges
// fade over about 4 cm (the mark texture's own edge), so 3 cm texels keep it as it is.
constexpr float kPaintedTexelsPerMetre = 32;
constexpr int kLargestPainted = 2048;
// New marks are painted every kPaintEvery frames, or at once when this many wait.
constexpr unsigned kPaintEvery = 4;
constexpr size_t kPaintAtOnce = 512;

GlTexture uploadTexture(const Image8& img, bool repeat) {
  GlTexture t = GlTexture::make();
  glBindTexture(GL_TEXTURE_2D, t.get());
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, img.width, img.height, 0, GL_RGBA, GL_UNSIGNED_BYTE, img.rgba.data());
  GLint wrap = repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE;
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  if (repeat) {
    glGenerateMipmap(GL_TEXTURE_2D);
    // Filtered within the nearest level, not between two: the detail textures are noise, where a
    // change of level does not show, and on a software driver reading two levels doubles the texture
    // work of every ground pixel.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_NEAREST);
  } else {
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  }
  return t;
}

// A texture the renderer draws into and reads back (the world's picture, the shadow map), filtered
// and clamped at its edges, left bound.
GlTexture makeTarget(GLint format, GLsizei w, GLsizei h, GLenum pixelFormat, GLenum type) {
  GlTexture t = GlTexture::make();
  glBindTexture(GL_TEXTURE_2D, t.get());
  glTexImage2D(GL_TEXTURE_2D, 0, format, w, h, 0, pixelFormat, type, nullptr);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  return t;
}

// The vertex layout of Mesh vertices (position, normal, colour) in the bound buffer.
void meshLayout() {
  auto stride = static_cast<GLsizei>(sizeof(Vertex));
  glEnableVertexAttribArray(kPosition);
  glVertexAttribPointer(kPosition, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(Vertex, position)));
  glEnableVertexAttribArray(kNormal);
  glVertexAttribPointer(kNormal, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(Vertex, normal)));
  glEnableVertexAttribArray(kColor);
  glVertexAttribPointer(kColor, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(Vertex, color)));
}

// The layout of mark vertices (position, normal, texture coordinates); their colour is white.
void markLayout() {
  auto stride = static_cast<GLsizei>(sizeof(MarkVertex));
  glEnableVertexAttribArray(kPosition);
  glVertexAttribPointer(kPosition, 3, GL_FLOAT, GL_FALSE, stride,
                        reinterpret_cast<void*>(offsetof(MarkVertex, position)));
  glEnableVertexAttribArray(kNormal);
  glVertexAttribPointer(kNormal, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(MarkVertex, normal)));
  glEnableVertexAttribArray(kUv);
  glVertexAttribPointer(kUv, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(MarkVertex, uv)));
}

// The layout of bare positions (the shadow casters' batches).
void positionLayout() {
  glEnableVertexAttribArray(kPosition);
  glVertexAttribPointer(kPosition, 3, GL_FLOAT, GL_FALSE, static_cast<GLsizei>(sizeof(Vec3)), nullptr);
}

// New vertex and index buffers with their vertex array, filled once and drawn as they are.
template <class V>
void uploadIndexed(GlVertexArray& vao, GlBuffer& vbo, GlBuffer& ibo, const std::vector<V>& vertices,
                   const std::vector<uint32_t>& indices, void (*layout)()) {
  glBindVertexArray(0);
  vao = GlVertexArray::make();
  vbo = GlBuffer::make();
  ibo = GlBuffer::make();
  glBindVertexArray(vao.get());
  glBindBuffer(GL_ARRAY_BUFFER, vbo.get());
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(V)), vertices.data(), GL_STATIC_DRAW);
  layout();
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ibo.get());
  glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * sizeof(uint32_t)), indices.data(),
               GL_STATIC_DRAW);
  glBindVertexArray(0);
}

// Corners of a box.
std::array<Vec3, 8> corners(Vec3 lo, Vec3 hi) {
  return {Vec3(lo.x, lo.y, lo.z), Vec3(hi.x, lo.y, lo.z), Vec3(lo.x, hi.y, lo.z), Vec3(hi.x, hi.y, lo.z),
          Vec3(lo.x, lo.y, hi.z), Vec3(hi.x, lo.y, hi.z), Vec3(lo.x, hi.y, hi.z), Vec3(hi.x, hi.y, hi.z)};
}

}  // namespace

struct GlRenderer::Uniforms {
  GLint casterViewProj;
  GLint particleViewProj, particleRight, particleUp, particleEye, particleFogColor, particleFog;
  GLint skyInverse, skyEye, skyHorizon, skyZenith, skyTowardSun, skySun;
  GLint uiScreen, uiTex;
  GLint edgeScene, edgeTexel;
};

// A variant of the mesh or the mark program and its uniforms (-1 where a variant has none).
struct GlRenderer::LitProgram {
  GlProgram program;
  GLint viewProj, tint, texScale, texOffset, tex, towardSun, sun, skyAmbient, groundAmbient, eye, fogColor, fog,
      shadowViewProj, shadowMap, shadowBias, paintedFromWorld, painted;
  unsigned picture = 0;  // the draw() that last set its picture's uniforms
};

struct GlRenderer::View {
  Mat4 view{1}, viewProj{1}, inverseViewProj{1};
  Vec3 eye{0};
  Color horizon;
  float fogStart = 0, fogEnd = 1;
  std::array<Vec4, 6> planes{};
  float focalPixels = 1;  // a metre's size in pixels a metre away
  bool hasFocus = false;
  Vec3 focus{0};
  const GameObject* focusBody = nullptr;

  // False if a sphere lies wholly outside the view.
  bool sees(Vec3 centre, float radius) const {
    for (const Vec4& p : planes)
      if (glm::dot(Vec3(p), centre) + p.w < -radius) return false;
    return true;
  }
  // False if a box lies wholly outside the view.
  bool seesBox(Vec3 lo, Vec3 hi) const {
    for (const Vec4& p : planes) {
      Vec3 n(p), corner(n.x >= 0 ? hi.x : lo.x, n.y >= 0 ? hi.y : lo.y, n.z >= 0 ? hi.z : lo.z);
      if (glm::dot(n, corner) + p.w < 0) return false;
    }
    return true;
  }
};

GlRenderer::GlRenderer(Engine& engine) : engine_(engine), loc_(std::make_unique<Uniforms>()) {
  defaultMaterial_.color = Color{0.8f, 0.8f, 0.8f, 1};
}

// Every GL object is held by a handle that deletes it.
GlRenderer::~GlRenderer() = default;

int shadowMapSize(GraphicsQuality q) {
  switch (q) {
    case GraphicsQuality::Low: return 0;
    case GraphicsQuality::Medium: return 1024;
    case GraphicsQuality::High: return 2048;
  }
  return 0;
}

bool GlRenderer::init(std::string& error) {
  namespace sh = shaders;
  skyProgram_ = buildProgram(sh::kSkyVert, sh::kSkyFrag, {}, error);
  if (skyProgram_) uiProgram_ = buildProgram(sh::kUiVert, sh::kUiFrag, {"aPosition", "aUv", "aColor"}, error);
  if (uiProgram_)
    shadowProgram_ = buildProgram(sh::kShadowVert, sh::kShadowFrag, {"aPosition", "", "", "", "aModel"}, error);
  if (shadowProgram_) edgeProgram_ = buildProgram(sh::kEdgeVert, sh::kEdgeFrag, {}, error);
  if (edgeProgram_)
    particleProgram_ = buildProgram(sh::kParticleVert, sh::kParticleFrag, {"aCentre", "aSize", "aColor"}, error);
  if (!particleProgram_) {
    error = "RENDER: cannot build the shaders: " + error;
    return false;
  }
  auto at = [](const GlProgram& p, const char* name) { return glGetUniformLocation(p.get(), name); };
  loc_->casterViewProj = at(shadowProgram_, "uViewProj");
  loc_->particleViewProj = at(particleProgram_, "uViewProj");
  loc_->particleRight = at(particleProgram_, "uRight");
  loc_->particleUp = at(particleProgram_, "uUp");
  loc_->particleEye = at(particleProgram_, "uEye");
  loc_->particleFogColor = at(particleProgram_, "uFogColor");
  loc_->particleFog = at(particleProgram_, "uFog");
  particlePools_.assign(particleKinds().size(), ParticlePool());
  particleVao_ = GlVertexArray::make();
  particleBuffer_.reserve(sizeof(ParticleInstance) * 512);
  particleLayout();
  loc_->skyInverse = at(skyProgram_, "uInverseViewProj");
  loc_->skyEye = at(skyProgram_, "uEye");
  loc_->skyHorizon = at(skyProgram_, "uHorizon");
  loc_->skyZenith = at(skyProgram_, "uZenith");
  loc_->skyTowardSun = at(skyProgram_, "uTowardSun");
  loc_->skySun = at(skyProgram_, "uSun");
  loc_->uiScreen = at(uiProgram_, "uScreen");
  loc_->uiTex = at(uiProgram_, "uTex");
  loc_->edgeScene = at(edgeProgram_, "uScene");
  loc_->edgeTexel = at(edgeProgram_, "uTexel");

  Image8 white;
  white.width = white.height = 1;
  white.rgba = {255, 255, 255, 255};
  white_ = uploadTexture(white, false);
  blob_ = uploadTexture(makeBlobTexture(), false);

  skyVao_ = GlVertexArray::make();
  shadowVao_ = GlVertexArray::make();
  uiVao_ = GlVertexArray::make();
  ensureQuadIndices(4096);
  shadowBuffer_.reserve(64 * sizeof(MarkVertex) * 4);
  glBindVertexArray(shadowVao_.get());
  glBindBuffer(GL_ARRAY_BUFFER, shadowBuffer_.id());
  markLayout();
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, quadIndices_.id());
  paintVao_ = GlVertexArray::make();
  paintBuffer_.reserve(256 * sizeof(MarkVertex) * 4);
  glBindVertexArray(paintVao_.get());
  glBindBuffer(GL_ARRAY_BUFFER, paintBuffer_.id());
  markLayout();
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, quadIndices_.id());
  uiBuffer_.reserve(4096 * sizeof(UiVertex));
  glBindVertexArray(uiVao_.get());
  glBindBuffer(GL_ARRAY_BUFFER, uiBuffer_.id());
  auto stride = static_cast<GLsizei>(sizeof(UiVertex));
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(UiVertex, position)));
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(UiVertex, uv)));
  glEnableVertexAttribArray(2);
  glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(UiVertex, color)));
  glBindVertexArray(0);
  // Layouts without colour or texture coordinates read these, and those without instances (static
  // batches, marks, blob shadows: already in world space) the identity.
  glVertexAttrib4f(kColor, 1, 1, 1, 1);
  glVertexAttrib2f(kUv, 0, 0);
  for (GLuint c = 0; c < 4; ++c)
    glVertexAttrib4f(kModel + c, c == 0 ? 1.0f : 0.0f, c == 1 ? 1.0f : 0.0f, c == 2 ? 1.0f : 0.0f,
                     c == 3 ? 1.0f : 0.0f);
  for (GLuint c = 0; c < 3; ++c)
    glVertexAttrib3f(kNormalMatrix + c, c == 0 ? 1.0f : 0.0f, c == 1 ? 1.0f : 0.0f, c == 2 ? 1.0f : 0.0f);
  for (auto& b : instanceBuffers_) b = std::make_unique<GrowingBuffer>(GL_ARRAY_BUFFER);
  // The fullest variants now, so that a shader the driver rejects is reported at start.
  litPrograms_.resize(kLitVariants);
  if (!useLit(false, true, 1, true) || !useLit(true, false, 2, false)) {
    error = "RENDER: cannot build the shaders";
    return false;
  }
  glUseProgram(0);
  currentLit_ = nullptr;

  std::string fontError;
  const std::string& fontFile = engine_.config().fontFile;
  if (fontFile.empty())
    engine_.log().warning("RENDER: no font to draw the texts with; they are drawn as boxes");
  else if (font_.load(fontFile, fontError))
    fontAtlas_ = std::make_shared<Image8>(font_.atlas());
  else
    engine_.log().warning("RENDER: " + fontError + "; texts are drawn as boxes");
  ready_ = true;
  return true;
}

void GlRenderer::warnOnce(const std::string& text) {
  if (warned_.insert(text).second) engine_.log().warning(text);
}

// ---- The walk over the scene --------------------------------------------------------------------

void GlRenderer::collect(Scene& scene) {
  // Each kind of drawable from the scene's list of its type: the cost follows what there is to
  // draw, not the size of the scene, and the marks only cost what was added since the last frame.
  moving_.clear();
  static_.clear();
  cameras_.clear();
  canvases_.clear();
  emitters_.clear();
  scene.eachComponent<MeshRenderer>([&](MeshRenderer& r) {
    if (r.isActiveAndEnabled() && !r.mesh.empty()) (r.isStatic ? static_ : moving_).push_back(&r);
  });
  updateMarkCanvases();
  trails_.sync(scene);
  scene.eachComponent<Camera>([&](Camera& cam) {
    if (cam.isActiveAndEnabled()) cameras_.push_back(&cam);
  });
  scene.eachComponent<Canvas>([&](Canvas& canvas) {
    if (!canvas.isActiveAndEnabled()) return;
    bool nested = false;
    for (GameObject* p = canvas.gameObject().parent(); p && !nested; p = p->parent())
      if (auto* outer = p->getComponent<Canvas>(); outer && outer->enabled()) nested = true;
    if (!nested) canvases_.push_back(&canvas);
  });
  scene.eachComponent<ParticleEmitter>([&](ParticleEmitter& e) {
    if (e.isActiveAndEnabled()) emitters_.push_back(&e);
  });
  std::stable_sort(canvases_.begin(), canvases_.end(),
                   [](const Canvas* a, const Canvas* b) { return a->sortOrder < b->sortOrder; });
  if (staticChanged()) {
    rebuildStatic();
    rebuildShadowCasters();
  }

  // Send what changed in the trails since the GPU got them.
  glBindVertexArray(0);
  auto send = [](MarkTrails::Quads& set, GlVertexArray& vao, std::unique_ptr<GrowingBuffer>& vbo) {
    if (!vbo) vbo = std::make_unique<GrowingBuffer>(GL_ARRAY_BUFFER);
    if (vbo->reserve(std::max<size_t>(set.vertices.size(), 4) * sizeof(MarkVertex))) set.dirty = 0;
    if (!vao) {
      vao = GlVertexArray::make();
      glBindVertexArray(vao.get());
      glBindBuffer(GL_ARRAY_BUFFER, vbo->id());
      markLayout();
      glBindVertexArray(0);
    }
    if (set.dirty < set.quads())
      vbo->write(set.dirty * 4 * sizeof(MarkVertex), set.vertices.data() + set.dirty * 4,
                 (set.quads() - set.dirty) * 4 * sizeof(MarkVertex));
    set.dirty = set.quads();
  };
  auto& trails = trails_.trails();
  for (size_t i = 0; i < trails.size(); ++i) {
    if (i >= trailGpu_.size()) trailGpu_.emplace_back();
    for (size_t k = 0; k < MarkTrails::kSets; ++k)
      send(trails[i].set(k), trailGpu_[i].sets[k].vao, trailGpu_[i].sets[k].vbo);
  }
  paintMarks();
}

void GlRenderer::updateMarkCanvases() {
  std::vector<const MeshRenderer*>& takers = takersScratch_;
  takers.clear();
  for (const MeshRenderer* r : moving_)
    if (r->takesMarks) takers.push_back(r);
  bool same = takers.size() == markCanvases_.size();
  for (size_t i = 0; same && i < takers.size(); ++i) {
    const MarkCanvas& c = markCanvases_[i];
    same = c.renderer == takers[i] && !c.alive.expired() && c.version == takers[i]->transform().version() &&
           c.mesh == takers[i]->mesh;
  }
  if (same) return;
  markCanvases_.clear();
  markCanvases_.reserve(takers.size());
  for (const MeshRenderer* r : takers) {
    MarkCanvas& c = markCanvases_.emplace_back();
    c.renderer = r;
    c.alive = r->aliveToken();
    c.version = r->transform().version();
    c.mesh = r->mesh;
    const Mesh* mesh = engine_.assets().mesh(r->mesh);
    if (!mesh) continue;
    const Vec3 lo = mesh->boundsMin, hi = mesh->boundsMax;
    const float dx = hi.x - lo.x, dz = hi.z - lo.z;
    if (dx <= 0 || dz <= 0) continue;  // not a surface seen from above
    const Mat4& world = r->transform().localToWorld();
    // The mesh's x and z across its bounds become the picture's x and y, each from 0 to 1.
    Mat4 across(0.0f);
    across[0][0] = 1 / dx;
    across[2][1] = 1 / dz;
    across[3][0] = -lo.x / dx;
    across[3][1] = -lo.z / dz;
    across[3][3] = 1;
    c.fromWorld = across * glm::inverse(world);
    c.bottom = 1e30f, c.top = -1e30f;
    for (Vec3 p : corners(lo, hi)) {
      float y = Vec3(world * Vec4(p, 1)).y;
      c.bottom = std::min(c.bottom, y - 0.5f), c.top = std::max(c.top, y + 0.5f);
    }
    auto side = [](float metres) {
      return static_cast<GLsizei>(
          std::clamp(std::ceil(metres * kPaintedTexelsPerMetre), 16.0f, static_cast<float>(kLargestPainted)));
    };
    c.width = side(dx * glm::length(Vec3(world[0])));
    c.height = side(dz * glm::length(Vec3(world[2])));
    c.picture = makeTarget(GL_RGBA8, c.width, c.height, GL_RGBA, GL_UNSIGNED_BYTE);
    glBindTexture(GL_TEXTURE_2D, 0);
    c.framebuffer = GlFramebuffer::make();
    glBindFramebuffer(GL_FRAMEBUFFER, c.framebuffer.get());
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, c.picture.get(), 0);
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
      warnOnce("RENDER: cannot paint wheel marks into '" + r->gameObject().path() + "' (" + std::to_string(c.width) +
               "x" + std::to_string(c.height) + "); they are drawn over it");
      c.picture.reset();
      c.framebuffer.reset();
    }
  }
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  // Which marks are painted has changed: the trails are read from the scene again, and every
  // picture is painted from nothing.
  trails_ = MarkTrails{};
  trails_.takes = [this](const MarkQuad& q) { return canvasUnder(q) != nullptr; };
  trailRebuilds_ = ~uint64_t{0};
}

const GlRenderer::MarkCanvas* GlRenderer::canvasUnder(const MarkQuad& q) const {
  for (const MarkCanvas& c : markCanvases_) {
    if (!c.picture) continue;
    bool over = true;
    for (const Vec3& p : q.corners) {
      Vec4 at = c.fromWorld * Vec4(p, 1);
      over = over && at.x >= 0 && at.x <= 1 && at.y >= 0 && at.y <= 1 && p.y >= c.bottom && p.y <= c.top;
    }
    if (over) return &c;
  }
  return nullptr;
}

void GlRenderer::paintMarks() {
  std::vector<const MarkQuad*>& queue = trails_.toPaint();
  bool whole = false;
  if (trails_.rebuilds() != trailRebuilds_) {
    whole = true;
    // A trail was built anew (marks went away, or the canvases changed): every picture is painted
    // again from the marks there are.
    trailRebuilds_ = trails_.rebuilds();
    queue.clear();
    glClearColor(1, 1, 1, 1);
    for (const MarkCanvas& c : markCanvases_) {
      if (!c.picture) continue;
      glBindFramebuffer(GL_FRAMEBUFFER, c.framebuffer.get());
      glClear(GL_COLOR_BUFFER_BIT);
    }
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    for (const MarkTrails::Trail& t : trails_.trails())
      for (const MarkQuad* q : t.marks)
        if (canvasUnder(*q)) queue.push_back(q);
  }
  // A picture to draw into costs a software driver a hand-over of its own (about a millisecond),
  // so the few marks of each frame wait for a few frames; they come in behind the implement.
  if (queue.empty() || (!whole && ++paintWait_ < kPaintEvery && queue.size() < kPaintAtOnce)) return;
  paintWait_ = 0;
  stats_.marksPainted = queue.size();
  // Each picture keeps the darkest of what is painted on a texel: overlapping marks of a material
  // (wheels in each other's tracks, a field driven over again) show as one, as drawn ones do.
  const GLboolean blend = glIsEnabled(GL_BLEND), depth = glIsEnabled(GL_DEPTH_TEST);
  glEnable(GL_BLEND);
  glBlendEquation(GL_MIN);
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_STENCIL_TEST);
  glDisable(GL_CULL_FACE);
  glDisable(GL_POLYGON_OFFSET_FILL);
  currentLit_ = nullptr;  // whatever drew last (the interface, a capture) may have left its program in use
  // The marks of one canvas and material at a time, in the order they came.
  std::vector<std::pair<const MarkCanvas*, const MarkQuad*>>& work = paintWork_;
  work.clear();
  for (const MarkQuad* q : queue) work.emplace_back(canvasUnder(*q), q);
  std::stable_sort(work.begin(), work.end(), [](const auto& a, const auto& b) {
    return a.first != b.first ? std::less<const MarkCanvas*>{}(a.first, b.first)
                              : a.second->materialIndex() < b.second->materialIndex();
  });
  for (size_t first = 0; first < work.size();) {
    const MarkCanvas* c = work[first].first;
    const uint32_t material = work[first].second->materialIndex();
    size_t end = first;
    paintScratch_.clear();
    for (; end < work.size() && work[end].first == c && work[end].second->materialIndex() == material; ++end)
      for (size_t k = 0; k < 4; ++k)
        paintScratch_.push_back(MarkVertex{work[end].second->corners[k], Vec3(0, 1, 0), MarkQuad::kUv[k]});
    const size_t count = end - first;
    first = end;
    if (!c) continue;
    LitProgram* p = useMaterial(materialFor(MarkQuad::materialName(material)), true);
    if (!p) continue;
    // Seen straight down onto the picture, clear of any fog.
    Mat4 clip(1.0f);
    clip[0][0] = 2, clip[1][1] = 2, clip[3][0] = -1, clip[3][1] = -1;
    const Mat4 toPicture = clip * c->fromWorld;
    glUniformMatrix4fv(p->viewProj, 1, GL_FALSE, &toPicture[0][0]);
    glUniform2f(p->fog, 1e30f, 2e30f);
    p->picture = 0;  // the next picture sets its own
    ensureQuadIndices(count);
    glBindVertexArray(0);
    paintBuffer_.reserve(paintScratch_.size() * sizeof(MarkVertex));
    paintBuffer_.write(0, paintScratch_.data(), paintScratch_.size() * sizeof(MarkVertex));
    glBindFramebuffer(GL_FRAMEBUFFER, c->framebuffer.get());
    glViewport(0, 0, c->width, c->height);
    glBindVertexArray(paintVao_.get());
    glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(count * 6), GL_UNSIGNED_INT, nullptr);
    ++stats_.drawCalls;
  }
  glBlendEquation(GL_FUNC_ADD);
  if (!blend) glDisable(GL_BLEND);
  if (depth) glEnable(GL_DEPTH_TEST);
  glBindVertexArray(0);
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  queue.clear();
}

void GlRenderer::ensureQuadIndices(size_t quads) {
  if (quads <= quadIndexCount_) return;
  size_t n = std::max(quads, quadIndexCount_ * 2);
  std::vector<uint32_t> indices;
  indices.reserve(n * 6);
  for (size_t q = 0; q < n; ++q)
    for (uint32_t i : MarkQuad::kIndices) indices.push_back(static_cast<uint32_t>(q * 4) + i);
  glBindVertexArray(0);
  quadIndices_.reserve(indices.size() * sizeof(uint32_t));
  quadIndices_.write(0, indices.data(), indices.size() * sizeof(uint32_t));
  quadIndexCount_ = n;
}

bool GlRenderer::staticChanged() const {
  if (static_.size() != staticEntries_.size()) return true;
  const Assets& assets = engine_.assets();
  for (size_t i = 0; i < static_.size(); ++i) {
    const StaticEntry& e = staticEntries_[i];
    const MeshRenderer* r = static_[i];
    if (e.renderer != r || e.alive.expired() || e.version != r->transform().version() ||
        e.mesh != assets.mesh(r->mesh) || e.material != assets.material(r->material))
      return true;
  }
  return false;
}

namespace {
// Static scenery is merged into batches of at most about this many vertices, each of one stretch
// of the world, so that the parts out of view (or out of the sun's shadow map) are not drawn.
// Scenery with coarse versions (trees, hedges) is cut finer, so that a batch is wholly far away
// (and drawn coarse) as soon as the eye has left its few trees behind.
constexpr size_t kChunkVertices = 16384;
constexpr size_t kCoarseChunkVertices = 4096;

struct Piece {
  const MeshRenderer* renderer;
  const Mesh* mesh;
  Vec3 lo, hi;  // world bounds
};

Piece pieceOf(const MeshRenderer& r, const Mesh& mesh) {
  Vec3 lo(1e30f), hi(-1e30f);
  const Mat4& m = r.transform().localToWorld();
  for (Vec3 p : corners(mesh.boundsMin, mesh.boundsMax)) {
    Vec3 w = Vec3(m * Vec4(p, 1));
    lo = glm::min(lo, w);
    hi = glm::max(hi, w);
  }
  return Piece{&r, &mesh, lo, hi};
}

// The name of the version of `mesh` to draw from `distance` metres (below 0: the coarsest, as for
// the shadow map), going down its chain of coarse versions at most `steps` steps; null for the mesh
// itself. A few steps at most, so that a chain that loops cannot hang.
const std::string* versionFor(const Assets& assets, const Mesh& mesh, float distance, int steps = 4) {
  const std::string* name = nullptr;
  for (const Mesh* m = &mesh; steps-- > 0 && !m->coarse.empty() && (distance < 0 || distance >= m->coarseBeyond);) {
    const Mesh* coarse = assets.mesh(m->coarse);
    if (!coarse) break;
    name = &m->coarse;
    m = coarse;
  }
  return name;
}

// The mesh `versionFor` names (the mesh itself for none).
const Mesh& versionOf(const Assets& assets, const Mesh& mesh, float distance, int steps = 4) {
  const std::string* name = versionFor(assets, mesh, distance, steps);
  return name ? *assets.mesh(*name) : mesh;
}

// Cuts pieces[first, last) in two across its longer side on the ground, at the middle piece, until
// each part has at most `limit` vertices or one piece; `part` gets each part.
template <class Part>
void chunk(std::vector<Piece>& pieces, size_t first, size_t last, size_t limit, const Part& part) {
  size_t vertices = 0;
  Vec3 lo(1e30f), hi(-1e30f);
  for (size_t i = first; i < last; ++i) {
    vertices += pieces[i].mesh->vertices.size();
    lo = glm::min(lo, (pieces[i].lo + pieces[i].hi) * 0.5f);
    hi = glm::max(hi, (pieces[i].lo + pieces[i].hi) * 0.5f);
  }
  if (vertices <= limit || last - first < 2) {
    part(first, last);
    return;
  }
  int axis = hi.x - lo.x >= hi.z - lo.z ? 0 : 2;
  size_t middle = first + (last - first) / 2;
  auto at = [&](size_t i) { return pieces.begin() + static_cast<std::ptrdiff_t>(i); };
  std::nth_element(at(first), at(middle), at(last), [axis](const Piece& a, const Piece& b) {
    return a.lo[axis] + a.hi[axis] < b.lo[axis] + b.hi[axis];
  });
  chunk(pieces, first, middle, limit, part);
  chunk(pieces, middle, last, limit, part);
}

// The sphere around a box (a hair wider, so that a flat box still has some).
std::pair<Vec3, float> sphereAround(Vec3 lo, Vec3 hi) {
  return {(lo + hi) * 0.5f, glm::length(hi - lo) * 0.5f + 0.01f};
}

// The world bounds of pieces[first, last) as a sphere.
std::pair<Vec3, float> sphereOf(const std::vector<Piece>& pieces, size_t first, size_t last) {
  Vec3 lo(1e30f), hi(-1e30f);
  for (size_t i = first; i < last; ++i) {
    lo = glm::min(lo, pieces[i].lo);
    hi = glm::max(hi, pieces[i].hi);
  }
  return sphereAround(lo, hi);
}

// A batch wider than this (the land, one mesh kilometres across) is cut into squares of the ground
// twice this size, so that what is out of view is not sent through the driver's vertex stage.
constexpr float kWidestStretch = 150;

// Cuts a batch's triangles into squares of the ground (by their middles) and hands each square's
// vertices, triangles and bounding sphere to `part`.
template <class Part>
void splitWide(const std::vector<Vertex>& vertices, const std::vector<uint32_t>& indices, const Part& part) {
  constexpr float cell = kWidestStretch * 2;
  std::map<std::pair<int, int>, std::vector<uint32_t>> squares;
  for (size_t i = 0; i + 2 < indices.size(); i += 3) {
    Vec3 middle =
        (vertices[indices[i]].position + vertices[indices[i + 1]].position + vertices[indices[i + 2]].position) / 3.0f;
    auto key =
        std::make_pair(static_cast<int>(std::floor(middle.x / cell)), static_cast<int>(std::floor(middle.z / cell)));
    auto& list = squares[key];
    list.insert(list.end(), {indices[i], indices[i + 1], indices[i + 2]});
  }
  std::vector<uint32_t> remap(vertices.size(), UINT32_MAX);
  std::vector<Vertex> vs;
  std::vector<uint32_t> is;
  for (auto& [key, list] : squares) {
    vs.clear();
    is.clear();
    Vec3 lo(1e30f), hi(-1e30f);
    for (uint32_t old : list) {
      if (remap[old] == UINT32_MAX) {
        remap[old] = static_cast<uint32_t>(vs.size());
        vs.push_back(vertices[old]);
        lo = glm::min(lo, vertices[old].position);
        hi = glm::max(hi, vertices[old].position);
      }
      is.push_back(remap[old]);
    }
    for (uint32_t old : list) remap[old] = UINT32_MAX;
    auto [centre, radius] = sphereAround(lo, hi);
    part(vs, is, centre, radius);
  }
}

void appendTriangles(const Mesh& mesh, uint32_t base, std::vector<uint32_t>& indices) {
  for (size_t i = 0; i + 2 < mesh.indices.size(); i += 3) {
    uint32_t a = mesh.indices[i], b = mesh.indices[i + 1], c = mesh.indices[i + 2];
    if (a >= mesh.vertices.size() || b >= mesh.vertices.size() || c >= mesh.vertices.size()) continue;
    indices.insert(indices.end(), {base + a, base + b, base + c});
  }
}
}  // namespace

void GlRenderer::rebuildStatic() {
  staticBatches_.clear();
  staticEntries_.clear();
  const Assets& assets = engine_.assets();
  std::map<std::string, std::vector<Piece>> byMaterial;
  std::vector<std::string> order;
  for (MeshRenderer* r : static_) {
    const Mesh* mesh = assets.mesh(r->mesh);
    staticEntries_.push_back(
        StaticEntry{r, r->aliveToken(), r->transform().version(), mesh, assets.material(r->material)});
    if (!mesh) {
      warnOnce("RENDER: " + r->gameObject().path() + ": no mesh named '" + r->mesh + "'; not drawn");
      continue;
    }
    auto [it, added] = byMaterial.try_emplace(r->material);
    if (added) order.push_back(r->material);
    it->second.push_back(pieceOf(*r, *mesh));
  }
  glBindVertexArray(0);
  std::vector<Vertex> vertices;
  std::vector<uint32_t> indices;
  // The world-space vertices and triangles of pieces[first, last), each as itself or coarse.
  auto merge = [&](const std::vector<Piece>& pieces, size_t first, size_t last, bool coarse) {
    vertices.clear();
    indices.clear();
    for (size_t i = first; i < last; ++i) {
      const Mesh& mesh = coarse ? versionOf(assets, *pieces[i].mesh, -1, 1) : *pieces[i].mesh;
      const Mat4& m = pieces[i].renderer->transform().localToWorld();
      glm::mat3 normal = glm::transpose(glm::inverse(glm::mat3(m)));
      auto base = static_cast<uint32_t>(vertices.size());
      for (const Vertex& v : mesh.vertices)
        vertices.push_back(Vertex{Vec3(m * Vec4(v.position, 1)), normal * v.normal, v.color});
      appendTriangles(mesh, base, indices);
    }
  };
  for (const std::string& name : order) {
    std::vector<Piece>& pieces = byMaterial[name];
    const bool anyCoarse =
        std::any_of(pieces.begin(), pieces.end(), [](const Piece& p) { return !p.mesh->coarse.empty(); });
    chunk(pieces, 0, pieces.size(), anyCoarse ? kCoarseChunkVertices : kChunkVertices, [&](size_t first, size_t last) {
      merge(pieces, first, last, false);
      if (indices.empty()) return;
      auto [centre, radius] = sphereOf(pieces, first, last);
      auto add = [&](const std::vector<Vertex>& vs, const std::vector<uint32_t>& is, Vec3 c, float r) {
        StaticBatch b;
        b.material = name;
        b.centre = c, b.radius = r;
        uploadIndexed(b.vao, b.vbo, b.ibo, vs, is, meshLayout);
        b.indices = static_cast<GLsizei>(is.size());
        staticBatches_.push_back(std::move(b));
      };
      if (radius > kWidestStretch) {
        splitWide(vertices, indices, add);
        return;
      }
      add(vertices, indices, centre, radius);
      // Near enough, the stretch is drawn as it is; from the nearest distance any of its meshes
      // allows on, as its coarse versions.
      float beyond = std::numeric_limits<float>::max();
      for (size_t i = first; i < last; ++i)
        if (versionFor(assets, *pieces[i].mesh, -1, 1)) beyond = std::min(beyond, pieces[i].mesh->coarseBeyond);
      if (beyond == std::numeric_limits<float>::max()) return;
      merge(pieces, first, last, true);
      StaticBatch& b = staticBatches_.back();
      uploadIndexed(b.coarseVao, b.coarseVbo, b.coarseIbo, vertices, indices, meshLayout);
      b.coarseIndices = static_cast<GLsizei>(indices.size());
      b.coarseBeyond = beyond;
    });
  }
  // Small stretches (buildings, trees, fences) before the wide ones (the land), so that the land's
  // pixels behind them fail the depth test before they are shaded.
  std::stable_sort(staticBatches_.begin(), staticBatches_.end(),
                   [](const StaticBatch& a, const StaticBatch& b) { return a.radius < b.radius; });
}

const GlRenderer::MeshGpu* GlRenderer::meshFor(const std::string& name) {
  const Mesh* mesh = engine_.assets().mesh(name);
  auto it = meshes_.find(name);
  if (it != meshes_.end() && it->second.source == mesh && mesh && it->second.revision != mesh->revision &&
      it->second.vao && it->second.vertexCount == mesh->vertices.size() && mesh->dirtyFirst < mesh->dirtyEnd) {
    // Edited in place: upload the changed vertices only.
    MeshGpu& edited = it->second;
    glBindBuffer(GL_ARRAY_BUFFER, edited.vbo.get());
    glBufferSubData(GL_ARRAY_BUFFER, static_cast<GLintptr>(mesh->dirtyFirst * sizeof(Vertex)),
                    static_cast<GLsizeiptr>((mesh->dirtyEnd - mesh->dirtyFirst) * sizeof(Vertex)),
                    mesh->vertices.data() + mesh->dirtyFirst);
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    mesh->dirtyFirst = mesh->dirtyEnd = 0;
    edited.revision = mesh->revision;
    return &edited;
  }
  if (it != meshes_.end() && it->second.source == mesh && (!mesh || it->second.revision == mesh->revision))
    return it->second.vao ? &it->second : nullptr;
  MeshGpu& g = meshes_[name];
  g = MeshGpu{};
  g.source = mesh;
  g.revision = mesh ? mesh->revision : 0;
  g.vertexCount = mesh ? mesh->vertices.size() : 0;
  if (mesh) mesh->dirtyFirst = mesh->dirtyEnd = 0;
  if (!mesh) {
    warnOnce("RENDER: no mesh named '" + name + "'; objects using it are not drawn");
    return nullptr;
  }
  std::vector<uint32_t> indices;
  appendTriangles(*mesh, 0, indices);
  if (indices.size() != mesh->indices.size() - mesh->indices.size() % 3 || mesh->indices.size() % 3)
    warnOnce("RENDER: mesh '" + name +
             "' has triangles with vertex numbers out of range or a partial triangle; "
             "those are left out");
  if (indices.empty()) return nullptr;
  uploadIndexed(g.vao, g.vbo, g.ibo, mesh->vertices, indices, meshLayout);
  g.indices = static_cast<GLsizei>(indices.size());
  if (!mesh->uvs.empty() && mesh->uvs.size() != mesh->vertices.size())
    warnOnce("RENDER: mesh '" + name + "' has " + std::to_string(mesh->uvs.size()) + " texture coordinates for " +
             std::to_string(mesh->vertices.size()) + " vertices; its texture is laid on in world space");
  else if (!mesh->uvs.empty()) {
    g.uvbo = GlBuffer::make();
    glBindVertexArray(g.vao.get());
    glBindBuffer(GL_ARRAY_BUFFER, g.uvbo.get());
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(mesh->uvs.size() * sizeof(Vec2)), mesh->uvs.data(),
                 GL_STATIC_DRAW);
    glEnableVertexAttribArray(kUv);
    glVertexAttribPointer(kUv, 2, GL_FLOAT, GL_FALSE, static_cast<GLsizei>(sizeof(Vec2)), nullptr);
    glBindVertexArray(0);
  }
  return &g;
}

const GlRenderer::MeshGpu* GlRenderer::detailFor(const MeshGpu* mesh, float distance) {
  const std::string* name = mesh && mesh->source ? versionFor(engine_.assets(), *mesh->source, distance) : nullptr;
  const MeshGpu* version = name ? meshFor(*name) : nullptr;
  return version ? version : mesh;
}

const Material& GlRenderer::materialFor(const std::string& name) {
  if (name.empty()) return defaultMaterial_;
  if (const Material* m = engine_.assets().material(name)) return *m;
  warnOnce("RENDER: no material named '" + name + "'; drawn in grey");
  return defaultMaterial_;
}

GLuint GlRenderer::textureFor(const std::string& name) {
  if (name.empty()) return 0;
  auto it = textures_.find(name);
  if (it != textures_.end()) return it->second.get();
  Image8 img = makeTexture(name);
  GlTexture t = img.width > 0 ? uploadTexture(img, true) : GlTexture{};
  if (!t)
    warnOnce("RENDER: no generated texture named '" + name +
             "' (there are ground, field, road, mark and track); drawn plain");
  return (textures_[name] = std::move(t)).get();
}

GLuint GlRenderer::imageTexture(const UiPainter::Texture& image) {
  if (!image || image->width <= 0 || image->height <= 0 ||
      image->rgba.size() < static_cast<size_t>(image->width) * image->height * 4)
    return white_.get();
  auto it = images_.find(image.get());
  if (it != images_.end()) {
    if (!it->second.first.expired() && it->second.first.lock() == image) return it->second.second.get();
    images_.erase(it);  // an image gone, its address taken by another: its texture goes too
  }
  auto& entry = images_[image.get()] = {image, uploadTexture(*image, false)};
  return entry.second.get();
}

// ---- Drawing --------------------------------------------------------------------------------------

void GlRenderer::render(Scene& scene) {
  if (!ready_) return;
  stats_ = RenderStats{};
  collect(scene);
  updateParticles(engine_.time().deltaTime);
  draw(viewport_, 0);
  stats_.marks = trails_.markCount();
  stats_.marksWritten = trails_.written();
  stats_.markQuads = trails_.quadCount();
  stats_.markCoarseQuads = trails_.quadCount(MarkTrails::kSets - 1);
  stats_.markCanvases = static_cast<int>(markCanvases_.size());
}

GlRenderer::LitProgram* GlRenderer::useMaterial(const Material& m, bool marks, bool ownUv, Vec2 uvOffset,
                                                const MarkCanvas* painted) {
  GLuint tex = textureFor(m.texture);
  // Low quality leaves out the world's detail textures (their average is mid grey, so the colours
  // stay the same on the whole): on a software driver texture reads are most of a pixel's cost. A
  // texture on the mesh's own coordinates is its look (a track's links), not detail: it stays.
  int mode = !tex ? 0 : (marks || ownUv) ? 2 : (quality_ == GraphicsQuality::Low ? 0 : 1);
  // Marks take the light and shadow of what they lie on (they multiply it).
  LitProgram* p = marks ? useLit(true, false, mode, false)
                        : useLit(false, frame_.mapped && !m.unlit, mode, !m.unlit, painted != nullptr);
  if (!p) return nullptr;
  if (painted) {
    glUniformMatrix4fv(p->paintedFromWorld, 1, GL_FALSE, &painted->fromWorld[0][0]);
    glActiveTexture(GL_TEXTURE2);
    glBindTexture(GL_TEXTURE_2D, painted->picture.get());
  }
  glUniform4f(p->tint, m.color.r, m.color.g, m.color.b, m.color.a);
  if (ownUv) glUniform2f(p->texOffset, uvOffset.x, uvOffset.y);
  glActiveTexture(GL_TEXTURE0);
  glBindTexture(GL_TEXTURE_2D, tex ? tex : white_.get());
  return p;
}

GlRenderer::LitProgram* GlRenderer::useLit(bool marks, bool shadows, int texture, bool lit, bool painted) {
  texture = std::clamp(texture, 0, 2);
  if (marks && texture == 1) texture = 0;  // marks have their own texture coordinates
  painted = painted && !marks;
  size_t key =
      (((static_cast<size_t>(marks) * 2 + static_cast<size_t>(shadows)) * 3 + static_cast<size_t>(texture)) * 2 +
       static_cast<size_t>(lit)) *
          2 +
      static_cast<size_t>(painted);
  std::unique_ptr<LitProgram>& slot = litPrograms_[key];
  if (!slot) {
    namespace sh = shaders;
    std::string defines = "#define SHADOWS " + std::to_string(shadows ? 1 : 0) + "\n#define TEXTURE " +
                          std::to_string(texture) + "\n#define LIT " + std::to_string(lit ? 1 : 0) +
                          "\n#define PAINTED " + std::to_string(painted ? 1 : 0) + "\n";
    auto withDefines = [&](const char* source) {
      std::string text(source);
      return text.insert(text.find('\n') + 1, defines);  // after the #version line
    };
    std::string vs = withDefines(marks ? sh::kMarkVert : sh::kMeshVert),
                fs = withDefines(marks ? sh::kMarkFrag : sh::kMeshFrag);
    std::string error;
    slot = std::make_unique<LitProgram>();
    LitProgram& p = *slot;
    p.program =
        marks ? buildProgram(vs.c_str(), fs.c_str(), {"aPosition", "", "", "aUv"}, error)
              : buildProgram(vs.c_str(), fs.c_str(),
                             {"aPosition", "aNormal", "aColor", "aUv", "aModel", "", "", "", "aNormalMatrix"}, error);
    if (!p.program) {
      warnOnce("RENDER: cannot build the " + std::string(marks ? "mark" : "mesh") + " shader with " + defines + error +
               "; what needs it is not drawn");
      return nullptr;
    }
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
    glUniform1i(p.tex, 0);
    glUniform1i(p.shadowMap, 1);
    glUniform1i(p.painted, 2);
    currentLit_ = &p;
  }
  LitProgram& p = *slot;
  if (!p.program) return nullptr;
  if (currentLit_ != &p) {
    glUseProgram(p.program.get());
    currentLit_ = &p;
  }
  if (p.picture != picture_) {
    p.picture = picture_;
    const FrameUniforms& f = frame_;
    glUniformMatrix4fv(p.viewProj, 1, GL_FALSE, &f.viewProj[0][0]);
    glUniformMatrix4fv(p.shadowViewProj, 1, GL_FALSE, &shadowViewProj_[0][0]);
    glUniform1f(p.shadowBias, kShadowBias);
    glUniform3fv(p.towardSun, 1, &lighting_.towardSun.x);
    glUniform3f(p.sun, lighting_.sun.r, lighting_.sun.g, lighting_.sun.b);
    glUniform3f(p.skyAmbient, lighting_.skyAmbient.r, lighting_.skyAmbient.g, lighting_.skyAmbient.b);
    glUniform3f(p.groundAmbient, lighting_.groundAmbient.r, lighting_.groundAmbient.g, lighting_.groundAmbient.b);
    glUniform3fv(p.eye, 1, &f.eye.x);
    glUniform3f(p.fogColor, f.horizon.r, f.horizon.g, f.horizon.b);
    glUniform2f(p.fog, f.fog.x, f.fog.y);
    glUniform1f(p.texScale, kWorldTextureScale);
  }
  return &p;
}

void GlRenderer::draw(Vec2 size, GLuint framebuffer) {
  glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
  glViewport(0, 0, static_cast<GLsizei>(size.x), static_cast<GLsizei>(size.y));
  glDisable(GL_CULL_FACE);
  glDepthMask(GL_TRUE);

  Camera* camera = viewCamera();

  if (!camera) {
    glClearColor(0.08f, 0.08f, 0.09f, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
  } else {
    View v;
    const Transform& t = camera->transform();
    v.eye = t.position();
    float nearClip = std::max(camera->nearClip, 0.01f);
    float farClip = std::max(camera->farClip, nearClip * 2);
    // Camera space has x right, y up and z forward; GL's eye space looks down -z.
    Mat4 view = glm::scale(Mat4(1), Vec3(1, 1, -1)) * glm::transpose(glm::mat4_cast(t.rotation())) *
                glm::translate(Mat4(1), -v.eye);
    float aspect = size.y > 0 ? size.x / size.y : 1;
    Mat4 proj =
        glm::perspective(glm::radians(std::clamp(camera->fieldOfView, 1.0f, 179.0f)), aspect, nearClip, farClip);
    v.view = view;
    v.viewProj = proj * view;
    v.inverseViewProj = glm::inverse(v.viewProj);
    v.horizon = camera->clearColor;
    v.hasFocus = camera->hasFocus;
    v.focus = camera->focus;
    v.focusBody = camera->focusBody.get();
    v.focalPixels = size.y / (2 * std::tan(glm::radians(std::clamp(camera->fieldOfView, 1.0f, 179.0f)) / 2));
    v.fogEnd = std::min(lighting_.fogEnd, farClip);
    v.fogStart = std::min(lighting_.fogStart, v.fogEnd * 0.5f);
    Mat4 m = glm::transpose(v.viewProj);
    for (int i = 0; i < 3; ++i) {
      v.planes[static_cast<size_t>(i * 2)] = m[3] + m[i];
      v.planes[static_cast<size_t>(i * 2 + 1)] = m[3] - m[i];
    }
    for (Vec4& p : v.planes) p /= glm::length(Vec3(p));

    const bool smooth = smoothEdges(size, framebuffer);
    const GLuint world = smooth ? sceneFramebuffer_.get() : framebuffer;
    glBindFramebuffer(GL_FRAMEBUFFER, world);
    Color c = camera->clearColor;
    glClearColor(c.r, c.g, c.b, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);

    bool mapped = drawShadowMap(v);
    glBindFramebuffer(GL_FRAMEBUFFER, world);
    glViewport(0, 0, static_cast<GLsizei>(size.x), static_cast<GLsizei>(size.y));

    // Each lit program gets these when it is first used in this picture.
    ++picture_;
    frame_ = FrameUniforms{v.viewProj, v.eye, v.horizon, Vec2(v.fogStart, v.fogEnd), mapped};
    currentLit_ = nullptr;
    glActiveTexture(GL_TEXTURE1);
    glBindTexture(GL_TEXTURE_2D, mapped ? shadowMap_.get() : 0);
    glActiveTexture(GL_TEXTURE0);

    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glDisable(GL_BLEND);
    drawMeshes(v, false);
    // The sky after the opaque world, so that the depth test skips every pixel the world covers.
    if (camera->sky) drawSky(v);
    glEnable(GL_BLEND);
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glDepthMask(GL_FALSE);
    glEnable(GL_POLYGON_OFFSET_FILL);
    if (!mapped) drawShadows(v);
    drawMarks(v);
    glDisable(GL_POLYGON_OFFSET_FILL);
    drawMeshes(v, true);
    drawParticles(v);
    glDepthMask(GL_TRUE);
    glDisable(GL_DEPTH_TEST);
    if (smooth) drawEdgePass(size, framebuffer);
  }
  drawUi(size);
  glBindVertexArray(0);
  glActiveTexture(GL_TEXTURE2);  // a picture of painted marks, drawn into next frame
  glBindTexture(GL_TEXTURE_2D, 0);
  glActiveTexture(GL_TEXTURE1);
  glBindTexture(GL_TEXTURE_2D, 0);
  glActiveTexture(GL_TEXTURE0);
}

bool GlRenderer::smoothEdges(Vec2 size, GLuint framebuffer) {
  if (quality_ != GraphicsQuality::High || sceneFailed_) return false;
  GLint samples = 0;
  glGetIntegerv(GL_SAMPLES, &samples);  // of `framebuffer`, bound by draw()
  if (samples > 1) return false;
  if (sceneSize_ == size && sceneFramebuffer_) return true;
  const auto w = static_cast<GLsizei>(size.x), h = static_cast<GLsizei>(size.y);
  sceneColor_ = makeTarget(GL_RGBA8, w, h, GL_RGBA, GL_UNSIGNED_BYTE);
  glBindTexture(GL_TEXTURE_2D, 0);
  sceneDepth_ = GlRenderbuffer::make();
  glBindRenderbuffer(GL_RENDERBUFFER, sceneDepth_.get());
  glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, w, h);
  glBindRenderbuffer(GL_RENDERBUFFER, 0);
  sceneFramebuffer_ = GlFramebuffer::make();
  glBindFramebuffer(GL_FRAMEBUFFER, sceneFramebuffer_.get());
  glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, sceneColor_.get(), 0);
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, sceneDepth_.get());
  const bool ok = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
  glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
  if (!ok) {
    warnOnce("RENDER: cannot make a " + std::to_string(w) + "x" + std::to_string(h) +
             " picture to smooth the edges in; they are drawn as they are");
    sceneColor_.reset();
    sceneDepth_.reset();
    sceneFramebuffer_.reset();
    sceneFailed_ = true;
    return false;
  }
  sceneSize_ = size;
  return true;
}

void GlRenderer::drawEdgePass(Vec2 size, GLuint framebuffer) {
  glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
  glViewport(0, 0, static_cast<GLsizei>(size.x), static_cast<GLsizei>(size.y));
  glDisable(GL_BLEND);
  glUseProgram(edgeProgram_.get());
  currentLit_ = nullptr;
  glUniform1i(loc_->edgeScene, 0);
  glUniform2f(loc_->edgeTexel, 1.0f / size.x, 1.0f / size.y);
  glActiveTexture(GL_TEXTURE0);
  glBindTexture(GL_TEXTURE_2D, sceneColor_.get());
  glBindVertexArray(skyVao_.get());
  glDrawArrays(GL_TRIANGLES, 0, 3);
  ++stats_.drawCalls;
  glBindTexture(GL_TEXTURE_2D, 0);
}

void GlRenderer::drawSky(const View& v) {
  glDepthMask(GL_FALSE);
  glUseProgram(skyProgram_.get());
  glUniformMatrix4fv(loc_->skyInverse, 1, GL_FALSE, &v.inverseViewProj[0][0]);
  glUniform3fv(loc_->skyEye, 1, &v.eye.x);
  glUniform3f(loc_->skyHorizon, v.horizon.r, v.horizon.g, v.horizon.b);
  glUniform3f(loc_->skyZenith, lighting_.zenith.r, lighting_.zenith.g, lighting_.zenith.b);
  glUniform3fv(loc_->skyTowardSun, 1, &lighting_.towardSun.x);
  glUniform3f(loc_->skySun, lighting_.sun.r, lighting_.sun.g, lighting_.sun.b);
  currentLit_ = nullptr;
  glBindVertexArray(skyVao_.get());
  glDrawArrays(GL_TRIANGLES, 0, 3);
  ++stats_.drawCalls;
  glDepthMask(GL_TRUE);
}

namespace {
constexpr float kSeeThroughAlpha = 0.3f;
constexpr float kFocusClearance = 2.5f;  // metres kept clear around the focus (the vehicle itself)

// True if the box, placed in the world by `world`, crosses the line of sight from the eye to the
// view's focus (short of the focus, so that what is followed never hides itself).
bool blocksFocus(Vec3 eye, Vec3 focus, const Mat4& world, Vec3 lo, Vec3 hi) {
  Vec3 to = focus - eye;
  float length = glm::length(to);
  if (length <= kFocusClearance) return false;
  Vec3 end = eye + to * ((length - kFocusClearance) / length);
  Vec3 wlo(1e30f), whi(-1e30f);
  for (int k = 0; k < 8; ++k) {
    Vec3 c(k & 1 ? hi.x : lo.x, k & 2 ? hi.y : lo.y, k & 4 ? hi.z : lo.z);
    Vec3 w = Vec3(world * Vec4(c, 1));
    wlo = glm::min(wlo, w);
    whi = glm::max(whi, w);
  }
  // Slab test of the segment eye..end against the world box.
  float t0 = 0, t1 = 1;
  Vec3 d = end - eye;
  for (int a = 0; a < 3; ++a) {
    if (std::fabs(d[a]) < 1e-6f) {
      if (eye[a] < wlo[a] || eye[a] > whi[a]) return false;
      continue;
    }
    float ta = (wlo[a] - eye[a]) / d[a], tb = (whi[a] - eye[a]) / d[a];
    if (ta > tb) std::swap(ta, tb);
    t0 = std::max(t0, ta);
    t1 = std::min(t1, tb);
    if (t0 > t1) return false;
  }
  return true;
}

bool partOf(const GameObject& o, const GameObject* body) {
  for (const GameObject* p = &o; p && body; p = p->parent())
    if (p == body) return true;
  return false;
}
}  // namespace

void GlRenderer::drawMeshes(const View& v, bool transparent) {
  auto drawStatic = [&](bool transparentBatches) {
    for (const StaticBatch& b : staticBatches_) {
      const Material& m = materialFor(b.material);
      if (m.transparent != transparentBatches) continue;
      if (!v.sees(b.centre, b.radius)) {
        ++stats_.staticCulled;
        continue;
      }
      if (!useMaterial(m, false)) continue;
      const bool coarse = b.coarseIndices > 0 && glm::distance(b.centre, v.eye) - b.radius >= b.coarseBeyond;
      glBindVertexArray(coarse ? b.coarseVao.get() : b.vao.get());
      glDrawElements(GL_TRIANGLES, coarse ? b.coarseIndices : b.indices, GL_UNSIGNED_INT, nullptr);
      ++stats_.drawCalls;
      ++stats_.staticBatches;
    }
  };
  std::vector<DrawItem> items;
  for (MeshRenderer* r : moving_) {
    const Material& m = materialFor(r->material);
    const MeshGpu* g = meshFor(r->mesh);
    if (!g) continue;
    const Mat4& world = r->transform().localToWorld();
    Vec3 lo = g->source->boundsMin, hi = g->source->boundsMax;
    // An opaque mesh in the way of the focus is drawn with the transparent ones, faded.
    const bool seeThrough = !m.transparent && v.hasFocus && blocksFocus(v.eye, v.focus, world, lo, hi) &&
                            !partOf(r->gameObject(), v.focusBody);
    if ((m.transparent || seeThrough) != transparent) continue;
    Vec3 centre = Vec3(world * Vec4((lo + hi) * 0.5f, 1));
    float scale = std::max({glm::length(Vec3(world[0])), glm::length(Vec3(world[1])), glm::length(Vec3(world[2]))});
    if (!v.sees(centre, glm::length(hi - lo) * 0.5f * scale + 0.01f)) {
      ++stats_.meshesCulled;
      continue;
    }
    const float distance = glm::length(centre - v.eye);
    const MarkCanvas* painted = nullptr;
    if (r->takesMarks)
      for (const MarkCanvas& c : markCanvases_)
        if (c.renderer == r && c.picture) painted = &c;
    // A mesh with marks painted in is drawn in full, whatever its distance: its picture is of it.
    items.push_back(DrawItem{r, painted ? g : detailFor(g, distance), &m, distance, seeThrough, painted});
  }
  if (transparent) {
    // Far to near; transparent static scenery first, as one item each.
    std::stable_sort(items.begin(), items.end(), [](auto& a, auto& b) { return a.distance > b.distance; });
    drawStatic(true);
  } else {
    // Near to far, so that what is in front hides what is behind before it is shaded, and every
    // mesh of one material together, nearest first, so that they are one draw.
    std::stable_sort(items.begin(), items.end(), [](auto& a, auto& b) { return a.distance < b.distance; });
    std::map<std::pair<const MeshGpu*, const Material*>, size_t> group;
    std::vector<size_t> rank(items.size());
    for (size_t i = 0; i < items.size(); ++i)
      rank[i] = group.try_emplace({items[i].mesh, items[i].material}, group.size()).first->second;
    std::vector<size_t> order(items.size());
    for (size_t i = 0; i < order.size(); ++i) order[i] = i;
    std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) { return rank[a] < rank[b]; });
    std::vector<DrawItem> sorted;
    sorted.reserve(items.size());
    for (size_t i : order) sorted.push_back(items[i]);
    items.swap(sorted);
  }
  // Every run of items with one mesh and material is one instanced draw.
  instanceScratch_.clear();
  for (const DrawItem& item : items) {
    const Mat4& world = item.renderer->transform().localToWorld();
    instanceScratch_.push_back(Instance{world, glm::transpose(glm::inverse(glm::mat3(world)))});
  }
  GrowingBuffer& buffer = *instanceBuffers_[transparent ? 1 : 0];
  if (!instanceScratch_.empty()) {
    glBindVertexArray(0);
    buffer.reserve(instanceScratch_.size() * sizeof(Instance));
    buffer.write(0, instanceScratch_.data(), instanceScratch_.size() * sizeof(Instance));
  }
  for (size_t first = 0; first < items.size();) {
    const DrawItem& item = items[first];
    size_t end = first + 1;
    const bool ownUv = static_cast<bool>(item.mesh->uvbo);
    const Vec2 uvOffset = item.renderer->mainTextureOffset;
    while (end < items.size() && items[end].mesh == item.mesh && items[end].material == item.material &&
           items[end].seeThrough == item.seeThrough && items[end].painted == item.painted &&
           (!ownUv || items[end].renderer->mainTextureOffset == uvOffset))
      ++end;
    LitProgram* p = nullptr;
    if (item.seeThrough) {
      Material faded = *item.material;
      faded.color.a *= kSeeThroughAlpha;
      p = useMaterial(faded, false, ownUv, uvOffset, item.painted);
    } else {
      p = useMaterial(*item.material, false, ownUv, uvOffset, item.painted);
    }
    if (p) drawInstances(*item.mesh, buffer, first, end - first);
    first = end;
  }
  // The static scenery after the moving meshes near the camera (the vehicle), which hide part of it.
  if (!transparent) drawStatic(false);
}

void GlRenderer::drawInstances(const MeshGpu& mesh, const GrowingBuffer& instances, size_t first, size_t count) {
  glBindVertexArray(mesh.vao.get());
  glBindBuffer(GL_ARRAY_BUFFER, instances.id());
  auto stride = static_cast<GLsizei>(sizeof(Instance));
  size_t base = first * sizeof(Instance);
  for (GLuint c = 0; c < 4; ++c) {
    glEnableVertexAttribArray(kModel + c);
    glVertexAttribPointer(kModel + c, 4, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<void*>(base + offsetof(Instance, model) + c * sizeof(Vec4)));
    glVertexAttribDivisor(kModel + c, 1);
  }
  for (GLuint c = 0; c < 3; ++c) {
    glEnableVertexAttribArray(kNormalMatrix + c);
    glVertexAttribPointer(kNormalMatrix + c, 3, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<void*>(base + offsetof(Instance, normal) + c * sizeof(Vec3)));
    glVertexAttribDivisor(kNormalMatrix + c, 1);
  }
  glDrawElementsInstanced(GL_TRIANGLES, mesh.indices, GL_UNSIGNED_INT, nullptr, static_cast<GLsizei>(count));
  ++stats_.drawCalls;
  stats_.meshesDrawn += static_cast<int>(count);
}

void GlRenderer::drawMarks(const View& v) {
  // The quads of the blocks of marks that can be seen: in view and short of full fog (where a mark
  // leaves what it lies on as it is), each block from the coarsest set of quads that strays from
  // its marks by under a pixel at its distance: a long trail is mostly far away, and on a software
  // driver every triangle costs set-up work on the main thread however small it is.
  constexpr size_t kSets = MarkTrails::kSets;
  auto& trails = trails_.trails();
  markIndexList_.clear();
  markDraws_.clear();
  for (size_t i = 0; i < trails.size(); ++i) {
    const MarkTrails::Trail& t = trails[i];
    markBlockSets_.assign(t.blocks.size(), kSets);  // kSets: not drawn
    for (size_t b = 0; b < t.blocks.size(); ++b) {
      const MarkTrails::Block& block = t.blocks[b];
      float distance = glm::length(glm::max(glm::max(block.lo - v.eye, v.eye - block.hi), Vec3(0)));
      if (distance >= v.fogEnd || !v.seesBox(block.lo, block.hi)) continue;
      size_t set = kSets - 1;
      while (set > 0 && distance < MarkTrails::kReach[set] * v.focalPixels) --set;
      markBlockSets_[b] = static_cast<uint8_t>(set);
    }
    // One draw per set of quads, of the blocks drawn from it.
    for (size_t set = 0; set < kSets; ++set) {
      const size_t first = markIndexList_.size();
      for (size_t b = 0; b < t.blocks.size(); ++b) {
        if (markBlockSets_[b] != set) continue;
        auto [from, to] = t.blockQuads(b, set);
        for (size_t q = from; q < to; ++q)
          for (uint32_t k : MarkQuad::kIndices) markIndexList_.push_back(static_cast<uint32_t>(q * 4) + k);
      }
      if (markIndexList_.size() > first) markDraws_.push_back({i, set, first, markIndexList_.size() - first});
    }
  }
  if (markDraws_.empty()) return;
  glBindVertexArray(0);
  markIndices_.reserve(markIndexList_.size() * sizeof(uint32_t));
  markIndices_.write(0, markIndexList_.data(), markIndexList_.size() * sizeof(uint32_t));

  glPolygonOffset(-1, -2);
  // The picture times the mark's colour; its alpha stays. Each pixel takes one mark, the first drawn
  // there: wheels run in each other's tracks and a worked field is driven over again and again, and
  // on a software driver every layer of marks costs as much as the ground under it. (Without a
  // stencil buffer the test passes and the layers darken each other.)
  glBlendFuncSeparate(GL_DST_COLOR, GL_ZERO, GL_ZERO, GL_ONE);
  glEnable(GL_STENCIL_TEST);
  glStencilFunc(GL_NOTEQUAL, 1, 0xff);
  glStencilOp(GL_KEEP, GL_KEEP, GL_REPLACE);
  for (const MarkDraw& part : markDraws_) {
    const std::string& name = MarkQuad::materialName(trails[part.trail].material);
    if (!useMaterial(materialFor(name), true)) continue;
    TrailGpu& g = trailGpu_[part.trail];
    glBindVertexArray(g.sets[part.set].vao.get());
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, markIndices_.id());
    glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(part.count), GL_UNSIGNED_INT,
                   reinterpret_cast<void*>(part.first * sizeof(uint32_t)));
    ++stats_.drawCalls;
    ++stats_.markBatches;
    stats_.markQuadsDrawn += static_cast<int>(part.count / 6);
  }
  glDisable(GL_STENCIL_TEST);
  glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
}

void GlRenderer::drawShadows(const View& v) {
  const Assets& assets = engine_.assets();
  std::vector<MarkVertex> quads;
  auto addCaster = [&](MeshRenderer* caster) {
    const Mat4& world = caster->transform().localToWorld();
    Mat4 toLocal = glm::inverse(world);
    Vec3 lo(1e30f), hi(-1e30f);
    float bottom = 1e30f;
    // The caster and the renderers under it (a vehicle's wheels) make one shadow.
    std::vector<GameObject*> stack{&caster->gameObject()};
    while (!stack.empty()) {
      GameObject* o = stack.back();
      stack.pop_back();
      if (!o->activeInHierarchy()) continue;
      for (auto* r : o->getComponents<MeshRenderer>()) {
        const Mesh* mesh = r->enabled() ? assets.mesh(r->mesh) : nullptr;
        if (!mesh) continue;
        const Mat4& m = r->transform().localToWorld();
        for (Vec3 p : corners(mesh->boundsMin, mesh->boundsMax)) {
          Vec3 w = Vec3(m * Vec4(p, 1));
          bottom = std::min(bottom, w.y);
          Vec3 l = Vec3(toLocal * Vec4(w, 1));
          lo = glm::min(lo, l);
          hi = glm::max(hi, l);
        }
      }
      for (auto& ch : o->children()) stack.push_back(ch.get());
    }
    if (bottom > 1e29f) return;
    Vec3 pad = (hi - lo) * 0.3f;
    lo -= pad, hi += pad;
    // The spot falls a little away from the sun, the more the taller the caster.
    float height = std::max(Vec3(world * Vec4(0, hi.y, 0, 1)).y - bottom, 0.0f);
    Vec3 away = Vec3(-lighting_.towardSun.x, 0, -lighting_.towardSun.z) / std::max(lighting_.towardSun.y, 0.3f) *
                std::min(height * 0.3f, 1.5f);
    Vec3 local[4] = {Vec3(hi.x, lo.y, lo.z), Vec3(lo.x, lo.y, lo.z), Vec3(lo.x, lo.y, hi.z), Vec3(hi.x, lo.y, hi.z)};
    Vec3 centre(0);
    for (size_t k = 0; k < 4; ++k) {
      Vec3 w = Vec3(world * Vec4(local[k], 1)) + away;
      w.y = bottom + kShadowLift;
      centre += w * 0.25f;
      quads.push_back(MarkVertex{w, Vec3(0, 1, 0), MarkQuad::kUv[k]});
    }
    if (!v.sees(centre, glm::length(hi - lo))) quads.resize(quads.size() - 4);
  };
  for (auto* list : {&moving_, &static_})
    for (MeshRenderer* r : *list)
      if (r->castShadow) addCaster(r);
  if (quads.empty()) return;
  size_t count = quads.size() / 4;
  ensureQuadIndices(count);
  glBindVertexArray(0);
  shadowBuffer_.reserve(quads.size() * sizeof(MarkVertex));
  shadowBuffer_.write(0, quads.data(), quads.size() * sizeof(MarkVertex));
  LitProgram* p = useLit(false, false, 2, false);
  if (!p) return;
  glUniform4f(p->tint, kShadowTint.r, kShadowTint.g, kShadowTint.b, kShadowTint.a);
  glActiveTexture(GL_TEXTURE0);
  glBindTexture(GL_TEXTURE_2D, blob_.get());
  glPolygonOffset(-1, -1);
  glBindVertexArray(shadowVao_.get());
  glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(count * 6), GL_UNSIGNED_INT, nullptr);
  ++stats_.drawCalls;
  stats_.shadows = static_cast<int>(count);
}

void GlRenderer::drawUi(Vec2 size) {
  painter_.clear();
  painter_.setFont(font_.loaded() ? &font_ : nullptr, fontAtlas_);
  paintCanvases(painter_, canvases_, size, engine_.assets());
  if (overlay_) overlay_(painter_, size);
  if (painter_.vertices().empty()) return;
  glBindVertexArray(0);
  uiBuffer_.reserve(painter_.vertices().size() * sizeof(UiVertex));
  uiBuffer_.write(0, painter_.vertices().data(), painter_.vertices().size() * sizeof(UiVertex));
  glDisable(GL_DEPTH_TEST);
  glEnable(GL_BLEND);
  glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  glUseProgram(uiProgram_.get());
  glUniform2f(loc_->uiScreen, size.x, size.y);
  glUniform1i(loc_->uiTex, 0);
  glActiveTexture(GL_TEXTURE0);
  glBindVertexArray(uiVao_.get());
  for (const UiPainter::Run& run : painter_.runs()) {
    glBindTexture(GL_TEXTURE_2D, imageTexture(run.texture));
    glDrawArrays(GL_TRIANGLES, static_cast<GLint>(run.first), static_cast<GLsizei>(run.count));
    ++stats_.drawCalls;
  }
}

// ---- Particles -----------------------------------------------------------------------------------

// The instance layout of the particle batch, on the current storage of its buffer.
void GlRenderer::particleLayout() {
  glBindVertexArray(particleVao_.get());
  glBindBuffer(GL_ARRAY_BUFFER, particleBuffer_.id());
  auto stride = static_cast<GLsizei>(sizeof(ParticleInstance));
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride,
                        reinterpret_cast<void*>(offsetof(ParticleInstance, position)));
  glVertexAttribDivisor(0, 1);
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 1, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(ParticleInstance, size)));
  glVertexAttribDivisor(1, 1);
  glEnableVertexAttribArray(2);
  glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(ParticleInstance, color)));
  glVertexAttribDivisor(2, 1);
  glBindVertexArray(0);
}

void GlRenderer::updateParticles(float dt) {
  const auto& kinds = particleKinds();
  if (quality_ == GraphicsQuality::Low) {
    if (!emitterStates_.empty()) {
      emitterStates_.clear();
      particlePools_.assign(kinds.size(), ParticlePool());
    }
    return;
  }
  for (size_t k = 0; k < kinds.size(); ++k) particlePools_[k].update(kinds[k], dt);
  std::unordered_map<const ParticleEmitter*, EmitterState> seen;
  for (ParticleEmitter* e : emitters_) {
    int k = particleKind(e->kind);
    if (k < 0) {
      warnOnce("RENDER: " + e->gameObject().path() + ": no particle kind '" + e->kind +
               "' (there are dust, clods, mist, chaff and knock); it emits nothing");
      continue;
    }
    const Mat4& m = e->transform().localToWorld();
    Vec3 at(m[3]), right = glm::normalize(Vec3(m[0])), up = glm::normalize(Vec3(m[1])),
                   forward = glm::normalize(Vec3(m[2]));
    EmitterState state;
    if (auto it = emitterStates_.find(e); it != emitterStates_.end() && !it->second.alive.expired())
      state = it->second;
    else
      state = EmitterState{e->aliveToken(), at, 0};
    float moved = glm::distance(at, state.last);
    if (moved > 5) moved = 0;  // placed somewhere else, not driven there
    state.owed += moved * std::max(e->perMetre, 0.0f) + dt * std::max(e->perSecond, 0.0f);
    state.last = at;
    int n = std::min(static_cast<int>(state.owed), 24) + e->takeBurst();
    state.owed -= std::floor(state.owed);
    const auto kind = static_cast<size_t>(k);
    for (int i = 0; i < n; ++i) {
      float across = (static_cast<float>(i) + 0.5f) / static_cast<float>(n) - 0.5f;
      particlePools_[kind].emit(kinds[kind], at + right * (across * e->spread), right, up, forward);
    }
    seen[e] = state;
  }
  emitterStates_.swap(seen);
}

void GlRenderer::drawParticles(const View& v) {
  if (quality_ == GraphicsQuality::Low) return;
  const auto& kinds = particleKinds();
  Mat4 inverseView = glm::inverse(v.view);
  Vec3 right = glm::normalize(Vec3(inverseView[0])), up = glm::normalize(Vec3(inverseView[1]));
  bool bound = false;
  for (size_t k = 0; k < kinds.size(); ++k) {
    particleScratch_.clear();
    particlePools_[k].instances(kinds[k], particleScratch_);
    if (particleScratch_.empty()) continue;
    if (!bound) {
      glUseProgram(particleProgram_.get());
      glUniformMatrix4fv(loc_->particleViewProj, 1, GL_FALSE, &v.viewProj[0][0]);
      glUniform3fv(loc_->particleRight, 1, &right.x);
      glUniform3fv(loc_->particleUp, 1, &up.x);
      glUniform3fv(loc_->particleEye, 1, &v.eye.x);
      glUniform3f(loc_->particleFogColor, v.horizon.r, v.horizon.g, v.horizon.b);
      glUniform2f(loc_->particleFog, v.fogStart, v.fogEnd);
      bound = true;
    }
    size_t bytes = particleScratch_.size() * sizeof(ParticleInstance);
    glBindVertexArray(0);
    if (particleBuffer_.reserve(bytes)) particleLayout();  // new storage: point the layout at it
    particleBuffer_.write(0, particleScratch_.data(), bytes);
    glBindVertexArray(particleVao_.get());
    glDrawArraysInstanced(GL_TRIANGLE_STRIP, 0, 4, static_cast<GLsizei>(particleScratch_.size()));
    ++stats_.drawCalls;
    ++stats_.particleBatches;
    stats_.particles += particleScratch_.size();
  }
  if (bound) {
    glBindVertexArray(0);
    currentLit_ = nullptr;
  }
}

// ---- The sun's shadow map -----------------------------------------------------------------------

Camera* GlRenderer::viewCamera() const {
  for (Camera* c : cameras_)
    if (c->main) return c;
  return cameras_.empty() ? nullptr : cameras_.front();
}

bool GlRenderer::ensureShadowMap(int size) {
  if (shadowSize_ == size) return static_cast<bool>(shadowMap_);
  shadowSize_ = size;
  shadowMap_ = makeTarget(GL_DEPTH_COMPONENT24, size, size, GL_DEPTH_COMPONENT, GL_UNSIGNED_INT);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
  shadowFramebuffer_ = GlFramebuffer::make();
  glBindFramebuffer(GL_FRAMEBUFFER, shadowFramebuffer_.get());
  glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, shadowMap_.get(), 0);
  GLenum none = GL_NONE;
  glDrawBuffers(1, &none);
  glReadBuffer(GL_NONE);
  bool ok = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  if (!ok) {
    warnOnce("RENDER: cannot make a " + std::to_string(size) + "x" + std::to_string(size) +
             " shadow map; blob shadows are drawn instead");
    shadowMap_.reset();
    shadowFramebuffer_.reset();
  }
  return ok;
}

void GlRenderer::rebuildShadowCasters() {
  const Assets& assets = engine_.assets();
  casters_.clear();
  std::vector<Piece> pieces;
  for (MeshRenderer* r : static_) {
    const Mesh* mesh = r->castShadow ? assets.mesh(r->mesh) : nullptr;
    if (mesh && !materialFor(r->material).transparent) pieces.push_back(pieceOf(*r, versionOf(assets, *mesh, -1)));
  }
  glBindVertexArray(0);
  std::vector<Vec3> positions;
  std::vector<uint32_t> indices;
  chunk(pieces, 0, pieces.size(), kChunkVertices, [&](size_t first, size_t last) {
    positions.clear();
    indices.clear();
    for (size_t i = first; i < last; ++i) {
      const Mat4& m = pieces[i].renderer->transform().localToWorld();
      auto base = static_cast<uint32_t>(positions.size());
      for (const Vertex& v : pieces[i].mesh->vertices) positions.push_back(Vec3(m * Vec4(v.position, 1)));
      appendTriangles(*pieces[i].mesh, base, indices);
    }
    if (indices.empty()) return;
    CasterBatch b;
    std::tie(b.centre, b.radius) = sphereOf(pieces, first, last);
    uploadIndexed(b.vao, b.vbo, b.ibo, positions, indices, positionLayout);
    b.indices = static_cast<GLsizei>(indices.size());
    casters_.push_back(std::move(b));
  });
}

bool GlRenderer::drawShadowMap(const View& v) {
  int size = shadowMapSize(quality_);
  if (size == 0 || !ensureShadowMap(size)) return false;
  // The part of the view to shadow: from the eye out to the shadow distance (along the view), held
  // in a sphere so that turning the camera does not change the map's scale.
  float reach = std::min(lighting_.shadowDistance, v.fogEnd);
  auto unproject = [&](float x, float y, float z) {
    Vec4 p = v.inverseViewProj * Vec4(x, y, z, 1);
    return Vec3(p) / p.w;
  };
  Vec3 farCentre = unproject(0, 0, 1);
  Vec3 forward = glm::normalize(farCentre - v.eye);
  std::array<Vec3, 8> slice;
  size_t n = 0;
  for (float x : {-1.0f, 1.0f})
    for (float y : {-1.0f, 1.0f}) {
      slice[n++] = unproject(x, y, -1);
      Vec3 d = glm::normalize(unproject(x, y, 1) - v.eye);
      slice[n++] = v.eye + d * (reach / std::max(glm::dot(d, forward), 0.05f));
    }
  Vec3 centre(0);
  for (const Vec3& p : slice) centre += p / 8.0f;
  float radius = 1;
  for (const Vec3& p : slice) radius = std::max(radius, glm::distance(p, centre));
  radius = std::ceil(radius);
  // Looking down from the sun at the sphere; snapped to whole texels so that moving the camera does
  // not make the shadow edges crawl.
  Vec3 sun = glm::normalize(lighting_.towardSun);
  Vec3 up = std::fabs(sun.y) > 0.99f ? Vec3(0, 0, 1) : Vec3(0, 1, 0);
  Mat4 lightView = glm::lookAt(centre + sun * (kShadowDepth - radius), centre, up);
  Mat4 proj = glm::ortho(-radius, radius, -radius, radius, 0.0f, kShadowDepth);
  Vec4 origin = proj * lightView * Vec4(0, 0, 0, 1) * (static_cast<float>(size) / 2);
  proj[3][0] += (std::round(origin.x) - origin.x) * 2 / static_cast<float>(size);
  proj[3][1] += (std::round(origin.y) - origin.y) * 2 / static_cast<float>(size);
  shadowViewProj_ = proj * lightView;

  glActiveTexture(GL_TEXTURE1);
  glBindTexture(GL_TEXTURE_2D, 0);  // not read while it is drawn
  glActiveTexture(GL_TEXTURE0);
  glBindFramebuffer(GL_FRAMEBUFFER, shadowFramebuffer_.get());
  glViewport(0, 0, size, size);
  glDepthMask(GL_TRUE);
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LESS);
  glDisable(GL_BLEND);
  glClear(GL_DEPTH_BUFFER_BIT);
  glEnable(GL_POLYGON_OFFSET_FILL);
  glPolygonOffset(2, 4);  // the slope-scaled part of the bias; the shader adds a little more
  glUseProgram(shadowProgram_.get());
  glUniformMatrix4fv(loc_->casterViewProj, 1, GL_FALSE, &shadowViewProj_[0][0]);
  // The static casters whose stretch of the world falls across the map (at any depth towards the sun).
  for (const CasterBatch& b : casters_) {
    Vec4 at = shadowViewProj_ * Vec4(b.centre, 1);
    float reachNdc = b.radius / radius + 1;
    if (std::fabs(at.x) > reachNdc || std::fabs(at.y) > reachNdc) continue;
    glBindVertexArray(b.vao.get());
    glDrawElements(GL_TRIANGLES, b.indices, GL_UNSIGNED_INT, nullptr);
    ++stats_.drawCalls;
  }
  // The moving casters, every one of a mesh in one instanced draw.
  std::vector<std::pair<const MeshGpu*, const Mat4*>> casters;
  for (MeshRenderer* r : moving_) {
    const Material& m = materialFor(r->material);
    if (m.transparent || m.unlit) continue;
    const MeshGpu* g = meshFor(r->mesh);
    if (!g) continue;
    const Mat4& world = r->transform().localToWorld();
    Vec3 lo = g->source->boundsMin, hi = g->source->boundsMax;
    Vec3 middle = Vec3(world * Vec4((lo + hi) * 0.5f, 1));
    float scale = std::max({glm::length(Vec3(world[0])), glm::length(Vec3(world[1])), glm::length(Vec3(world[2]))});
    float across = glm::length(hi - lo) * scale;
    // Small things (a crop's stalks, a marker) would cost a draw call each for a speck of shadow.
    if (across < kSmallestCaster || glm::distance(middle, centre) > radius + across * 0.5f) continue;
    if (across < kSmallCaster && glm::distance(middle, v.eye) > kSmallCasterReach) continue;
    casters.emplace_back(detailFor(g, -1), &world);
  }
  std::stable_sort(casters.begin(), casters.end(), [](auto& a, auto& b) { return a.first < b.first; });
  instanceScratch_.clear();
  for (auto& [g, world] : casters) instanceScratch_.push_back(Instance{*world, glm::mat3(1)});
  GrowingBuffer& buffer = *instanceBuffers_[2];
  if (!casters.empty()) {
    glBindVertexArray(0);
    buffer.reserve(instanceScratch_.size() * sizeof(Instance));
    buffer.write(0, instanceScratch_.data(), instanceScratch_.size() * sizeof(Instance));
  }
  for (size_t first = 0; first < casters.size();) {
    size_t end = first + 1;
    while (end < casters.size() && casters[end].first == casters[first].first) ++end;
    drawInstances(*casters[first].first, buffer, first, end - first);
    stats_.meshesDrawn -= static_cast<int>(end - first);  // counted as casters, not as meshes drawn
    stats_.shadowCasters += static_cast<int>(end - first);
    first = end;
  }
  glDisable(GL_POLYGON_OFFSET_FILL);
  glDepthFunc(GL_LEQUAL);
  glBindVertexArray(0);
  return true;
}

// ---- Captures -------------------------------------------------------------------------------------

bool GlRenderer::capture(int superSize, std::string& png) {
  if (!ready_) return false;
  int scale = std::clamp(superSize, 1, kMaxSuperSize);
  GLint maxSize = 0, maxViewport[2] = {0, 0};
  glGetIntegerv(GL_MAX_RENDERBUFFER_SIZE, &maxSize);
  glGetIntegerv(GL_MAX_VIEWPORT_DIMS, maxViewport);
  float limit = static_cast<float>(std::min({maxSize, maxViewport[0], maxViewport[1]}));
  while (scale > 1 && std::max(viewport_.x, viewport_.y) * static_cast<float>(scale) > limit) --scale;
  if (scale != superSize)
    engine_.log().warning("capture: size factor " + std::to_string(superSize) + " is out of reach; using " +
                          std::to_string(scale));
  int w = static_cast<int>(viewport_.x) * scale, h = static_cast<int>(viewport_.y) * scale;
  if (w <= 0 || h <= 0) return false;

  GlFramebuffer fbo = GlFramebuffer::make();
  GlRenderbuffer color = GlRenderbuffer::make(), depth = GlRenderbuffer::make();
  glBindRenderbuffer(GL_RENDERBUFFER, color.get());
  glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, w, h);
  glBindRenderbuffer(GL_RENDERBUFFER, depth.get());
  glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, w, h);
  glBindFramebuffer(GL_FRAMEBUFFER, fbo.get());
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, color.get());
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, depth.get());
  bool ok = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
  std::vector<unsigned char> pixels;
  if (ok) {
    // The picture is drawn again at the capture's size, from the scene as it is now.
    RenderStats kept = stats_;
    collect(engine_.scene());
    draw(Vec2(static_cast<float>(w), static_cast<float>(h)), fbo.get());
    stats_ = kept;
    pixels.resize(static_cast<size_t>(w) * h * 4);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, w, h, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
  }
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  if (!ok) {
    engine_.log().error("capture: cannot make a " + std::to_string(w) + "x" + std::to_string(h) +
                        " picture; nothing written");
    return false;
  }
  // GL's rows run bottom up; a PNG's top down. The picture is opaque.
  std::vector<unsigned char> flipped(pixels.size());
  size_t row = static_cast<size_t>(w) * 4;
  for (int y = 0; y < h; ++y)
    std::copy_n(pixels.begin() + static_cast<std::ptrdiff_t>(static_cast<size_t>(h - 1 - y) * row), row,
                flipped.begin() + static_cast<std::ptrdiff_t>(static_cast<size_t>(y) * row));
  for (size_t i = 3; i < flipped.size(); i += 4) flipped[i] = 255;
  png.clear();
  auto append = [](void* to, void* data, int size) {
    static_cast<std::string*>(to)->append(static_cast<const char*>(data), static_cast<size_t>(size));
  };
  if (!stbi_write_png_to_func(append, &png, w, h, 4, flipped.data(), static_cast<int>(row))) {
    engine_.log().error("capture: cannot make a PNG of the picture; nothing written");
    return false;
  }
  return true;
}

}  // namespace furrow::platform
