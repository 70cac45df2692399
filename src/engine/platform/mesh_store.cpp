/*
 * Keeps one GPU copy per mesh name and brings it up to date whenever it is asked for. meshFor
 * compares the stored source and revision with the asset, then sends the edited vertices, reuses
 * the copy or uploads it afresh. The coarse versions are ordinary named meshes, so detailFor finds
 * a name down the chain and goes back through meshFor.
 */
#include "engine/platform/mesh_store.h"

#include <vector>

#include "engine/platform/vertex_layouts.h"

namespace furrow::platform {

const MeshGpu* MeshStore::meshFor(const std::string& name) {
  const Mesh* mesh = assets_.mesh(name);
  auto it = meshes_.find(name);
  // Sending a part needs the same mesh object, an unchanged vertex count and a marked range;
  // otherwise a new revision means a full upload. Indices and texture coordinates stay as they
  // were on this path.
  if (it != meshes_.end() && it->second.source == mesh && mesh && it->second.revision != mesh->revision &&
      it->second.vao && it->second.vertexCount == mesh->vertices.size() && mesh->dirtyFirst < mesh->dirtyEnd)
    return uploadEdits(it->second, *mesh);
  // Failures are remembered too: an entry without a vertex array gives null here, with no second
  // warning until the mesh or its revision changes.
  if (it != meshes_.end() && it->second.source == mesh && (!mesh || it->second.revision == mesh->revision))
    return it->second.vao ? &it->second : nullptr;
  return upload(name, mesh);
}

// Edited in place: only the changed vertices are sent.
MeshGpu* MeshStore::uploadEdits(MeshGpu& edited, const Mesh& mesh) {
  glBindBuffer(GL_ARRAY_BUFFER, edited.vbo.get());
  // The end is exclusive: a range from 10 to 14 sends four vertices, starting at the tenth
  // vertex's byte offset counted from 0.
  glBufferSubData(GL_ARRAY_BUFFER, static_cast<GLintptr>(mesh.dirtyFirst * sizeof(Vertex)),
                  static_cast<GLsizeiptr>((mesh.dirtyEnd - mesh.dirtyFirst) * sizeof(Vertex)),
                  mesh.vertices.data() + mesh.dirtyFirst);
  glBindBuffer(GL_ARRAY_BUFFER, 0);
  mesh.dirtyFirst = mesh.dirtyEnd = 0;
  edited.revision = mesh.revision;
  return &edited;
}

const MeshGpu* MeshStore::upload(const std::string& name, const Mesh* mesh) {
  MeshGpu& g = meshes_[name];
  // Source and revision are recorded before the early returns below, which is how meshFor
  // recognises a failed mesh next time.
  g = MeshGpu{};
  g.source = mesh;
  g.revision = mesh ? mesh->revision : 0;
  g.vertexCount = mesh ? mesh->vertices.size() : 0;
  if (!mesh) {
    warn_("RENDER: no mesh named '" + name + "'; objects using it are not drawn");
    return nullptr;
  }
  // The full upload covers any edits still waiting.
  mesh->dirtyFirst = mesh->dirtyEnd = 0;
  std::vector<uint32_t> indices;
  appendTriangles(*mesh, 0, indices);
  // Ten indices make three whole triangles and one left over: the second test catches the
  // leftover, the first any triangle that appendTriangles dropped.
  if (indices.size() != mesh->indices.size() - mesh->indices.size() % 3 || mesh->indices.size() % 3)
    warn_("RENDER: mesh '" + name +
          "' has triangles with vertex numbers out of range or a partial triangle; "
          "those are left out");
  if (indices.empty()) return nullptr;
  uploadIndexed(g.vao, g.vbo, g.ibo, mesh->vertices, indices, meshLayout);
  g.indices = static_cast<GLsizei>(indices.size());
  uploadUvs(g, name, *mesh);
  return &g;
}

void MeshStore::uploadUvs(MeshGpu& g, const std::string& name, const Mesh& mesh) {
  if (mesh.uvs.empty()) return;
  // Without a uvbo the mesh still draws; MeshPass takes its absence to mean no coordinates of its
  // own.
  if (mesh.uvs.size() != mesh.vertices.size()) {
    warn_("RENDER: mesh '" + name + "' has " + std::to_string(mesh.uvs.size()) + " texture coordinates for " +
          std::to_string(mesh.vertices.size()) + " vertices; its texture is laid on in world space");
    return;
  }
  g.uvbo = GlBuffer::make();
  // The attribute set-up is stored in the bound vertex array, so the mesh's own has to be bound
  // first.
  glBindVertexArray(g.vao.get());
  glBindBuffer(GL_ARRAY_BUFFER, g.uvbo.get());
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(mesh.uvs.size() * sizeof(Vec2)), mesh.uvs.data(),
               GL_STATIC_DRAW);
  glEnableVertexAttribArray(kUv);
  glVertexAttribPointer(kUv, 2, GL_FLOAT, GL_FALSE, static_cast<GLsizei>(sizeof(Vec2)), nullptr);
  glBindVertexArray(0);
}

const MeshGpu* MeshStore::detailFor(const MeshGpu* mesh, float distance) {
  const std::string* name = mesh && mesh->source ? versionFor(assets_, *mesh->source, distance) : nullptr;
  const MeshGpu* version = name ? meshFor(*name) : nullptr;
  // If the coarse version cannot be drawn, the mesh passed in stands.
  return version ? version : mesh;
}

const std::string* versionFor(const Assets& assets, const Mesh& mesh, float distance, int steps) {
  const std::string* name = nullptr;
  // Each mesh on the way is tested against its own coarseBeyond: with 50 and then 200, a distance
  // of 120 goes down one step and 250 goes down two.
  for (const Mesh* m = &mesh; steps-- > 0 && !m->coarse.empty() && (distance < 0 || distance >= m->coarseBeyond);) {
    const Mesh* coarse = assets.mesh(m->coarse);
    if (!coarse) break;
    // Points at the string inside the finer mesh, so it lasts no longer than that mesh does.
    name = &m->coarse;
    m = coarse;
  }
  return name;
}

const Mesh& versionOf(const Assets& assets, const Mesh& mesh, float distance, int steps) {
  const std::string* name = versionFor(assets, mesh, distance, steps);
  return name ? *assets.mesh(*name) : mesh;
}

}  // namespace furrow::platform
