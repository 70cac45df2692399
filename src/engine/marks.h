// Ground marks (wheel trails): each mark is a small object carrying one MarkQuad, a flat quad in world
// coordinates and the name of its material. A MarkQuad is passive (no per-frame hooks) and holds
// nothing but its four corners and a material number, so a long trail stays cheap; the renderer
// draws every mark of one material as one batch (buildMarkBatches).
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/component.h"
#include "engine/math.h"
#include "engine/registry.h"

namespace furrow {

class MarkQuad : public Component {
 public:
  // Corner order and texture coordinates: 0 (1, 0) and 1 (0, 0) are the near edge, 2 (0, 1) and
  // 3 (1, 1) the far edge; triangles 0-1-2 and 2-3-0.
  static constexpr std::array<Vec2, 4> kUv{Vec2(1, 0), Vec2(0, 0), Vec2(0, 1), Vec2(1, 1)};
  static constexpr std::array<uint32_t, 6> kIndices{0, 1, 2, 2, 3, 0};

  std::array<Vec3, 4> corners{};

  static void describe(Type<MarkQuad>& t);

  void setMaterial(std::string_view name) { material_ = materialId(name); }
  const std::string& material() const { return materialName(material_); }
  uint32_t materialIndex() const { return material_; }
  // The quad's unit normal, turned to face up (marks lie on the ground and are seen from above);
  // zero for a degenerate quad.
  Vec3 normal() const;

  // Material names are kept once per process; a mark stores only the number.
  static uint32_t materialId(std::string_view name);
  static const std::string& materialName(uint32_t id);

 private:
  uint32_t material_ = 0;  // 0 is the empty name
};

struct MarkVertex {
  Vec3 position;
  Vec3 normal;
  Vec2 uv;
};

// Every mark of one material in one vertex and index list.
struct MarkBatch {
  std::string material;
  std::vector<MarkVertex> vertices;
  std::vector<uint32_t> indices;
  size_t quads() const { return vertices.size() / 4; }
};

// The active marks of a scene, one batch per material, in order of first appearance.
std::vector<MarkBatch> buildMarkBatches(const class Scene& scene);

}  // namespace furrow
