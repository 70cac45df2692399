/*
 * Looks up materials and textures by name for the render passes and sets up the GL state for lit
 * draws. makeGl() creates the textures and indices needed from the start, textureFor() adds others
 * on first use, and dropGl() empties both kinds so that they can be made again. For a lit mesh
 * useMaterial() comes first, since drawInstances() draws with whatever program and textures are
 * bound.
 */
#include "engine/platform/render_context.h"

#include <vector>

#include "engine/engine.h"
#include "engine/platform/mark_canvases.h"
#include "engine/platform/textures.h"
#include "engine/platform/vertex_layouts.h"

namespace furrow::platform {

// The callbacks hold `this`, so the context must stay at one address. They also reach warned_ and
// engine_, which are constructed after these members, so they may run only once construction is
// over.
RenderContext::RenderContext(Engine& engine)
    : meshes(engine.assets(), [this](const std::string& text) { warnOnce(text); }),
      scenery(engine.assets(), [this](const std::string& text) { warnOnce(text); }),
      lit(lighting, [this](const std::string& text) { warnOnce(text); }),
      engine_(engine) {
  defaultMaterial_.color = Color{0.8f, 0.8f, 0.8f, 1};
}

const Assets& RenderContext::assets() const { return engine_.assets(); }
Log& RenderContext::log() { return engine_.log(); }

void RenderContext::warnOnce(const std::string& text) {
  // The whole text is the key, so the same message about another name is still logged once.
  if (warned_.insert(text).second) engine_.log().warning(text);
}

bool RenderContext::makeGl(std::string& error) {
  Image8 white;
  white.width = white.height = 1;
  white.rgba = {255, 255, 255, 255};
  // One white pixel leaves a colour unchanged when multiplied; useMaterial() binds it where there
  // is no texture.
  white_ = uploadTexture(white, false);
  blob_ = uploadTexture(makeBlobTexture(), false);
  ensureQuadIndices(4096);
  defaultAttributes();
  return lit.prebuild(error);
}

void RenderContext::dropGl() {
  lit.drop();
  meshes.drop();
  scenery.drop();
  textures_.clear();
  white_.reset();
  blob_.reset();
  quadIndices_.drop();
  // The count must fall with the storage, or ensureQuadIndices() would return early with no
  // indices behind it.
  quadIndexCount_ = 0;
}

const Material& RenderContext::materialFor(const std::string& name) {
  if (name.empty()) return defaultMaterial_;
  if (const Material* m = engine_.assets().material(name)) return *m;
  warnOnce("RENDER: no material named '" + name + "'; drawn in grey");
  return defaultMaterial_;
}

GLuint RenderContext::textureFor(const std::string& name) {
  if (name.empty()) return 0;
  auto it = textures_.find(name);
  if (it != textures_.end()) return it->second.get();
  Image8 img = makeTexture(name);
  GlTexture t = img.width > 0 ? uploadTexture(img, true) : GlTexture{};
  if (!t)
    warnOnce("RENDER: no generated texture named '" + name +
             "' (there are ground, field, road, mark, track, furrows and seed_rows); drawn plain");
  // An empty texture is stored too, so an unknown name is not generated again on every draw; later
  // lookups find it and return 0.
  return (textures_[name] = std::move(t)).get();
}

void RenderContext::ensureQuadIndices(size_t quads) {
  if (quads <= quadIndexCount_) return;
  // At least doubles, so slowly rising demand rebuilds rarely: asking for 5000 after 4096 makes
  // 8192.
  size_t n = std::max(quads, quadIndexCount_ * 2);
  std::vector<uint32_t> indices;
  indices.reserve(n * 6);
  // Quad q uses vertices 4q to 4q + 3, so quad 2 starts at vertex 8. The list is rewritten from
  // the start each time it grows.
  for (size_t q = 0; q < n; ++q)
    for (uint32_t i : MarkQuad::kIndices) indices.push_back(static_cast<uint32_t>(q * 4) + i);
  // The element buffer binding is part of the bound vertex array, so none may be bound here or its
  // index buffer would be replaced.
  glBindVertexArray(0);
  quadIndices_.reserve(indices.size() * sizeof(uint32_t));
  quadIndices_.write(0, indices.data(), indices.size() * sizeof(uint32_t));
  quadIndexCount_ = n;
}

LitProgram* RenderContext::useMaterial(const Material& m, bool marks, bool ownUv, Vec2 uvOffset,
                                       const MarkCanvas* painted) {
  GLuint tex = textureFor(m.texture);
  // Low quality leaves out the world's detail textures (their average is mid grey, so the colours
  // stay the same on the whole): on a software driver texture reads are most of a pixel's cost. A
  // texture on the mesh's own coordinates is its look (a track's links), not detail: it stays.
  int mode = !tex               ? LitPrograms::kPlain
             : (marks || ownUv) ? LitPrograms::kOwn
                                : (quality == GraphicsQuality::Low ? LitPrograms::kPlain : LitPrograms::kWorld);
  // Marks take the light and shadow of what they lie on (they multiply it).
  LitProgram* p = marks ? lit.use(true, false, mode, false)
                        : lit.use(false, lit.uniforms().mapped && !m.unlit, mode, !m.unlit, painted != nullptr);
  // Null means there is no program to draw with, and the caller has to skip the draw.
  if (!p) return nullptr;
  if (painted) {
    glUniformMatrix4fv(p->paintedFromWorld, 1, GL_FALSE, &painted->fromWorld[0][0]);
    // The painted marks go on unit 2; unit 0 is selected again below for the material's own
    // texture and stays active.
    glActiveTexture(GL_TEXTURE2);
    glBindTexture(GL_TEXTURE_2D, painted->picture.get());
  }
  glUniform4f(p->tint, m.color.r, m.color.g, m.color.b, m.color.a);
  if (ownUv) glUniform2f(p->texOffset, uvOffset.x, uvOffset.y);
  glActiveTexture(GL_TEXTURE0);
  glBindTexture(GL_TEXTURE_2D, tex ? tex : white_.get());
  return p;
}

void RenderContext::drawInstances(const MeshGpu& mesh, const GrowingBuffer& instances, size_t first, size_t count) {
  glBindVertexArray(mesh.vao.get());
  glBindBuffer(GL_ARRAY_BUFFER, instances.id());
  // Sets the instance attributes on the bound vertex array from the bound buffer, so both binds
  // come first. The start is given here because the draw call itself has no parameter for a first
  // instance.
  instanceLayout(first);
  glDrawElementsInstanced(GL_TRIANGLES, mesh.indices, GL_UNSIGNED_INT, nullptr, static_cast<GLsizei>(count));
  ++stats.drawCalls;
  // Counts instances, while drawCalls rises by one however many there are.
  stats.meshesDrawn += static_cast<int>(count);
}

}  // namespace furrow::platform
