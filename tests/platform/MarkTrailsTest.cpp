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
  using platform::MarkTrails;
  constexpr int kRow = 50;
  for (int i = 0; i < kRow; ++i)  // two wheels, their marks interleaved as the game makes them
    for (float lane : {-1.0f, 1.0f}) mark(lane, static_cast<float>(i) * 0.5f);
  walk();
  EXPECT_EQ(trails.markCount(), 2u * kRow);
  ASSERT_EQ(trail().quads(), 2u);
  for (size_t k = 1; k < MarkTrails::kSets; ++k) EXPECT_EQ(trail().set(k).quads(), 2u);
  // The texture repeats once per mark along the quad.
  EXPECT_FLOAT_EQ(trail().vertices[2].uv.y, kRow);
  EXPECT_EQ(trail().vertices[2].position, Vec3(-1.15f, 0, static_cast<float>(kRow) * 0.5f));

  // The rows go on past the first block of marks: still one quad each, in the block they began in,
  // whose box grows with them.
  constexpr int kLong = static_cast<int>(MarkTrails::kBlockMarks / 2) + 10;
  static_assert(kLong <= static_cast<int>(MarkTrails::kMostMarksPerQuad));
  for (int i = kRow; i < kLong; ++i)
    for (float lane : {-1.0f, 1.0f}) mark(lane, static_cast<float>(i) * 0.5f);
  walk();
  ASSERT_EQ(trail().blocks.size(), 2u);
  EXPECT_EQ(trail().quads(), 2u);
  EXPECT_EQ(trail().blockQuads(0, 0), std::make_pair(size_t{0}, size_t{2}));
  EXPECT_EQ(trail().blockQuads(1, MarkTrails::kSets - 1), std::make_pair(size_t{2}, size_t{2}));
  EXPECT_EQ(trail().blocks[0].lo, Vec3(-1.15f, 0, 0));
  EXPECT_EQ(trail().blocks[0].hi, Vec3(1.15f, 0, static_cast<float>(kLong) * 0.5f));
}

// A wheel turning gently: each mark turned a little from the last, its joints on a circle, the
// row running on over several blocks of marks.
TEST_F(MarkTrailsTest, ACurveIsFollowedWithinEachSetsReachAndBlocksStartAtTheSameMarkInBoth) {
  using platform::MarkTrails;
  constexpr int kMarks = static_cast<int>(MarkTrails::kBlockMarks) * 2 + 40;
  constexpr float kRadius = 40, kStep = 0.5f / kRadius;  // 0.5 m marks on a 40 m circle
  auto at = [&](int j, float side) {
    float a = static_cast<float>(j) * kStep, r = kRadius + side;
    return Vec3(kRadius - r * std::cos(a), 0, r * std::sin(a));
  };
  for (int j = 0; j < kMarks; ++j) {
    auto& q = fx.scene().createObject("Mark").addComponent<MarkQuad>();
    q.corners = {at(j, 0.15f), at(j, -0.15f), at(j + 1, -0.15f), at(j + 1, 0.15f)};
    q.setMaterial("tyre");
  }
  walk();
  const auto& t = trail();
  for (size_t k = 1; k < MarkTrails::kSets; ++k)
    EXPECT_GT(t.set(k - 1).quads(), t.set(k).quads()) << "each coarser set joins longer rows";
  EXPECT_LT(t.quads(), static_cast<size_t>(kMarks) / 2) << "a gentle curve still joins";
  ASSERT_EQ(t.blocks.size(), 3u);
  // Every joint of every quad lies on the quad's sides, within the set's reach, in both sets; and
  // each block's quads begin at the same mark in both, so that any mix of sets draws every mark.
  std::vector<int> starts[MarkTrails::kSets];
  for (size_t s = 0; s < MarkTrails::kSets; ++s) {
    const MarkTrails::Quads& set = t.set(s);
    float within = MarkTrails::kReach[s];
    int j = 0;
    for (size_t quad = 0; quad < set.quads(); ++quad) {
      for (size_t b = 0; b < t.blocks.size(); ++b)
        if (auto [first, last] = t.blockQuads(b, s); first == quad && last > quad) starts[s].push_back(j);
      const MarkVertex* v = &set.vertices[quad * 4];
      auto n = set.quadMarks[quad];
      for (uint32_t k = 0; k <= n; ++k, ++j) {
        float f = static_cast<float>(k) / static_cast<float>(n);
        EXPECT_LE(glm::length(v[1].position + (v[2].position - v[1].position) * f - at(j, -0.15f)), within * 1.01f);
        EXPECT_LE(glm::length(v[0].position + (v[3].position - v[0].position) * f - at(j, 0.15f)), within * 1.01f);
      }
      --j;  // the far joint is the next quad's near one
    }
    EXPECT_EQ(j, kMarks);
  }
  for (size_t s = 1; s < MarkTrails::kSets; ++s) EXPECT_EQ(starts[s], starts[0]);
  EXPECT_EQ(starts[0].size(), t.blocks.size()) << "the curve is no row of twins: each block begins quads";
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
  row.reserve(30);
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
// A trail's material, its vertices (every set) and its blocks as plain numbers, to compare.
using TrailNumbers = std::vector<std::pair<uint32_t, std::vector<float>>>;
TrailNumbers numbers(const platform::MarkTrails& trails) {
  TrailNumbers out;
  for (auto& t : trails.trails()) {
    if (t.marks.empty()) continue;
    std::vector<float> v;
    for (size_t k = 0; k < platform::MarkTrails::kSets; ++k)
      for (const MarkVertex& m : t.set(k).vertices)
        v.insert(v.end(),
                 {m.position.x, m.position.y, m.position.z, m.normal.x, m.normal.y, m.normal.z, m.uv.x, m.uv.y});
    for (const auto& b : t.blocks) {
      for (uint32_t first : b.first) v.push_back(static_cast<float>(first));
      v.insert(v.end(), {b.lo.x, b.lo.y, b.lo.z, b.hi.x, b.hi.y, b.hi.z});
    }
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
