/*
 * Turns simple shape descriptions into flat-shaded, indexed triangles. Round shapes become a
 * (radius, y) profile for lathe, straight ones a (z, y) outline for extrude, and both break down
 * into polygons for face, the one place that writes vertices and indices into mesh_. Placements
 * travel down as matrices and are applied to the corners only in face. Calls keep appending to the
 * same mesh until take hands it over.
 */
#include "content/assets/MeshBuilder.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/assets.h"

namespace furrow::content::assets {

namespace {

// Twice the signed area of a 2D outline: positive when it runs counter-clockwise.
float signedArea2(std::span<const Vec2> p) {
  float a = 0;
  for (size_t i = 0; i < p.size(); ++i) {
    const Vec2& u = p[i];
    const Vec2& v = p[(i + 1) % p.size()];
    a += u.x * v.y - v.x * u.y;
  }
  return a;
}

std::vector<Vec2> counterClockwise(std::span<const Vec2> p) {
  std::vector<Vec2> out(p.begin(), p.end());
  if (signedArea2(out) < 0) std::reverse(out.begin(), out.end());
  return out;
}

}  // namespace

Color rgb(unsigned hex) {
  return {static_cast<float>((hex >> 16) & 0xff) / 255.0f, static_cast<float>((hex >> 8) & 0xff) / 255.0f,
          static_cast<float>(hex & 0xff) / 255.0f, 1.0f};
}

// At k = 0.8 a channel of 0.5 becomes 0.4; at k = 1.1 it moves a tenth of the way to 1, giving
// 0.55. From k = 2 upwards the result is plain white.
Color shade(Color c, float k) {
  auto f = [k](float v) { return k <= 1 ? v * k : v + (1 - v) * std::min(1.0f, k - 1); };
  return {f(c.r), f(c.g), f(c.b), c.a};
}

Mat4 place(Vec3 position, Vec3 eulerDeg, Vec3 scale) {
  Mat4 m = glm::translate(Mat4(1), position) * glm::mat4_cast(fromEuler(eulerDeg));
  return glm::scale(m, scale);
}

void MeshBuilder::face(std::span<const Vec3> corners, Color c, const Mat4& xf) {
  scratch_.clear();
  for (const Vec3& p : corners) {
    Vec3 w = Vec3(xf * Vec4(p, 1));
    // Corners are compared after the transform, so a quad that collapses to a triangle at a cone's
    // tip or a sphere's pole loses its extra corner here.
    if (scratch_.empty() || glm::distance(scratch_.back(), w) > 1e-6f) scratch_.push_back(w);
  }
  while (scratch_.size() > 1 && glm::distance(scratch_.back(), scratch_.front()) <= 1e-6f) scratch_.pop_back();
  if (scratch_.size() < 3) return;
  // Mirroring flips the sign of the cross products below, so the order is reversed to keep both
  // normal and winding outward.
  if (glm::determinant(glm::mat3(xf)) < 0) std::reverse(scratch_.begin(), scratch_.end());
  Vec3 n(0);
  // The fan's cross products add up to a vector twice the polygon's area long. Working on
  // transformed corners keeps the normal right under uneven scaling.
  for (size_t i = 1; i + 1 < scratch_.size(); ++i)
    n += glm::cross(scratch_[i] - scratch_[0], scratch_[i + 1] - scratch_[0]);
  float len = glm::length(n);
  if (len < 1e-9f) return;
  n /= len;
  auto base = static_cast<uint32_t>(mesh_.vertices.size());
  for (const Vec3& p : scratch_) mesh_.vertices.push_back({p, n, c});
  // A fan from the first corner: four corners give 0,1,2 and 0,2,3. This covers the outline
  // properly only if it is convex.
  for (uint32_t i = 1; i + 1 < scratch_.size(); ++i) {
    mesh_.indices.push_back(base);
    mesh_.indices.push_back(base + i);
    mesh_.indices.push_back(base + i + 1);
  }
}

// An outline of n points gives two caps and n sides, so a box has 6 faces and 24 vertices.
void MeshBuilder::extrude(std::span<const Vec2> profile, float width, Color c, const Mat4& xf) {
  std::vector<Vec2> p = counterClockwise(profile);
  float h = width / 2;
  size_t n = p.size();
  std::vector<Vec3> cap(n);
  // Seen from +x a counter-clockwise (z, y) outline runs clockwise, so the -x cap keeps its order.
  for (size_t i = 0; i < n; ++i) cap[i] = {-h, p[i].y, p[i].x};
  face(cap, c, xf);
  for (size_t i = 0; i < n; ++i) cap[i] = {h, p[n - 1 - i].y, p[n - 1 - i].x};
  face(cap, c, xf);
  for (size_t i = 0; i < n; ++i) {
    const Vec2& a = p[i];
    const Vec2& b = p[(i + 1) % n];
    Vec3 side[4] = {{h, a.y, a.x}, {h, b.y, b.x}, {-h, b.y, b.x}, {-h, a.y, a.x}};
    face(side, c, xf);
  }
}

void MeshBuilder::lathe(std::span<const Vec2> profile, int sides, Color c, const Mat4& xf, bool loop) {
  // A closed outline may run either way, as it is reordered here. An open profile is taken as
  // given, and running it top to bottom would turn the walls inwards.
  std::vector<Vec2> p = loop ? counterClockwise(profile) : std::vector<Vec2>(profile.begin(), profile.end());
  sides = std::max(sides, 3);
  std::vector<float> cs(sides + 1), sn(sides + 1);
  for (int j = 0; j <= sides; ++j) {
    // The modulo makes the last column repeat the first exactly, so rounding leaves no crack at
    // the seam.
    float a = 2 * kPi * static_cast<float>(j % sides) / static_cast<float>(sides);
    cs[j] = std::cos(a);
    sn[j] = std::sin(a);
  }
  auto at = [&](const Vec2& q, int j) { return Vec3(q.x * cs[j], q.y, q.x * sn[j]); };
  size_t segments = loop ? p.size() : p.size() - 1;
  for (size_t i = 0; i < segments; ++i) {
    const Vec2& a = p[i];
    const Vec2& b = p[(i + 1) % p.size()];
    for (int j = 0; j < sides; ++j) {
      Vec3 quad[4] = {at(a, j), at(b, j), at(b, j + 1), at(a, j + 1)};
      face(quad, c, xf);
    }
  }
  if (loop) return;
  std::vector<Vec3> cap(sides);
  if (p.front().x > 1e-6f) {
    for (int j = 0; j < sides; ++j) cap[j] = at(p.front(), j);
    face(cap, c, xf);
  }
  if (p.back().x > 1e-6f) {
    // The top cap runs round the opposite way to the bottom one, so that it faces up.
    for (int j = 0; j < sides; ++j) cap[j] = at(p.back(), sides - 1 - j);
    face(cap, c, xf);
  }
}

void MeshBuilder::box(Vec3 size, Color c, const Mat4& xf) {
  Vec2 outline[4] = {
      {-size.z / 2, -size.y / 2}, {size.z / 2, -size.y / 2}, {size.z / 2, size.y / 2}, {-size.z / 2, size.y / 2}};
  extrude(outline, size.x, c, xf);
}

void MeshBuilder::boxBetween(Vec3 lo, Vec3 hi, Color c) { box(glm::abs(hi - lo), c, place((lo + hi) * 0.5f)); }

void MeshBuilder::cylinder(float radius, float height, int sides, Color c, const Mat4& xf) {
  frustum(radius, radius, height, sides, c, xf);
}

void MeshBuilder::frustum(float rBottom, float rTop, float height, int sides, Color c, const Mat4& xf) {
  Vec2 profile[2] = {{rBottom, -height / 2}, {rTop, height / 2}};
  lathe(profile, sides, c, xf);
}

void MeshBuilder::cone(float radius, float height, int sides, Color c, const Mat4& xf) {
  frustum(radius, 0, height, sides, c, xf);
}

void MeshBuilder::sphere(float radius, int rings, int sides, Color c, const Mat4& xf) {
  rings = std::max(rings, 2);
  std::vector<Vec2> profile(rings + 1);
  for (int i = 0; i <= rings; ++i) {
    float a = kPi * (static_cast<float>(i) / static_cast<float>(rings) - 0.5f);
    // The end radii are set to exactly 0 because cos(±90°) is not quite 0 in floats; the poles
    // then close to a point and get no caps. With 4 rings, i = 1 lies at -45°.
    profile[i] = {i == 0 || i == rings ? 0.0f : radius * std::cos(a), radius * std::sin(a)};
  }
  lathe(profile, sides, c, xf);
}

void MeshBuilder::ring(float inner, float outer, float height, int sides, Color c, const Mat4& xf) {
  Vec2 outline[4] = {{inner, -height / 2}, {outer, -height / 2}, {outer, height / 2}, {inner, height / 2}};
  lathe(outline, sides, c, xf, true);
}

void MeshBuilder::wedge(Vec3 size, Color c, const Mat4& xf) {
  Vec2 outline[3] = {{-size.z / 2, -size.y / 2}, {size.z / 2, -size.y / 2}, {-size.z / 2, size.y / 2}};
  extrude(outline, size.x, c, xf);
}

void MeshBuilder::quad(Vec2 size, Color c, const Mat4& xf) {
  float x = size.x / 2, z = size.y / 2;
  Vec3 corners[4] = {{x, 0, z}, {x, 0, -z}, {-x, 0, -z}, {-x, 0, z}};
  face(corners, c, xf);
}

namespace {

// A frame whose axis `along` (1 = y, 2 = z) runs from `from` to `to`, centred between them, with
// its x axis as near to the world's x as the direction allows.
bool frameBetween(Vec3 from, Vec3 to, int along, Mat4& out, float& length) {
  Vec3 d = to - from;
  length = glm::length(d);
  // On failure `out` is left unset, so callers must test the result before using it.
  if (length < 1e-6f) return false;
  d /= length;
  Vec3 x = Vec3(1, 0, 0) - d * d.x;
  // A direction along x leaves nothing after the projection, so y serves instead: a beam from
  // (0,0,0) to (4,0,0) has section.x upright.
  if (glm::length(x) < 1e-3f) x = Vec3(0, 1, 0) - d * d.y;
  x = glm::normalize(x);
  // Both cross products are ordered to give a determinant of +1, so face does not take the frame
  // for a mirror.
  Vec3 y = along == 1 ? d : glm::cross(d, x);
  Vec3 z = along == 1 ? glm::cross(x, d) : d;
  out = Mat4(Vec4(x, 0), Vec4(y, 0), Vec4(z, 0), Vec4((from + to) * 0.5f, 1));
  return true;
}

}  // namespace

void MeshBuilder::tube(Vec3 from, Vec3 to, float radius, int sides, Color c, const Mat4& xf) {
  Mat4 m;
  float len;
  // The frame applies before xf, and the length is measured before it too, so a scale in xf
  // stretches the rod.
  if (frameBetween(from, to, 1, m, len)) cylinder(radius, len, sides, c, xf * m);
}

void MeshBuilder::beam(Vec3 from, Vec3 to, Vec2 section, Color c, const Mat4& xf) {
  Mat4 m;
  float len;
  if (frameBetween(from, to, 2, m, len)) box(Vec3(section.x, section.y, len), c, xf * m);
}

Mesh MeshBuilder::take() {
  Mesh out = std::move(mesh_);
  // A moved-from mesh has no guaranteed contents; the reset lets the builder start another mesh
  // with indices from 0.
  mesh_ = Mesh{};
  out.computeBounds();
  return out;
}

}  // namespace furrow::content::assets
