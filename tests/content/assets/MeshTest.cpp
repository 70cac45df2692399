/*
 * Checks the generated meshes for soundness, size and standing height, and then the mesh toolkit
 * by itself. The tests of finished meshes read one shared set of assets, look each mesh up by name
 * and compare its bounds with a table or with the documented vehicle assemblies. The toolkit tests
 * instead build small shapes in a builder of their own. Faces, edges and winding are judged by the
 * shared checker, whose list of problems is printed when a check fails.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "MeshChecks.h"
#include "content/assets/Assets.h"
#include "content/assets/MeshBuilder.h"
#include "engine/assets.h"

namespace furrow::content::assets {
namespace {

// The set is built on the first call and kept for the whole run, so makeAll runs once however many
// meshes are looked up. It is const, so no test can change what another one reads.
const Assets& made() {
  static const Assets a = [] {
    Assets out;
    makeAll(out);
    return out;
  }();
  return a;
}

// Each line begins with a line break, so the list starts below the failure message. An empty list
// gives an empty string.
std::string joined(const std::vector<std::string>& lines) {
  std::string s;
  for (const auto& l : lines) s += "\n  " + l;
  return s;
}

// The size in metres each mesh is meant to have, and the height of its lowest point: 0 for what
// stands on the ground, minus the radius for wheels and other parts turned about their centre.
struct Expected {
  const char* name;
  Vec3 size;
  float minY;
  bool closed = true;  // ground cover is a single sheet seen from above
};

// Entries that leave out the last value are checked as closed solids. A part turned about its
// centre has a lowest point of about minus half its height: the front tractor wheel is 1.0 high
// and reaches down to -0.5.
const Expected kMeshes[] = {
    {"tractor", {2.1f, 2.4f, 4.0f}, 0.42f},
    {"tractor_wheel_front", {0.3f, 1.0f, 1.0f}, -0.5f},
    {"tractor_wheel_rear", {0.45f, 1.6f, 1.6f}, -0.8f},
    {"cultivator_simple", {2.4f, 1.35f, 0.9f}, 0},
    {"cultivator_red", {3.0f, 1.35f, 2.3f}, 0},
    {"sprayer", {6.0f, 1.55f, 1.45f}, 0},
    {"spray", {6.0f, 0.44f, 0.5f}, 0.02f},
    {"seed_drill", {2.6f, 1.35f, 1.3f}, 0},
    {"seed_drill_wheel", {0.14f, 0.7f, 0.7f}, -0.35f},
    {"trolley", {2.15f, 1.45f, 5.0f}, 0},
    {"harvester", {4.8f, 4.0f, 8.5f}, 0.18f},
    {"harvester_reel", {4.4f, 1.15f, 1.3f}, -0.56f},
    {"harvester_wheel", {0.55f, 1.6f, 1.6f}, -0.8f},
    {"excavator", {2.3f, 2.45f, 2.8f}, 0.38f},
    {"excavator_arm", {0.75f, 3.4f, 4.3f}, -1.5f},
    {"excavator_track", {0.6f, 0.8f, 3.6f}, 0},
    {"excavator_track_frame", {0.6f, 0.74f, 3.54f}, 0.03f},
    {"traffic_car", {1.8f, 1.5f, 4.4f}, 0},
    {"traffic_car_body", {1.8f, 1.18f, 4.4f}, 0.3f},
    {"car_wheel", {0.22f, 0.66f, 0.66f}, -0.33f},
    {"tractor_glass", {1.04f, 1.26f, 1.24f}, 1.26f},
    {"harvester_glass", {1.74f, 0.95f, 1.4f}, 2.96f},
    {"excavator_glass", {0.83f, 1.0f, 0.86f}, 1.73f},
    {"tree", {3.2f, 4.95f, 2.65f}, 0},
    {"tree_stump", {0.75f, 0.34f, 0.75f}, 0},
    {"crop", {0.28f, 1.13f, 0.26f}, 0},
    {"field", {1, 0.02f, 1}, 0},
    {"grass", {1, 0, 1}, 0, false},
    {"road", {1, 0.024f, 1}, 0},
    {"fence", {1, 1.18f, 0.14f}, 0},
    {"well", {2.0f, 2.8f, 1.65f}, 0},
    {"well_wheel", {0.2f, 0.6f, 0.6f}, -0.3f},
    {"water_tank", {1.04f, 1.24f, 1.1f}, 0},
    {"oil_tank", {0.63f, 0.93f, 0.63f}, 0},
    {"grass_bed", {0.9f, 0.6f, 0.62f}, 0},
    {"wood_pile", {1.22f, 0.66f, 0.74f}, 0},
    {"bags", {0.9f, 0.65f, 1.06f}, 0},
    {"house", {5.4f, 4.6f, 4.8f}, 0},
    {"windmill_blades", {6.0f, 6.0f, 0.3f}, -3.0f},
    {"windmill_tower", {3.2f, 7.5f, 3.2f}, 0},
    {"arrow", {1.1f, 0.25f, 2.0f}, -0.125f},
    {"saw", {0.06f, 1.2f, 1.2f}, -0.6f},
    {"rope", {0.2f, 10.0f, 0.2f}, 0},
    {"destination_marker", {4.0f, 0.05f, 4.0f}, 0},
    {"box", {1, 1, 1}, -0.5f},
    {"character", {0.66f, 1.9f, 0.43f}, 0},
    {"character_torso", {0.48f, 0.69f, 0.26f}, -0.09f},
    {"character_head", {0.43f, 0.4f, 0.43f}, 0},
    {"character_arm", {0.12f, 0.7f, 0.13f}, -0.68f},
    {"character_leg", {0.14f, 0.92f, 0.29f}, -0.92f},
    {"character_seated", {1.24f, 1.71f, 0.85f}, -0.64f},
    {"character_driving", {0.67f, 1.23f, 1.13f}, -0.16f},
    {"child", {0.41f, 1.11f, 0.2f}, 0},
    {"camel", {0.84f, 2.63f, 2.67f}, 0},
    {"camel_body", {0.84f, 1.31f, 1.94f}, -0.27f},
    {"camel_head", {0.28f, 1.2f, 1.05f}, -0.13f},
    {"camel_leg", {0.27f, 1.26f, 0.29f}, -1.25f},
};

TEST(Meshes, EveryMeshIsClosedWoundOutwardsAndOfItsSize) {
  for (const Expected& e : kMeshes) {
    SCOPED_TRACE(e.name);
    // A missing mesh ends the whole test here, since the lines below dereference the pointer. The
    // other checks only record a failure, so one run reports all the unsound or missized meshes it
    // reaches.
    const Mesh* m = made().mesh(e.name);
    ASSERT_NE(m, nullptr);
    auto problems = test::meshProblems(*m, e.closed);
    EXPECT_TRUE(problems.empty()) << joined(problems);
    Vec3 size = m->boundsMax - m->boundsMin;
    // The tolerance is a tenth of the size but at least 6 cm. The tractor's 4.0 m length may be
    // off by 0.4 m, while the flat grass, with height 0, still gets 0.06 rather than an exact
    // match.
    for (int k = 0; k < 3; ++k) EXPECT_NEAR(size[k], e.size[k], std::max(0.1f * e.size[k], 0.06f)) << "axis " << k;
    // The size alone would not notice a mesh shifted up or down, so the lowest point is checked
    // too, within a fixed 5 cm whatever the mesh's size.
    EXPECT_NEAR(m->boundsMin.y, e.minY, 0.05f);
  }
}

TEST(Meshes, DocumentedWheelPlacesStandEachVehicleOnTheGround) {
  for (const test::Assembly& a : test::documentedAssemblies()) {
    SCOPED_TRACE(a.name);
    Mesh whole = test::assemble(made(), a);
    EXPECT_NEAR(whole.boundsMin.y, 0, 0.02f);
    for (const test::Piece& p : a.pieces) {
      const Mesh* m = made().mesh(p.mesh);
      ASSERT_NE(m, nullptr) << p.mesh;
      if (p.wheel) {
        // The lowest point of the whole vehicle can be right while another wheel hangs in the air,
        // so each wheel is checked alone. The scale applies before the move: a wheel reaching down
        // to -0.8 at scale 0.5 must be placed at y 0.4.
        EXPECT_NEAR(m->boundsMin.y * p.scale + p.at.y, 0, 0.02f) << p.mesh;
      }
    }
  }
}

// The toolkit keeps faces pointing out however a part is given: an outline either way round, a
// placement that mirrors, a ring or a cone.
TEST(MeshBuilder, FacesPointOutwardsHoweverThePartIsGiven) {
  const Color c{1, 1, 1, 1};
  Vec2 square[4] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
  Vec2 squareBackwards[4] = {{0, 1}, {1, 1}, {1, 0}, {0, 0}};
  Vec2 ringUp[4] = {{1, 0}, {2, 0}, {2, 1}, {1, 1}};
  Vec2 ringDown[4] = {{1, 1}, {2, 1}, {2, 0}, {1, 0}};
  struct Case {
    const char* what;
    // A plain function pointer, so the lambdas capture nothing and get the colour and outline as
    // arguments. The spans only view the arrays above, and cases that need no outline pass an
    // empty one.
    void (*build)(MeshBuilder&, Color, std::span<const Vec2>);
    std::span<const Vec2> outline;
  };
  const Case cases[] = {
      {"extruded counter-clockwise", [](MeshBuilder& b, Color k, std::span<const Vec2> o) { b.extrude(o, 2, k); },
       square},
      {"extruded clockwise", [](MeshBuilder& b, Color k, std::span<const Vec2> o) { b.extrude(o, 2, k); },
       squareBackwards},
      {"mirrored box",
       [](MeshBuilder& b, Color k, std::span<const Vec2>) {
         // A scale of -1 along one axis reverses the winding of every triangle, so without a
         // correction the box would come out inside out.
         b.box(Vec3(1, 2, 3), k, place(Vec3(1), Vec3(10, 20, 30), Vec3(-1, 1, 1)));
       },
       {}},
      {"lathed ring one way", [](MeshBuilder& b, Color k, std::span<const Vec2> o) { b.lathe(o, 8, k, Mat4(1), true); },
       ringUp},
      {"lathed ring other way",
       [](MeshBuilder& b, Color k, std::span<const Vec2> o) { b.lathe(o, 8, k, Mat4(1), true); }, ringDown},
      {"cone and sphere",
       [](MeshBuilder& b, Color k, std::span<const Vec2>) {
         b.cone(1, 2, 7, k);
         b.sphere(1, 4, 6, k, place(Vec3(3, 0, 0)));
       },
       {}},
      {"tube and beam aslant",
       [](MeshBuilder& b, Color k, std::span<const Vec2>) {
         b.tube(Vec3(0), Vec3(1, 2, 3), 0.1f, 6, k);
         b.beam(Vec3(1, 0, 0), Vec3(-1, 0, 0), Vec2(0.2f, 0.1f), k);
       },
       {}},
  };
  for (const Case& cs : cases) {
    MeshBuilder b;
    cs.build(b, c, cs.outline);
    Mesh m = b.take();
    // Asking for a closed mesh brings in the volume check: a shape wound the wrong way has all its
    // edges shared but encloses a negative volume.
    auto problems = test::meshProblems(m, true);
    EXPECT_TRUE(problems.empty()) << cs.what << joined(problems);
  }
}

TEST(MeshBuilder, DropsFacesWithoutArea) {
  MeshBuilder b;
  // Three different points on one line: the edges (1,0,0) and (2,0,0) have a zero cross product,
  // hence no area and no normal. Comparing corners for equality would catch only the second face,
  // whose points coincide.
  Vec3 line[3] = {{0, 0, 0}, {1, 0, 0}, {2, 0, 0}};
  Vec3 point[3] = {{1, 1, 1}, {1, 1, 1}, {1, 1, 1}};
  b.face(line, Color{});
  b.face(point, Color{});
  EXPECT_EQ(b.triangleCount(), 0u);
}

}  // namespace
}  // namespace furrow::content::assets
