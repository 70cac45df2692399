/*
 * Turns material names into small numbers, reads and writes a mark's fields as JSON, and gathers a
 * scene's active marks into one vertex and index list per material. Names enter through
 * materialId, and materialName turns the number back into text when a mark is written out or a
 * batch is labelled. The name table is shared by the whole process and only grows, so a number
 * stays valid once given.
 */
#include "engine/marks.h"

#include <map>
#include <memory>

#include <nlohmann/json.hpp>

#include "engine/scene.h"

namespace furrow {

namespace {
struct MaterialNames {
  std::vector<std::unique_ptr<std::string>> names;  // stable addresses for material()
  std::map<std::string, uint32_t, std::less<>> ids;
  MaterialNames() {
    // The empty name takes number 0 up front, which matches the default of a new mark and gives
    // materialName an entry to fall back on for a number out of range.
    names.push_back(std::make_unique<std::string>());
    ids.emplace("", 0);
  }
};
MaterialNames& materialNames() {
  static MaterialNames m;
  return m;
}
}  // namespace

uint32_t MarkQuad::materialId(std::string_view name) {
  MaterialNames& m = materialNames();
  if (auto it = m.ids.find(name); it != m.ids.end()) return it->second;
  auto id = static_cast<uint32_t>(m.names.size());
  m.names.push_back(std::make_unique<std::string>(name));
  m.ids.emplace(std::string(name), id);
  return id;
}

const std::string& MarkQuad::materialName(uint32_t id) {
  MaterialNames& m = materialNames();
  return id < m.names.size() ? *m.names[id] : *m.names[0];
}

void MarkQuad::describe(Type<MarkQuad>& t) {
  t.custom(FieldInfo{"material", "text",
                     [](Component& c, const Json& j, FieldContext&, std::string& e) {
                       // The comma expression sets the error text first and then returns false.
                       if (!j.is_string()) return e = "expected a material name", false;
                       static_cast<MarkQuad&>(c).setMaterial(j.get<std::string>());
                       return true;
                     },
                     [](const Component& c, Json& out) { out = Json(static_cast<const MarkQuad&>(c).material()); }})
      .custom(FieldInfo{"corners", "list",
                        [](Component& c, const Json& j, FieldContext&, std::string& e) {
                          auto& q = static_cast<MarkQuad&>(c);
                          if (!j.is_array() || j.size() != 4) return e = "expected a list of 4 corners", false;
                          for (size_t i = 0; i < 4; ++i)
                            if (!detail::readFloats(j[i], &q.corners[i].x, 3, e))
                              return e = "corner " + std::to_string(i) + ": " + e, false;
                          return true;
                        },
                        [](const Component& c, Json& out) {
                          Json a = Json::array();
                          for (const Vec3& v : static_cast<const MarkQuad&>(c).corners) a.push_back({v.x, v.y, v.z});
                          out = a;
                        }})
      .passive();
}

Vec3 MarkQuad::normal() const {
  // Corners 0, 1 and 2 alone set the plane. With (1, 0, 0), (0, 0, 0) and (0, 0, 1) the product is
  // (0, 1, 0); the opposite winding gives (0, -1, 0), which the last line flips.
  Vec3 n = glm::cross(corners[1] - corners[0], corners[2] - corners[0]);
  float len = glm::length(n);
  if (len <= 0) return Vec3(0, 0, 0);
  return n.y < 0 ? -n / len : n / len;
}

std::vector<MarkBatch> buildMarkBatches(const Scene& scene) {
  // First the marks and how many each material has, so every list is sized once.
  std::vector<const MarkQuad*> marks;
  std::vector<std::pair<uint32_t, size_t>> counts;  // material number, marks; in order of appearance
  std::map<uint32_t, size_t> slot;                  // material number -> batch
  scene.eachComponent<MarkQuad>([&](const MarkQuad& q) {
    if (!q.isActiveAndEnabled()) return;
    marks.push_back(&q);
    // counts.size() is the index a new material is about to get; emplace ignores it for a known
    // one. Marks of materials 5, 2, 5 give counts (5, 2), (2, 1) and slots 5 to 0, 2 to 1.
    auto [it, added] = slot.emplace(q.materialIndex(), counts.size());
    if (added) counts.emplace_back(q.materialIndex(), 0);
    ++counts[it->second].second;
  });
  std::vector<MarkBatch> batches(counts.size());
  for (size_t i = 0; i < counts.size(); ++i) {
    batches[i].material = MarkQuad::materialName(counts[i].first);
    batches[i].vertices.reserve(counts[i].second * 4);
    batches[i].indices.reserve(counts[i].second * 6);
  }
  for (const MarkQuad* q : marks) {
    MarkBatch& b = batches[slot[q->materialIndex()]];
    // Taken before this mark's vertices go in, because kIndices counts from the mark's own first
    // corner: the second mark of a batch has base 4 and adds 4, 5, 6, 6, 7, 4.
    auto base = static_cast<uint32_t>(b.vertices.size());
    Vec3 n = q->normal();
    for (size_t i = 0; i < 4; ++i) b.vertices.push_back(MarkVertex{q->corners[i], n, MarkQuad::kUv[i]});
    for (uint32_t i : MarkQuad::kIndices) b.indices.push_back(base + i);
  }
  return batches;
}

}  // namespace furrow
