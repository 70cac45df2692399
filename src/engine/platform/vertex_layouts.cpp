/*
 * Describes to GL how vertex and instance data lie in memory, and prepares box corners and merged
 * index lists on the CPU. The layout functions write into the bound vertex array and read from the
 * buffer bound to GL_ARRAY_BUFFER, so both must be bound first. defaultAttributes sets the
 * constants a location yields while its array is disabled.
 */
#include "engine/platform/vertex_layouts.h"

#include <cstddef>

namespace furrow::platform {

namespace {
void attribute(GLuint location, GLint size, GLsizei stride, size_t offset) {
  glEnableVertexAttribArray(location);
  glVertexAttribPointer(location, size, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offset));
}
}  // namespace

void meshLayout() {
  auto stride = static_cast<GLsizei>(sizeof(Vertex));
  attribute(kPosition, 3, stride, offsetof(Vertex, position));
  attribute(kNormal, 3, stride, offsetof(Vertex, normal));
  attribute(kColor, 4, stride, offsetof(Vertex, color));
}

void markLayout() {
  auto stride = static_cast<GLsizei>(sizeof(MarkVertex));
  attribute(kPosition, 3, stride, offsetof(MarkVertex, position));
  attribute(kNormal, 3, stride, offsetof(MarkVertex, normal));
  attribute(kUv, 2, stride, offsetof(MarkVertex, uv));
}

void positionLayout() { attribute(kPosition, 3, static_cast<GLsizei>(sizeof(Vec3)), 0); }

// The start is built into the pointers, so another `first` needs another call before drawing.
// Divisor 1 moves each column on once per instance, not per vertex.
void instanceLayout(size_t first) {
  auto stride = static_cast<GLsizei>(sizeof(Instance));
  size_t base = first * sizeof(Instance);
  for (GLuint c = 0; c < 4; ++c) {
    attribute(kModel + c, 4, stride, base + offsetof(Instance, model) + c * sizeof(Vec4));
    glVertexAttribDivisor(kModel + c, 1);
  }
  for (GLuint c = 0; c < 3; ++c) {
    attribute(kNormalMatrix + c, 3, stride, base + offsetof(Instance, normal) + c * sizeof(Vec3));
    glVertexAttribDivisor(kNormalMatrix + c, 1);
  }
}

void defaultAttributes() {
  glVertexAttrib4f(kColor, 1, 1, 1, 1);
  glVertexAttrib2f(kUv, 0, 0);
  // Column c of the identity: c = 2 puts (0, 0, 1, 0) at location 6.
  for (GLuint c = 0; c < 4; ++c)
    glVertexAttrib4f(kModel + c, c == 0 ? 1.0f : 0.0f, c == 1 ? 1.0f : 0.0f, c == 2 ? 1.0f : 0.0f,
                     c == 3 ? 1.0f : 0.0f);
  for (GLuint c = 0; c < 3; ++c)
    glVertexAttrib3f(kNormalMatrix + c, c == 0 ? 1.0f : 0.0f, c == 1 ? 1.0f : 0.0f, c == 2 ? 1.0f : 0.0f);
}

// The bits of the index pick hi over lo, bit 0 for x, 1 for y, 2 for z: corner 5 is (hi.x, lo.y,
// hi.z).
std::array<Vec3, 8> corners(Vec3 lo, Vec3 hi) {
  return {Vec3(lo.x, lo.y, lo.z), Vec3(hi.x, lo.y, lo.z), Vec3(lo.x, hi.y, lo.z), Vec3(hi.x, hi.y, lo.z),
          Vec3(lo.x, lo.y, hi.z), Vec3(hi.x, lo.y, hi.z), Vec3(lo.x, hi.y, hi.z), Vec3(hi.x, hi.y, hi.z)};
}

void appendTriangles(const Mesh& mesh, uint32_t base, std::vector<uint32_t>& indices) {
  // Leftover indices are ignored, and adding to i avoids the unsigned wrap of size() - 2 on an
  // empty list.
  for (size_t i = 0; i + 2 < mesh.indices.size(); i += 3) {
    uint32_t a = mesh.indices[i], b = mesh.indices[i + 1], c = mesh.indices[i + 2];
    // Checked before `base` is added: with 4 vertices at base 100, index 5 would become 105,
    // outside this mesh's own range.
    if (a >= mesh.vertices.size() || b >= mesh.vertices.size() || c >= mesh.vertices.size()) continue;
    indices.insert(indices.end(), {base + a, base + b, base + c});
  }
}

}  // namespace furrow::platform
