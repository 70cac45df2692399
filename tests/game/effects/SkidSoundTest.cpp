// Wheel trails: one mark per marked frame, joined edge to edge; frames without slip bridged; marking
// off only tracks the edge; the slip-only sibling; and the marks' batches for drawing.
#include <gtest/gtest.h>

#include <deque>

#include "engine/marks.h"
#include "game/effects/SkidSound.h"
#include "game/effects/SkidSoundOwn.h"
#include "support/SceneFixture.h"

namespace furrow::test {
namespace {

using game::SkidSound;
using game::SkidSoundOwn;

// A wheel whose ground contacts come from the test, one per query frame.
template <class Base>
struct ScriptedWheel : Base {
  // The contact stays in place until a test replaces it, so running further frames repeats the
  // last one. Overriding the query also means that these wheels need no WheelCollider or ground.
  WheelHit next;
  WheelHit groundHit() override { return next; }
};

WheelHit contact(Vec3 point, float slip) {
  WheelHit h;
  h.point = point;
  h.sidewaysSlip = slip;
  return h;
}

struct Trail {
  SceneFixture fx;
  ScriptedWheel<SkidSound>* wheel;
  explicit Trail(int skidding, float yaw = 0, int fps = 60) : fx("", fps) {
    fx.load(R"({ "objects": [] })");
    GameObject& o = fx.scene().createObject("Wheel");
    o.transform().setEulerAngles({0, yaw, 0});
    wheel = &o.addComponent<ScriptedWheel<SkidSound>>();
    wheel->skidMaterial = "skid";
    wheel->skidding = skidding;
  }
  // One frame with this contact.
  void frame(Vec3 point, float slip) {
    wheel->next = contact(point, slip);
    fx.frames(1);
  }
  std::vector<MarkQuad*> marks() {
    std::vector<MarkQuad*> out;
    for (auto& root : fx.scene().roots())
      if (root->name() == "Mark is here") out.push_back(root->getComponent<MarkQuad>());
    return out;
  }
};

TEST(SkidMarks, EachMarkedFrameAddsOneMarkJoinedExactlyToThePreviousOne) {
  Trail t(1, 90);         // the wheel faces +x: its right is -z
  t.frame({0, 0, 0}, 0);  // no contact: nothing recorded
  // The slip is negative here because its size is what counts, not its side: 0.5 is expected as
  // the measured value below.
  for (int i = 0; i < 6; ++i) t.frame({0.3f * static_cast<float>(i), 0, 0}, -0.5f);
  std::vector<MarkQuad*> marks = t.marks();
  ASSERT_EQ(marks.size(), 6u);
  // Corners 0 and 1 are the right and left ends of the edge where a mark starts, 2 and 3 the left
  // and right ends of the edge where it stops. The order runs around the quad, so corner 0 meets
  // the previous corner 3 and corner 1 the previous corner 2.
  for (size_t i = 1; i < marks.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(marks[i]->corners[0], marks[i - 1]->corners[3]) << "right ends joined";
    EXPECT_EQ(marks[i]->corners[1], marks[i - 1]->corners[2]) << "left ends joined";
  }
  // The far edge lies 1 behind the contact, 0.01 above it and 2 x 0.15 wide across the wheel.
  const MarkQuad& last = *marks.back();
  // The sixth contact is at 5 * 0.3 = 1.5. The wheel faces +x, so 1 behind it is x = 0.5, and its
  // left side is +z, which gives corner 2 the positive 0.15.
  Vec3 p(1.5f, 0, 0);
  EXPECT_NEAR(glm::length(last.corners[2] - (p + Vec3(-1, 0.01f, 0.15f))), 0, 1e-5f);
  EXPECT_NEAR(glm::length(last.corners[3] - (p + Vec3(-1, 0.01f, -0.15f))), 0, 1e-5f);
  EXPECT_EQ(last.material(), "skid");
  EXPECT_FLOAT_EQ(t.wheel->currentFirctionValue, 0.5f);
  EXPECT_EQ(t.wheel->mark, &last.gameObject());
  // The corners are already in world coordinates, so a mark's own transform must stay at the
  // origin with scale 1, or the mark would be drawn somewhere else.
  for (MarkQuad* m : marks) {
    EXPECT_EQ(m->transform().position(), Vec3(0, 0, 0));
    EXPECT_EQ(m->transform().localScale(), Vec3(1, 1, 1));
  }
}

// Marks are laid by game time: a second of sliding lays the same trail whatever the display's rate
// (a 120 Hz phone does not lay twice the marks, nor take twice their memory).
TEST(SkidMarks, ASecondOfMarkingLaysTheSameTrailAtEveryFrameRate) {
  const float speed = 6;  // metres a second along +z
  for (int fps : {30, 60, 120, 240, 45}) {
    SCOPED_TRACE(fps);
    Trail t(0, 0, fps);
    t.frame({0, 0, 0}, 1);  // the edge at the contact recorded
    t.wheel->skidding = 1;
    for (int i = 1; i <= fps; ++i) t.frame({0, 0, speed * static_cast<float>(i) / static_cast<float>(fps)}, 1);
    std::vector<MarkQuad*> marks = t.marks();
    ASSERT_EQ(static_cast<float>(marks.size()), SkidSound::kMarksPerSecond);
    for (size_t i = 1; i < marks.size(); ++i) {
      EXPECT_EQ(marks[i]->corners[0], marks[i - 1]->corners[3]);
      EXPECT_EQ(marks[i]->corners[1], marks[i - 1]->corners[2]);
    }
    // From the first contact to 1 behind the last one; past the first frame's (which reach back
    // behind the wheel), about a sixtieth of the second's travel each.
    EXPECT_NEAR(marks.front()->corners[1].z, 0, 1e-5f);
    EXPECT_NEAR(marks.back()->corners[2].z, speed - 1, 1e-3f);
    for (size_t i = 2; i < marks.size(); ++i)
      EXPECT_NEAR(marks[i]->corners[2].z - marks[i]->corners[1].z, speed / 60, speed / 120) << i;
  }
}

TEST(SkidMarks, AFrameWithTooLittleSlipLeavesNoGapTheNextMarkBridgesIt) {
  Trail t(1);
  t.frame({0, 0, 0}, 1);
  t.frame({0, 0, 0.5f}, 1);
  t.frame({0, 0, 1.0f}, 0.00009f);  // below the threshold: no mark, the edge stays
  t.frame({0, 0, 1.5f}, 0.0001f);   // at the threshold: marks again
  std::vector<MarkQuad*> marks = t.marks();
  ASSERT_EQ(marks.size(), 3u);
  // The second mark ended at 0.5 - 1 = -0.5. The third starts from that same edge and ends at 1.5
  // - 1 = 0.5, covering the skipped frame with one longer quad.
  EXPECT_EQ(marks[2]->corners[0], marks[1]->corners[3]);
  EXPECT_EQ(marks[2]->corners[1], marks[1]->corners[2]);
  EXPECT_NEAR(marks[2]->corners[2].z, 0.5f, 1e-6f) << "reaches from 1 behind the last contact";
}

// A new run of marks (after rolling on without slip, or leaving the field and coming back) starts
// at the wheel, instead of one long mark reaching back to where the last run stopped.
TEST(SkidMarks, ANewRunStartsAtTheWheelNotAtTheEndOfTheLastRun) {
  // The cases cover separate ways of ending a run: no slip while marking is on, marking off
  // without slip, marking off with slip, and a jump too long to bridge with no frame in between.
  struct Case {
    const char* name;
    int skiddingBetween;  // marking during the gap
    float slipBetween;    // slip during the gap
    bool oneFrame;        // the whole gap between two frames
  };
  const float gap = 6;
  for (const Case& c :
       {Case{"rolled on without slip", 1, 0, false}, Case{"left the field and came back", 0, 0, false},
        Case{"marking off, skidding across the gap", 0, 1, false}, Case{"a long jump in one frame", 1, 1, true}}) {
    SCOPED_TRACE(c.name);
    Trail t(1);
    for (int i = 0; i < 3; ++i) t.frame({0, 0, 0.3f * static_cast<float>(i)}, 1);
    t.wheel->skidding = c.skiddingBetween;
    float z = 0.6f;
    // The contact either jumps from 0.6 to about 6.6 at once or rolls there in steps of 0.3. No
    // marks appear while it rolls, because in each of those cases marking is off or the slip is
    // zero.
    if (c.oneFrame)
      z += gap;
    else
      for (; z < 0.6f + gap; z += 0.3f) t.frame({0, 0, z}, c.slipBetween);
    t.wheel->skidding = 1;
    t.frame({0, 0, z}, 1);
    std::vector<MarkQuad*> marks = t.marks();
    // The first run leaves three marks, so index 2 is its last one and the fourth can only come
    // from the new run.
    ASSERT_GE(marks.size(), 4u);
    const MarkQuad& first = *marks.back();
    float reach = first.corners[0].z - first.corners[2].z;
    EXPECT_LE(reach, 1 + SkidSound::kBridge) << "from z " << first.corners[0].z << " to " << first.corners[2].z;
    EXPECT_NE(first.corners[0], marks[2]->corners[3]) << "not joined to the last run";
  }
}

TEST(SkidMarks, MarkingOffOnlyTracksTheContactEdgeAndTheFirstMarkStartsThere) {
  Trail t(0);
  t.frame({2, 0, 2}, 3);
  t.frame({2, 0, 3}, 3);
  EXPECT_TRUE(t.marks().empty()) << "no marks however strong the slip";
  // While marking is off, the stored edge lies at the contact itself and not 1 behind it. Index 0
  // is the left end and index 1 the right, the reverse of a mark's starting corners.
  EXPECT_EQ(t.wheel->lastPosiotn[0], Vec3(2 - 0.15f, 0.01f, 3));
  EXPECT_EQ(t.wheel->lastPosiotn[1], Vec3(2 + 0.15f, 0.01f, 3));

  t.wheel->skidding = 1;
  // The contact moves just 0.2 from the tracked edge, near enough for the first mark to start
  // there. Its far edge lies at 3.2 - 1 = 2.2, so this mark reaches backwards from z = 3.
  t.frame({2, 0, 3.2f}, 3);
  ASSERT_EQ(t.marks().size(), 1u);
  const MarkQuad& first = *t.marks()[0];
  EXPECT_EQ(first.corners[0], Vec3(2 + 0.15f, 0.01f, 3)) << "the edge at the last unmarked contact";
  EXPECT_EQ(first.corners[1], Vec3(2 - 0.15f, 0.01f, 3));
  EXPECT_NEAR(first.corners[2].z, 2.2f, 1e-6f);

  t.wheel->skidding = 0;
  t.frame({2, 0, 3.4f}, 3);
  t.frame({2, 0, 3.6f}, 3);
  EXPECT_EQ(t.marks().size(), 1u) << "switching off stops new marks at once; the old one stays";
}

TEST(SkidMarks, MarkingFromTheFirstFrameStartsAtTheContactNotAtTheWorldOrigin) {
  Trail t(1);
  // No earlier contact exists to supply a starting edge, so the mark must take it from the current
  // one: 50 plus and minus 0.15 across the wheel. The point lies far from the origin so that an
  // edge left at zero would show.
  t.frame({50, 0, 50}, 1);
  ASSERT_EQ(t.marks().size(), 1u);
  const MarkQuad& first = *t.marks()[0];
  EXPECT_EQ(first.corners[0], Vec3(50.15f, 0.01f, 50));
  EXPECT_EQ(first.corners[1], Vec3(49.85f, 0.01f, 50));
}

TEST(SkidMarks, WithoutAWheelColliderNothingIsMarkedAndTheFaultIsReportedOnce) {
  SceneFixture fx;
  // This is the plain component, not the scripted wheel, so its ground query really looks for a
  // WheelCollider. Five frames with marking on must yield a single report.
  fx.load(R"({ "objects": [ { "name": "Wheel", "components": [ { "type": "SkidSound" } ] } ] })");
  fx.component<SkidSound>("/Wheel").skidding = 1;
  fx.frames(5);
  EXPECT_EQ(fx.scene().find("Mark is here"), nullptr);
  EXPECT_EQ(fx.linesWith("no WheelCollider"), 1);
}

TEST(SkidSoundOwn, OnlyMeasuresTheSlip) {
  SceneFixture fx;
  fx.load(R"({ "objects": [] })");
  auto& wheel = fx.scene().createObject("Wheel").addComponent<ScriptedWheel<SkidSoundOwn>>();
  // The count is taken after the wheel has been created, so any mark object added by the frames
  // below would change it.
  size_t objects = fx.scene().objectCount();
  // The values cover both signs and a zero between them, which shows that the reading follows the
  // current slip and does not hold an earlier or larger one.
  for (float slip : {-0.7f, 0.0f, 2.5f}) {
    wheel.next = contact({1, 2, 3}, slip);
    fx.frames(1);
    EXPECT_FLOAT_EQ(wheel.currentfrictionValue, std::fabs(slip));
  }
  EXPECT_FLOAT_EQ(wheel.skidding, 0);
  EXPECT_EQ(fx.scene().objectCount(), objects);
}

TEST(MarkBatches, MarksOfOneMaterialDrawAsOneBatchFacingUp) {
  SceneFixture fx;
  fx.load(R"({ "objects": [] })");
  auto add = [&](const char* material, float x) {
    auto& q = fx.scene().createObject("Mark is here").addComponent<MarkQuad>();
    q.corners = {Vec3(x + 1, 0, 0), Vec3(x, 0, 0), Vec3(x, 0, -1), Vec3(x + 1, 0, -1)};
    q.setMaterial(material);
  };
  // The mud mark sits between the two skid marks, so batching has to group by material across the
  // whole scene and not just join neighbours. The batches come out in the order in which their
  // materials first appear.
  add("skid", 0);
  add("mud", 5);
  add("skid", 10);
  std::vector<MarkBatch> batches = buildMarkBatches(fx.scene());
  ASSERT_EQ(batches.size(), 2u);
  EXPECT_EQ(batches[0].material, "skid");
  EXPECT_EQ(batches[0].quads(), 2u);
  EXPECT_EQ(batches[1].material, "mud");
  // Each quad becomes two triangles, 0 1 2 and 2 3 0, and the second quad's indices are shifted by
  // the four vertices before it. Vertex 4 is thus the first corner of the mark at x = 10, and
  // vertex 6 its third corner.
  EXPECT_EQ(batches[0].indices, (std::vector<uint32_t>{0, 1, 2, 2, 3, 0, 4, 5, 6, 6, 7, 4}));
  EXPECT_EQ(batches[0].vertices[4].position, Vec3(11, 0, 0));
  EXPECT_EQ(batches[0].vertices[6].uv, Vec2(0, 1));
  for (auto& v : batches[0].vertices) EXPECT_EQ(v.normal, Vec3(0, 1, 0));
}

}  // namespace
}  // namespace furrow::test

namespace furrow::test {
namespace {

// The whole path with the physics wheel: a vehicle sliding sideways over the ground marks its trail.
TEST(SkidMarks, ASlidingVehiclesWheelLeavesAJoinedTrailOnTheGround) {
  // The ground box is 1 thick and centred at -0.5, so its top is at y = 0. Only the front left
  // wheel carries a SkidSound, so all marks in the scene belong to one trail.
  SceneFixture fx;
  fx.load(R"({ "objects": [
    { "name": "Ground", "position": [0, -0.5, 0], "components": [ { "type": "BoxCollider", "size": [400, 1, 400] } ] },
    { "name": "Tractor", "tag": "Player", "position": [0, 0.65, 0], "components": [
        { "type": "RigidBody", "mass": 1500, "centerOfMass": [0, -0.3, 0], "angularDrag": 0.5 },
        { "type": "BoxCollider", "size": [1.8, 0.8, 3.2], "center": [0, 0.3, 0] },
        { "type": "VehicleController" } ],
      "children": [
        { "name": "WheelFL", "position": [-0.85, 0, 1.2], "components": [
            { "type": "WheelCollider", "radius": 0.45, "suspensionDistance": 0.3, "spring": 35000, "damper": 4500 },
            { "type": "SkidSound", "skidMaterial": "" } ] },
        { "name": "WheelFR", "position": [0.85, 0, 1.2], "components": [
            { "type": "WheelCollider", "radius": 0.45, "suspensionDistance": 0.3, "spring": 35000, "damper": 4500 } ] },
        { "name": "WheelRL", "position": [-0.85, 0, -1.2], "components": [
            { "type": "WheelCollider", "radius": 0.45, "suspensionDistance": 0.3, "spring": 35000, "damper": 4500 } ] },
        { "name": "WheelRR", "position": [0.85, 0, -1.2], "components": [
            { "type": "WheelCollider", "radius": 0.45, "suspensionDistance": 0.3, "spring": 35000, "damper": 4500 } ] } ] } ] })");
  // Marking is switched on only after this wait, so contacts made while the vehicle drops onto its
  // springs leave no marks.
  fx.frames(60);  // settle on the springs
  auto& marks = fx.component<SkidSound>("/Tractor/WheelFL");
  marks.skidding = 1;
  // The vehicle faces +z, so a velocity along x is pure sideways motion, which is the slip that
  // the marks respond to.
  fx.component<RigidBody>("/Tractor").setVelocity({4, 0, 0});
  fx.frames(10);

  std::vector<MarkQuad*> trail;
  for (auto& root : fx.scene().roots())
    if (root->name() == "Mark is here") trail.push_back(root->getComponent<MarkQuad>());
  // Ten frames could give up to ten marks. The slip now comes from the physics, so the test asks
  // for at least five instead of an exact count.
  ASSERT_GE(trail.size(), 5u) << "slip " << marks.currentFirctionValue;
  for (size_t i = 1; i < trail.size(); ++i) {
    EXPECT_EQ(trail[i]->corners[0], trail[i - 1]->corners[3]);
    EXPECT_EQ(trail[i]->corners[1], trail[i - 1]->corners[2]);
  }
  // The marks lie 0.01 above the contact point. The wider tolerance leaves room for small
  // differences in the height that the physics wheel reports.
  for (MarkQuad* q : trail)
    for (const Vec3& c : q->corners) EXPECT_NEAR(c.y, 0.01f, 0.02f) << "on the ground";
  EXPECT_GT(trail.back()->corners[2].x, trail.front()->corners[2].x) << "the trail follows the slide";
}

}  // namespace
}  // namespace furrow::test
