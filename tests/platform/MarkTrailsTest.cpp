// Wheel-mark trails as the renderer keeps them: rows of joined marks in line become one quad, a
// change anywhere in a trail is caught, and what changed is what gets sent again.
#include <gtest/gtest.h>

#include <random>

#include "engine/platform/mark_trails.h"
#include "support/SceneFixture.h"

namespace furrow::test {
namespace {

class MarkTrailsTest : public ::testing::Test {
 protected:
  MarkTrailsTest() { fx.load(R"({ "objects": [] })"); }

  // A mark of wheel `lane` from `z` to `z + 0.5` with its x bent by `bend` at the far edge.
  MarkQuad& mark(float lane, float z, float bend = 0, const char* material = "tyre") {
    auto& q = fx.scene().createObject("Mark").addComponent<MarkQuad>();
    float x0 = lane + shift_[lane], x1 = lane + shift_[lane] + bend;
    shift_[lane] += bend;
    q.corners = {Vec3(x0 + 0.15f, 0, z), Vec3(x0 - 0.15f, 0, z), Vec3(x1 - 0.15f, 0, z + 0.5f),
                 Vec3(x1 + 0.15f, 0, z + 0.5f)};
    q.setMaterial(material);
    return q;
  }
  // One frame's walk, then what the GPU would take (everything now clean).
  void walk() {
    trails.begin();
    for (Component* c : fx.scene().components())
      if (auto* q = dynamic_cast<MarkQuad*>(c); q && q->isActiveAndEnabled()) trails.add(*q);
    trails.end();
  }
  void sent() {
    for (auto& t : trails.trails()) t.dirty = t.quads();
  }
  const platform::MarkTrails::Trail& trail() { return trails.trails().at(0); }

  SceneFixture fx;
  platform::MarkTrails trails;
  std::map<float, float> shift_;
};

TEST_F(MarkTrailsTest, RowsOfMarksInLineAreOneQuadEachWhateverTheOrder) {
  for (int i = 0; i < 50; ++i)  // two wheels, their marks interleaved as the game makes them
    for (float lane : {-1.0f, 1.0f}) mark(lane, static_cast<float>(i) * 0.5f);
  walk();
  EXPECT_EQ(trails.markCount(), 100u);
  ASSERT_EQ(trail().quads(), 2u);
  // The texture repeats once per mark along the quad.
  EXPECT_FLOAT_EQ(trail().vertices[2].uv.y, 50);
  EXPECT_EQ(trail().vertices[2].position, Vec3(-1.15f, 0, 25));
}

TEST_F(MarkTrailsTest, BendsGapsAndOtherMaterialsStartNewQuads) {
  for (int i = 0; i < 10; ++i) mark(0, static_cast<float>(i) * 0.5f);
  mark(0, 5, 0.05f);  // turning: off the row's line
  mark(0, 5.5f);
  mark(0, 7);  // a gap
  mark(0, 7.5f, 0, "skid");
  walk();
  EXPECT_EQ(trails.markCount(), 14u);
  EXPECT_EQ(trail().quads(), 4u);  // the row, the turn, the row after it, the piece after the gap
  EXPECT_EQ(trails.trails().at(1).quads(), 1u);
}

TEST_F(MarkTrailsTest, OnlyNewMarksAndTheQuadsTheyLengthenAreSentAgain) {
  for (int i = 0; i < 20; ++i) mark(static_cast<float>(i) * 3, 0);  // twenty separate marks
  walk();
  sent();
  walk();
  EXPECT_EQ(trails.written(), 0u);
  EXPECT_EQ(trail().dirty, trail().quads());
  mark(0, 0.5f);  // lengthens the very first quad
  walk();
  EXPECT_EQ(trails.written(), 1u);
  EXPECT_EQ(trail().quads(), 20u);
  EXPECT_EQ(trail().dirty, 0u) << "the lengthened quad must be sent again";
}

TEST_F(MarkTrailsTest, AMarkThatGoesAwayCutsItsRowAndTheTrailFollowsTheScene) {
  std::vector<MarkQuad*> row;
  for (int i = 0; i < 30; ++i) row.push_back(&mark(0, static_cast<float>(i) * 0.5f));
  walk();
  sent();
  row[10]->gameObject().setActive(false);
  walk();
  EXPECT_EQ(trails.markCount(), 29u);
  ASSERT_EQ(trail().quads(), 2u);
  EXPECT_FLOAT_EQ(trail().vertices[2].position.z, 5) << "the first piece ends where mark 9 does";
  EXPECT_EQ(trail().dirty, 0u);
  row[10]->gameObject().setActive(true);
  walk();
  EXPECT_EQ(trail().quads(), 1u);

  // The newest marks destroyed, and new ones made in their place.
  for (int i = 20; i < 30; ++i) fx.scene().destroy(row[static_cast<size_t>(i)]->gameObject());
  fx.frames(1);
  walk();
  EXPECT_EQ(trails.markCount(), 20u);
  for (int i = 0; i < 3; ++i) mark(5, static_cast<float>(i));
  walk();
  EXPECT_EQ(trails.markCount(), 23u);
  EXPECT_EQ(trail().quads(), 4u);
}

// What a walk over the whole scene from nothing makes of the scene's marks now.
// A trail's material and its vertices as plain numbers, to compare.
using TrailNumbers = std::vector<std::pair<uint32_t, std::vector<float>>>;
TrailNumbers numbers(const platform::MarkTrails& trails) {
  TrailNumbers out;
  for (auto& t : trails.trails()) {
    if (t.marks.empty()) continue;
    std::vector<float> v;
    for (const MarkVertex& m : t.vertices)
      v.insert(v.end(), {m.position.x, m.position.y, m.position.z, m.normal.x, m.normal.y, m.normal.z, m.uv.x, m.uv.y});
    out.emplace_back(t.material, std::move(v));
  }
  return out;
}
TrailNumbers walkedFromNothing(const Scene& scene) {
  platform::MarkTrails fresh;
  fresh.begin();
  for (Component* c : scene.components())
    if (auto* q = dynamic_cast<MarkQuad*>(c); q && q->isActiveAndEnabled()) fresh.add(*q);
  fresh.end();
  return numbers(fresh);
}

TEST_F(MarkTrailsTest, FollowingTheSceneReadsOnlyNewMarksAndMatchesAWalkAfterAnyChange) {
  for (int i = 0; i < 2000; ++i) mark(static_cast<float>(i % 4), static_cast<float>(i / 4) * 0.5f);
  trails.sync(fx.scene());
  EXPECT_EQ(trails.markCount(), 2000u);
  for (int i = 0; i < 3; ++i) mark(9, static_cast<float>(i) * 0.5f);
  trails.sync(fx.scene());
  EXPECT_EQ(trails.written(), 3u) << "only the new marks are read";
  trails.sync(fx.scene());
  EXPECT_EQ(trails.written(), 0u);

  // Every kind of change to older marks, mixed with new ones, frame after frame.
  std::mt19937 random(7);
  std::vector<MarkQuad*> marks;
  for (Component* c : fx.scene().components())
    if (auto* q = dynamic_cast<MarkQuad*>(c)) marks.push_back(q);
  for (int frame = 0; frame < 120; ++frame) {
    for (int n = static_cast<int>(random() % 4); n > 0; --n)
      marks.push_back(&mark(static_cast<float>(random() % 4), 1000 + static_cast<float>(frame) * 0.5f, 0,
                            random() % 5 ? "tyre" : "skid"));
    MarkQuad* q = marks[random() % marks.size()];
    switch (random() % 6) {
      case 0: q->setEnabled(!q->enabled()); break;
      case 1: q->gameObject().setActive(!q->gameObject().activeSelf()); break;
      case 2:
        fx.scene().destroy(q->gameObject());
        std::erase(marks, q);
        break;
      case 3: {  // made on an inactive object, switched on in a later frame
        auto& hidden = fx.scene().createObject("Hidden");
        hidden.setActive(false);
        marks.push_back(&mark(2, 2000 + static_cast<float>(frame)));
        marks.back()->gameObject().setParent(&hidden);
        break;
      }
      default: break;  // only new marks this frame
    }
    fx.frames(1);
    if (random() % 8 == 0)
      for (auto& r : fx.scene().roots())
        if (r->name() == "Hidden" && !r->activeSelf()) r->setActive(true);
    trails.sync(fx.scene());
    ASSERT_EQ(numbers(trails), walkedFromNothing(fx.scene())) << "frame " << frame;
  }

  // A new scene: nothing of the old one stays.
  fx.load(R"({ "objects": [] })");
  mark(0, 0);
  trails.sync(fx.scene());
  EXPECT_EQ(trails.markCount(), 1u);
}

}  // namespace
}  // namespace furrow::test
