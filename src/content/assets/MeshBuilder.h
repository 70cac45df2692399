// A small toolkit for low-poly meshes made in code. A mesh is a list of parts (boxes, lathed and
// extruded shapes, quads), each with one colour and a placement. Every face gets its own vertices
// and a flat normal, which gives the faceted look.
//
// Winding: a face's corners run clockwise seen from outside in the world's left-handed axes (x right,
// y up, z forward). Computed on the raw coordinates, cross(b - a, c - a) then points outwards, and
// that is the normal stored with the face.
#pragma once

#include <span>
#include <vector>

#include "engine/assets.h"
#include "engine/math.h"

namespace furrow::content::assets {

// A colour from 0xRRGGBB, fully opaque.
Color rgb(unsigned hex);
// The colour scaled towards black (k < 1) or white (k > 1), alpha kept.
Color shade(Color c, float k);

// A part's placement in the mesh: scale, then turn (Euler degrees, z then x then y), then move.
Mat4 place(Vec3 position, Vec3 eulerDeg = Vec3(0), Vec3 scale = Vec3(1));

class MeshBuilder {
 public:
  // A flat convex polygon, corners clockwise seen from outside. Repeated corners are dropped and a
  // polygon with no area is skipped. A placement that mirrors (negative determinant) keeps the
  // faces pointing outwards.
  void face(std::span<const Vec3> corners, Color c, const Mat4& xf = Mat4(1));
  // A box centred on the part's origin.
  void box(Vec3 size, Color c, const Mat4& xf = Mat4(1));
  // A box given by two opposite corners (no turn).
  void boxBetween(Vec3 lo, Vec3 hi, Color c);
  // A shape of revolution about the part's y axis. `profile` holds (radius, y) points from the bottom
  // to the top; an end with radius > 0 is closed by a flat cap. With `loop` the profile is a closed
  // outline (a ring or a tyre), going round clockwise seen with radius to the right and y up.
  void lathe(std::span<const Vec2> profile, int sides, Color c, const Mat4& xf = Mat4(1), bool loop = false);
  // A straight prism: the convex outline `profile` in the (z, y) plane (a side view), extruded
  // across x over `width`, centred. The outline may run either way round.
  void extrude(std::span<const Vec2> profile, float width, Color c, const Mat4& xf = Mat4(1));

  // Conveniences built on the ones above, all centred on the part's origin.
  void cylinder(float radius, float height, int sides, Color c, const Mat4& xf = Mat4(1));  // axis y
  void frustum(float rBottom, float rTop, float height, int sides, Color c, const Mat4& xf = Mat4(1));
  void cone(float radius, float height, int sides, Color c, const Mat4& xf = Mat4(1));  // apex up
  void sphere(float radius, int rings, int sides, Color c, const Mat4& xf = Mat4(1));
  void ring(float inner, float outer, float height, int sides, Color c, const Mat4& xf = Mat4(1));
  // A right-angled prism: full height at the back (-z), sloping down to nothing at the front (+z).
  void wedge(Vec3 size, Color c, const Mat4& xf = Mat4(1));
  // A single face of size (x, z) facing +y: ground cover seen from above only.
  void quad(Vec2 size, Color c, const Mat4& xf = Mat4(1));
  // A round rod from one point to another (in the placement's coordinates).
  void tube(Vec3 from, Vec3 to, float radius, int sides, Color c, const Mat4& xf = Mat4(1));
  // A square-cut bar from one point to another; `section` is its size across, first along x (or
  // along y for a bar that runs along x), then across both.
  void beam(Vec3 from, Vec3 to, Vec2 section, Color c, const Mat4& xf = Mat4(1));

  size_t triangleCount() const { return mesh_.indices.size() / 3; }
  // The mesh, with bounds computed; the builder is left empty.
  Mesh take();

 private:
  Mesh mesh_;
  std::vector<Vec3> scratch_;
};

}  // namespace furrow::content::assets
