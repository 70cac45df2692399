/*
 * Gives a ColliderState the Bullet shape for its collider. makeShape drops the old shape and
 * offset, packs the state, the absolute scale, the assets and the log into a ShapeJob, and calls
 * the function the table holds for the collider's class. That function works the scale into the
 * dimensions and stores the result in the state. The triangle mesh and height field shapes read
 * their arrays in place, so those arrays live in the ColliderState beside the shape. A false
 * result leaves the shape null; where a substitute value will do, the problem is logged and
 * building goes on.
 */
#include <BulletCollision/CollisionShapes/btHeightfieldTerrainShape.h>

#include <algorithm>
#include <string>
#include <typeindex>
#include <unordered_map>

#include "engine/assets.h"
#include "engine/engine.h"
#include "engine/physics/bullet_physics.h"

// Each collider's Bullet shape, made for the object's scale: one function per collider kind, found
// by the collider's class.
namespace furrow {

using namespace physics_glue;

namespace {

// What a shape function is given and fills in.
struct ShapeJob {
  ColliderState& cs;
  Vec3 scale;  // absolute lossy scale of the collider's object
  Assets& assets;
  Log& log;
  // Reports a problem with the collider; returns false so that `return fail(...)` leaves it out.
  bool fail(const std::string& why) const {
    const Collider& c = *cs.collider;
    log.error("physics: " + c.typeName() + " on '" + c.gameObject().path() + "': " + why);
    return false;
  }
};

bool characterShape(const CharacterController& ch, ShapeJob& job) {
  Vec3 s = job.scale;
  float r = std::max(ch.radius * std::max(s.x, s.z), kMinSize);
  // Bullet's capsule height is the distance between the two cap centres, so both radii come off:
  // height 2 and radius 0.5 at scale 1 give 1. A capsule shorter than its caps becomes a sphere.
  job.cs.shape = std::make_unique<btCapsuleShape>(r, std::max(ch.height * s.y - 2 * r, 0.0f));
  return true;
}

bool boxShape(const BoxCollider& box, ShapeJob& job) {
  // Bullet takes half extents: size (2, -1, 4) at scale 1 gives (1, 0.5, 2).
  Vec3 half = glm::max(glm::abs(box.size) * job.scale * 0.5f, Vec3(kMinSize));
  job.cs.shape = std::make_unique<btBoxShape>(toBt(half));
  return true;
}

bool sphereShape(const SphereCollider& sphere, ShapeJob& job) {
  Vec3 s = job.scale;
  // A Bullet sphere cannot be stretched, so the largest of the three scales sets its radius.
  job.cs.shape = std::make_unique<btSphereShape>(std::max(sphere.radius * std::max({s.x, s.y, s.z}), kMinSize));
  return true;
}

bool capsuleShape(const CapsuleCollider& cap, ShapeJob& job) {
  Vec3 s = job.scale;
  int axis = std::clamp(cap.direction, 0, 2);
  if (axis != cap.direction)
    job.fail("direction " + std::to_string(cap.direction) + " is not 0, 1 or 2; using " + std::to_string(axis));
  // Length follows the scale of the capsule's own axis, thickness the larger of the other two. For
  // direction 0 that is s.x along and max(s.y, s.z) across.
  float along = s[axis], across = std::max(s[(axis + 1) % 3], s[(axis + 2) % 3]);
  float r = std::max(cap.radius * across, kMinSize);
  float h = std::max(cap.height * along - 2 * r, 0.0f);
  if (axis == 0) job.cs.shape = std::make_unique<btCapsuleShapeX>(r, h);
  if (axis == 1) job.cs.shape = std::make_unique<btCapsuleShape>(r, h);
  if (axis == 2) job.cs.shape = std::make_unique<btCapsuleShapeZ>(r, h);
  return true;
}

bool meshShape(const MeshCollider& mc, ShapeJob& job) {
  ColliderState& cs = job.cs;
  const Mesh* mesh = job.assets.mesh(mc.mesh);
  if (!mesh) return job.fail("no mesh named '" + mc.mesh + "'; the collider is left out");
  if (mesh->vertices.empty() || mesh->indices.size() < 3)
    return job.fail("mesh '" + mc.mesh + "' has no triangles; the collider is left out");
  cs.vertexData.clear();
  for (auto& v : mesh->vertices) {
    // Uses the signed scale, not the absolute one in the job, so a mirrored object collides with
    // its mirrored mesh.
    Vec3 p = v.position * mc.transform().lossyScale();
    cs.vertexData.insert(cs.vertexData.end(), {p.x, p.y, p.z});
  }
  if (cs.owner) {
    // A moving mesh collides as its convex hull.
    auto hull = std::make_unique<btConvexHullShape>(cs.vertexData.data(), static_cast<int>(mesh->vertices.size()),
                                                    static_cast<int>(3 * sizeof(btScalar)));
    // The hull shape has its own copy of the points; this drops those that are not corners of the
    // hull.
    hull->optimizeConvexHull();
    cs.shape = std::move(hull);
    return true;
  }
  cs.indexData.clear();
  // Leaves out an incomplete last triangle: 8 indices give n = 6.
  size_t n = mesh->indices.size() / 3 * 3;
  for (size_t i = 0; i < n; ++i) {
    // Bullet looks vertices up by these indices unchecked, so a bad one must stop the build here.
    if (mesh->indices[i] >= mesh->vertices.size())
      return job.fail("mesh '" + mc.mesh + "' has a triangle index out of range; the collider is left out");
    cs.indexData.push_back(static_cast<int>(mesh->indices[i]));
  }
  // Neither this array nor the shape built on it copies the data: vertexData, indexData and
  // triangles must stay unchanged for as long as the shape is in use.
  cs.triangles = std::make_unique<btTriangleIndexVertexArray>(
      static_cast<int>(n / 3), cs.indexData.data(), static_cast<int>(3 * sizeof(int)),
      static_cast<int>(mesh->vertices.size()), cs.vertexData.data(), static_cast<int>(3 * sizeof(btScalar)));
  cs.shape = std::make_unique<btBvhTriangleMeshShape>(cs.triangles.get(), true);
  return true;
}

bool heightFieldShape(const HeightFieldCollider& hf, ShapeJob& job) {
  ColliderState& cs = job.cs;
  Vec3 s = job.scale;
  int cells = hf.cells;
  if (cells < 1) {
    job.fail("cells " + std::to_string(cells) + " is less than 1; using 1");
    cells = 1;
  }
  size_t side = static_cast<size_t>(cells) + 1;
  // Starts flat, so a missing or wrongly sized height list still leaves side * side samples for
  // Bullet to read. 4 cells need 5 * 5 = 25.
  cs.heightData.assign(side * side, 0.0f);
  if (!hf.heights.empty() && hf.heights.size() != side * side)
    job.fail(std::to_string(hf.heights.size()) + " heights for " + std::to_string(cells) +
             " cells; it needs (cells + 1)^2 = " + std::to_string(side * side) + ". Using a flat field");
  else if (!hf.heights.empty())
    cs.heightData = hf.heights;
  float lo = *std::min_element(cs.heightData.begin(), cs.heightData.end());
  float hi = *std::max_element(cs.heightData.begin(), cs.heightData.end());
  auto shape = std::make_unique<btHeightfieldTerrainShape>(static_cast<int>(side), static_cast<int>(side),
                                                           cs.heightData.data(), lo, hi, 1, false);
  float cell = std::max(hf.size, kMinSize) / static_cast<float>(cells);
  // Bullet's samples lie one unit apart, so the x and z scaling carries the cell width: size 100
  // over 50 cells at scale 1 gives 2. With heights from -1 to 3 and s.y of 2, the offset below is
  // 2.
  shape->setLocalScaling(btVector3(cell * s.x, s.y, cell * s.z));
  // Bullet centres the field on the middle of its height range; the object's y is height 0.
  cs.offset = btVector3(0, 0.5f * (lo + hi) * s.y, 0);
  cs.shape = std::move(shape);
  return true;
}

using ShapeFunction = bool (*)(const Collider&, ShapeJob&);

// Makes one table entry. The cast to C holds because the entry is looked up by the collider's
// exact class; for the same reason a class derived from a listed one needs its own line.
template <class C, bool (*F)(const C&, ShapeJob&)>
std::pair<const std::type_index, ShapeFunction> kind() {
  return {typeid(C), [](const Collider& c, ShapeJob& job) { return F(static_cast<const C&>(c), job); }};
}

// The shape function of each collider class. A new collider kind adds its line here.
const std::unordered_map<std::type_index, ShapeFunction>& shapeFunctions() {
  static const std::unordered_map<std::type_index, ShapeFunction> table{
      kind<CharacterController, characterShape>(),
      kind<BoxCollider, boxShape>(),
      kind<SphereCollider, sphereShape>(),
      kind<CapsuleCollider, capsuleShape>(),
      kind<MeshCollider, meshShape>(),
      kind<HeightFieldCollider, heightFieldShape>(),
  };
  return table;
}

}  // namespace

bool BulletPhysics::makeShape(ColliderState& cs) {
  const Collider& c = *cs.collider;
  // Kept with its sign, as the step compares it with the transform's current scale to tell when
  // the shape must be rebuilt.
  cs.bakedScale = c.transform().lossyScale();
  cs.offset = btVector3(0, 0, 0);
  cs.shape.reset();
  ShapeJob job{cs, glm::abs(c.transform().lossyScale()), engine_.assets(), engine_.log()};
  auto it = shapeFunctions().find(typeid(c));
  if (it == shapeFunctions().end()) return job.fail("not a collider kind the physics system knows");
  return it->second(c, job);
}

}  // namespace furrow
