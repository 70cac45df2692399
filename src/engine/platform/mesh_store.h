// The meshes on the GPU, by asset name: uploaded when first drawn, again when the mesh changes,
// and only the vertices marked dirty when it was edited in place (Assets::editMesh).
#pragma once

#include <functional>
#include <map>
#include <string>

#include "engine/assets.h"
#include "engine/platform/gl.h"

namespace furrow::platform {

struct MeshGpu {
  const Mesh* source = nullptr;
  GlVertexArray vao;
  GlBuffer vbo, ibo;
  GlBuffer uvbo;  // the mesh's own texture coordinates, if it has them
  GLsizei indices = 0;
  uint64_t revision = 0;   // of the mesh as uploaded
  size_t vertexCount = 0;  // in the vertex buffer
};

class MeshStore {
 public:
  MeshStore(const Assets& assets, std::function<void(const std::string&)> warn)
      : assets_(assets), warn_(std::move(warn)) {}

  // The mesh named `name` on the GPU; null (with a warning once) if there is none or it has no
  // whole triangle.
  const MeshGpu* meshFor(const std::string& name);
  // The mesh to draw for `mesh` seen from `distance` metres: down its chain of coarse versions as
  // far as the distance allows (a negative distance: the coarsest, as for the shadow map).
  const MeshGpu* detailFor(const MeshGpu* mesh, float distance);
  // Lets go of every mesh's buffers (uploaded again when next drawn).
  void drop() { meshes_.clear(); }

 private:
  MeshGpu* uploadEdits(MeshGpu& gpu, const Mesh& mesh);
  const MeshGpu* upload(const std::string& name, const Mesh* mesh);
  void uploadUvs(MeshGpu& gpu, const std::string& name, const Mesh& mesh);

  const Assets& assets_;
  std::function<void(const std::string&)> warn_;
  std::map<std::string, MeshGpu> meshes_;
};

// The name of the version of `mesh` to draw from `distance` metres (below 0: the coarsest, as for
// the shadow map), going down its chain of coarse versions at most `steps` steps; null for the mesh
// itself. A few steps at most, so that a chain that loops cannot hang.
const std::string* versionFor(const Assets& assets, const Mesh& mesh, float distance, int steps = 4);
// The mesh `versionFor` names (the mesh itself for none).
const Mesh& versionOf(const Assets& assets, const Mesh& mesh, float distance, int steps = 4);

}  // namespace furrow::platform
