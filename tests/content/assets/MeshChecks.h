// Shared by the asset tests and the preview pictures: what a sound mesh is, and the vehicles put
// together with the wheel places that docs/assets.md gives the scene author.
#pragma once

#include <string>
#include <vector>

#include "engine/assets.h"

namespace furrow::content::assets::test {

// Everything wrong with `mesh`, one line each; empty when it is sound. `closed`: every edge must be
// shared with a face on the other side, and every connected piece must enclose a positive volume
// (its faces wound clockwise seen from outside, normals pointing out).
std::vector<std::string> meshProblems(const Mesh& mesh, bool closed);

struct Piece {
  const char* mesh;
  Vec3 at;
  float scale = 1;
  bool wheel = false;  // stands on the ground: its lowest point is at y 0
};
struct Assembly {
  const char* name;
  std::vector<Piece> pieces;
};
const std::vector<Assembly>& documentedAssemblies();
// The pieces' meshes moved to their places, as one mesh.
Mesh assemble(const Assets& assets, const Assembly& a);

}  // namespace furrow::content::assets::test
