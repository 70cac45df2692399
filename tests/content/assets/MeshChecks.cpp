/*
 * Examines a mesh for bad indices, normals, colours and winding, and, when it should be closed,
 * for gaps and pieces facing inward. Findings come back as text, an empty list meaning none. Flat
 * shading gives faces their own vertices at a shared corner, so corners are matched by rounded
 * position, not by index. The second half describes machines and buildings made of several meshes
 * and merges the parts of one into a single mesh.
 */
#include "MeshChecks.h"

#include <cmath>
#include <map>
#include <numeric>
#include <tuple>

#include "engine/assets.h"

namespace furrow::content::assets::test {

namespace {

using Key = std::tuple<long, long, long>;
// Rounds to steps of 0.0001, so 0.5 and 0.50001 both become 5000 and count as one place.
Key keyOf(Vec3 p) { return {std::lround(p.x * 1e4), std::lround(p.y * 1e4), std::lround(p.z * 1e4)}; }

std::string str(Vec3 p) {
  return "(" + std::to_string(p.x) + ", " + std::to_string(p.y) + ", " + std::to_string(p.z) + ")";
}

}  // namespace

std::vector<std::string> meshProblems(const Mesh& m, bool closed) {
  std::vector<std::string> out;
  auto report = [&](std::string s) {
    // Eight messages at most, so one systematic fault does not flood the test output.
    if (out.size() < 8) out.push_back(std::move(s));
  };
  if (m.indices.empty() || m.indices.size() % 3 != 0) report("index count " + std::to_string(m.indices.size()));
  for (uint32_t i : m.indices)
    if (i >= m.vertices.size()) {
      // Nothing further can run, since the later steps use the indices to read vertices.
      report("index " + std::to_string(i) + " out of range");
      return out;
    }
  for (const Vertex& v : m.vertices) {
    if (std::fabs(glm::length(v.normal) - 1) > 1e-3f) report("normal not unit at " + str(v.position));
    const Color& c = v.color;
    if (c.r < 0 || c.r > 1 || c.g < 0 || c.g > 1 || c.b < 0 || c.b > 1 || c.a != 1) report("colour out of range");
  }
  // Flat faces: each corner's normal is the face's, and it agrees with the winding.
  std::vector<uint32_t> unionOf(m.vertices.size());
  // A union-find over the vertices: each starts as its own piece and is joined to others by shared
  // position and shared triangle.
  std::iota(unionOf.begin(), unionOf.end(), 0u);
  // Finds the vertex that stands for i's piece and shortens the path on the way: in a chain 3, 2,
  // 1, 0 it steps from 3 to 1, then to 0.
  auto root = [&](uint32_t i) {
    while (unionOf[i] != i) i = unionOf[i] = unionOf[unionOf[i]];
    return i;
  };
  std::map<Key, uint32_t> firstAt;
  for (uint32_t i = 0; i < m.vertices.size(); ++i) {
    auto [it, fresh] = firstAt.emplace(keyOf(m.vertices[i].position), i);
    // Without this join each face would be a piece of its own. Parts that touch at a single corner
    // also become one piece.
    if (!fresh) unionOf[root(i)] = root(it->second);
  }
  // Counts edges by direction. Neighbouring faces with matching winding run along their common
  // edge in opposite directions.
  std::map<std::pair<Key, Key>, int> edges;
  for (size_t t = 0; t + 2 < m.indices.size(); t += 3) {
    uint32_t ia = m.indices[t], ib = m.indices[t + 1], ic = m.indices[t + 2];
    Vec3 a = m.vertices[ia].position, b = m.vertices[ib].position, c = m.vertices[ic].position;
    Vec3 n = glm::cross(b - a, c - a);
    // The cross product's length is twice the area. Such a triangle has no usable normal, so it is
    // skipped and adds neither edges nor joins.
    if (glm::length(n) < 1e-10f) {
      report("degenerate triangle at " + str(a));
      continue;
    }
    n = glm::normalize(n);
    // 0.999 allows about 2.6 degrees between a corner's normal and the face's.
    for (uint32_t i : {ia, ib, ic})
      if (glm::dot(m.vertices[i].normal, n) < 0.999f) report("normal disagrees with winding at " + str(a));
    unionOf[root(ib)] = root(ia);
    unionOf[root(ic)] = root(ia);
    edges[{keyOf(a), keyOf(b)}]++;
    edges[{keyOf(b), keyOf(c)}]++;
    edges[{keyOf(c), keyOf(a)}]++;
  }
  // An open sheet has unmatched edges by nature and encloses no volume, so the remaining checks do
  // not apply to it.
  if (!closed) return out;
  for (const auto& [e, count] : edges) {
    auto back = edges.find({e.second, e.first});
    // The counts must match as well: where two boxes share an edge, each direction occurs twice,
    // which passes.
    if (back == edges.end() || back->second != count) {
      report("open edge near (" + std::to_string(std::get<0>(e.first) / 1e4) + ", " +
             std::to_string(std::get<1>(e.first) / 1e4) + ", " + std::to_string(std::get<2>(e.first) / 1e4) + ")");
    }
  }
  // Signed volume of every connected piece, about its own first corner.
  std::map<uint32_t, std::pair<Vec3, double>> volume;
  for (size_t t = 0; t + 2 < m.indices.size(); t += 3) {
    uint32_t piece = root(m.indices[t]);
    // The piece's first triangle sets the origin and later ones reuse it. The volume of a closed
    // piece does not depend on the origin, and a near one keeps the rounding error small.
    auto& [origin, v] = volume.try_emplace(piece, m.vertices[m.indices[t]].position, 0.0).first->second;
    Vec3 a = m.vertices[m.indices[t]].position - origin, b = m.vertices[m.indices[t + 1]].position - origin,
         c = m.vertices[m.indices[t + 2]].position - origin;
    // Signed volume of the tetrahedron from the origin to the triangle: corners at 1 on x, y and z
    // in that order give +1/6. Outward winding makes the sum positive.
    v += glm::dot(a, glm::cross(b, c)) / 6.0;
  }
  // A flat two-sided sheet passes the edge check but has volume 0, so it is reported here too.
  for (const auto& [piece, ov] : volume)
    if (ov.second <= 1e-9)
      report("piece at " + str(ov.first) + " turned inside out (volume " + std::to_string(ov.second) + ")");
  return out;
}

const std::vector<Assembly>& documentedAssemblies() {
  // Built on the first call and then shared. The number after a position is the part's scale:
  // 0.625 turns the harvester wheel's height of 0.8 into the 0.5 used for the rear pair.
  static const std::vector<Assembly> all = [] {
    const std::vector<Piece> tractor = {{"tractor", {0, 0, 0}},
                                        {"tractor_wheel_front", {-0.72f, 0.5f, 1.3f}, 1, true},
                                        {"tractor_wheel_front", {0.72f, 0.5f, 1.3f}, 1, true},
                                        {"tractor_wheel_rear", {-0.8f, 0.8f, -0.75f}, 1, true},
                                        {"tractor_wheel_rear", {0.8f, 0.8f, -0.75f}, 1, true}};
    // Works on a copy, so the plain tractor list stays unchanged for the next assembly.
    auto with = [&](std::vector<Piece> more) {
      std::vector<Piece> a = tractor;
      a.insert(a.end(), more.begin(), more.end());
      return a;
    };
    return std::vector<Assembly>{
        {"assembly_tractor", tractor},
        {"assembly_tractor_cultivator", with({{"cultivator_red", {0, 0, -2.5f}}})},
        {"assembly_tractor_simple", with({{"cultivator_simple", {0, 0, -2.5f}}})},
        {"assembly_tractor_sprayer", with({{"sprayer", {0, 0, -2.55f}}, {"spray", {0, 0, -2.55f}}})},
        {"assembly_tractor_drill", with({{"seed_drill", {0, 0, -2.6f}},
                                         {"seed_drill_wheel", {-1.38f, 0.35f, -2.7f}, 1, true},
                                         {"seed_drill_wheel", {1.38f, 0.35f, -2.7f}, 1, true}})},
        {"assembly_tractor_trolley", with({{"trolley", {0, 0, -4.77f}}})},
        {"assembly_harvester",
         {{"harvester", {0, 0, 0}},
          {"harvester_reel", {0, 1.55f, 3.95f}},
          {"harvester_wheel", {-1.45f, 0.8f, 1.1f}, 1, true},
          {"harvester_wheel", {1.45f, 0.8f, 1.1f}, 1, true},
          {"harvester_wheel", {-1.32f, 0.5f, -2.3f}, 0.625f, true},
          {"harvester_wheel", {1.32f, 0.5f, -2.3f}, 0.625f, true}}},
        {"assembly_excavator",
         {{"excavator", {0, 0, 0}},
          {"excavator_track", {-0.98f, 0, 0}, 1, true},
          {"excavator_track", {0.98f, 0, 0}, 1, true},
          {"excavator_arm", {0.2f, 1.5f, 1.05f}}}},
        {"assembly_windmill", {{"windmill_tower", {0, 0, 0}, 1, true}, {"windmill_blades", {0, 6.3f, 1.4f}}}},
        {"assembly_well", {{"well", {0, 0, 0}, 1, true}, {"well_wheel", {1.0f, 1.7f, 0}}}},
    };
  }();
  return all;
}

Mesh assemble(const Assets& assets, const Assembly& a) {
  Mesh out;
  for (const Piece& p : a.pieces) {
    const Mesh* m = assets.mesh(p.mesh);
    // A part whose mesh is not found is left out without a message.
    if (!m) continue;
    // Taken before the part's vertices are added: after a part of 24 vertices, the next one's
    // index 0 becomes 24.
    auto base = static_cast<uint32_t>(out.vertices.size());
    for (Vertex v : m->vertices) {
      // Scaled about the part's own origin, then moved. The one factor serves all axes, so normals
      // keep their direction.
      v.position = v.position * p.scale + p.at;
      out.vertices.push_back(v);
    }
    for (uint32_t i : m->indices) out.indices.push_back(base + i);
  }
  out.computeBounds();
  return out;
}

}  // namespace furrow::content::assets::test
