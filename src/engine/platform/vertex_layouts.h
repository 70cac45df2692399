// The vertex layouts the passes draw with, and how a mesh, a batch or an instance list is put on
// the GPU in them.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "engine/assets.h"
#include "engine/marks.h"
#include "engine/platform/gl.h"

namespace furrow::platform {

// Attribute locations shared by the mesh and mark layouts; an instance's model matrix takes four
// locations from kModel, its normal matrix three from kNormalMatrix.
enum : GLuint { kPosition = 0, kNormal = 1, kColor = 2, kUv = 3, kModel = 4, kNormalMatrix = 8 };

// One instance of a moving mesh: its model matrix and the matrix for its normals.
struct Instance {
  Mat4 model;
  glm::mat3 normal;
};

// The vertex layout of Mesh vertices (position, normal, colour) in the bound buffer.
void meshLayout();
// The layout of mark vertices (position, normal, texture coordinates); their colour is white.
void markLayout();
// The layout of bare positions (the shadow casters' batches).
void positionLayout();
// The instance layout (model and normal matrices, one per instance) from instance `first` of the
// bound buffer.
void instanceLayout(size_t first);
// What layouts without colour, texture coordinates or instances read: white, (0, 0) and the
// identity (static batches, marks and blob shadows are already in world space). Context state: set
// again on every new context.
void defaultAttributes();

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
std::array<Vec3, 8> corners(Vec3 lo, Vec3 hi);

// The triangles of `mesh` whose vertex numbers are in range, offset by `base`, added to `indices`.
void appendTriangles(const Mesh& mesh, uint32_t base, std::vector<uint32_t>& indices);

}  // namespace furrow::platform
