// Field work takes work: in every level whose bar fills by working a field, the autopilot working
// the field in lanes fills the bar from empty to full in 45 to 120 s of game time, and passes.
#include <gtest/gtest.h>

#include <cmath>

#include "content/autopilot/Autopilot.h"
#include "content/glue/WorkedGround.h"
#include "engine/assets.h"
#include "engine/marks.h"
#include "engine/render_components.h"
#include "engine/ui.h"
#include "game/Game.h"
#include "game/state/Progress.h"
#include "game/state/StaticVariablestwo.h"
#include "support/SceneFixture.h"

namespace furrow {
namespace {

class FieldWorkLevel : public ::testing::TestWithParam<int> {};

TEST_P(FieldWorkLevel, SteadyWorkFillsTheBarInAboutAMinute) {
  const int level = GetParam();
  test::SceneFixture world;
  game::chooseLevel(world.engine(), level);
  world.loadShipped("Gameplay");
  auto& bar = world.component<Image>("ProcessingFilling");
  content::Autopilot pilot(world.engine());
  bool passed = false;
  pilot.onResult = [&](const content::LevelResult& r) { passed = r.passed; };
  pilot.playCurrent(-1);
  double started = -1, filled = -1;
  for (int f = 0; f < 60 * 300 && world.scene().name() == "Gameplay"; ++f) {
    pilot.beforeFrame();
    world.engine().frame(world.engine().headlessFrameTime());
    if (world.scene().name() != "Gameplay") break;
    const double now = world.engine().time().time;
    if (started < 0 && bar.fillAmount() > 0) started = now;
    if (filled < 0 && bar.fillAmount() >= 1) filled = now;
  }
  ASSERT_GE(started, 0) << "level " << level << ": the bar never moved";
  ASSERT_GE(filled, 0) << "level " << level << ": the bar never filled";
  EXPECT_GE(filled - started, 45) << "level " << level;
  EXPECT_LE(filled - started, 120) << "level " << level;
  for (int f = 0; f < 10; ++f) {  // the results screen reports the level
    pilot.beforeFrame();
    world.engine().frame(world.engine().headlessFrameTime());
  }
  EXPECT_TRUE(passed) << "level " << level;
}

INSTANTIATE_TEST_SUITE_P(WorkedFields, FieldWorkLevel, ::testing::Values(2, 4, 5, 6));

// The soil changes where the implement worked it and nowhere else, in the field's one mesh.
TEST(WorkedGroundInLevel4, ShowsTheStripsWorkedAndOnlyThose) {
  test::SceneFixture world;
  game::chooseLevel(world.engine(), 4);
  world.loadShipped("Gameplay");
  auto& ground = world.component<content::WorkedGround>("/Level 4/Field");
  auto& soil = world.component<MeshRenderer>("/Level 4/Field/Soil");
  world.frames(2);
  const Mesh* mesh = world.engine().assets().mesh(soil.mesh);
  ASSERT_NE(mesh, nullptr);
  const Color unworked = mesh->vertices.front().color;
  const size_t renderers = world.scene().findComponents<MeshRenderer>().size();
  auto& bar = world.component<Image>("ProcessingFilling");

  content::Autopilot pilot(world.engine());
  pilot.playCurrent(-1);
  for (int f = 0; f < 60 * 200 && bar.fillAmount() < 0.3f; ++f) {
    pilot.beforeFrame();
    world.engine().frame(world.engine().headlessFrameTime());
  }
  ASSERT_GE(bar.fillAmount(), 0.3f);
  GameObject* tractor = world.scene().findWithTag("Player");
  Vec3 implement = tractor->transform().position() - tractor->transform().forward() * ground.behind;
  EXPECT_TRUE(ground.worked(implement)) << "the ground just behind the implement is not worked";
  EXPECT_GT(ground.workedShare(), 0.05f);
  EXPECT_LT(ground.workedShare(), 0.9f);
  // The field's far corner, away from the first lanes, is as it was.
  Vec3 corner = world.object("/Level 4/Field").transform().position() + Vec3(16, 0, 16);
  EXPECT_FALSE(ground.worked(corner));
  // The colours changed in the soil's own mesh; nothing was added to draw the work.
  mesh = world.engine().assets().mesh(soil.mesh);
  size_t changed = 0;
  for (const Vertex& v : mesh->vertices) changed += v.color.r != unworked.r || v.color.g != unworked.g;
  EXPECT_GT(changed, mesh->vertices.size() / 10);
  EXPECT_EQ(world.scene().findComponents<MeshRenderer>().size(), renderers);
}

// The implement leaves its lines along the way it worked, on the field and never on the grass
// round it: every line mark lies over worked ground inside the field, laid as the work went on.
TEST(WorkedGroundInLevel2, LaysItsFurrowsAlongThePathWorkedAndOnlyOnTheField) {
  test::SceneFixture world;
  game::chooseLevel(world.engine(), 2);
  world.loadShipped("Gameplay");
  auto& ground = world.component<content::WorkedGround>("/Level 2/Field");
  auto& bar = world.component<Image>("ProcessingFilling");
  content::Autopilot pilot(world.engine());
  pilot.playCurrent(-1);
  for (int f = 0; f < 60 * 200 && bar.fillAmount() < 0.35f; ++f) {
    pilot.beforeFrame();
    world.engine().frame(world.engine().headlessFrameTime());
  }
  ASSERT_GE(bar.fillAmount(), 0.35f);
  const Transform& soil = world.object("/Level 2/Field/Soil").transform();
  size_t marks = 0, overWorked = 0;
  float length = 0;
  for (MarkQuad* q : world.scene().findComponents<MarkQuad>()) {
    if (q->gameObject().name() != content::WorkedGround::kLineName) continue;
    ++marks;
    EXPECT_EQ(q->material(), "furrows");
    for (Vec3 corner : q->corners) {
      Vec3 local = soil.inverseTransformPoint(corner);
      EXPECT_TRUE(std::fabs(local.x) <= 0.5f && std::fabs(local.z) <= 0.5f) << "a furrow reaches off the field";
    }
    const Vec3 mid = (q->corners[0] + q->corners[1] + q->corners[2] + q->corners[3]) * 0.25f;
    overWorked += ground.worked(mid) ? 1 : 0;
    length += glm::length((q->corners[2] + q->corners[3] - q->corners[0] - q->corners[1]) * 0.5f);
    EXPECT_LT(glm::length(q->corners[0] - q->corners[3]), 5.0f) << "a furrow mark spans a jump";
  }
  EXPECT_EQ(marks, ground.lines());
  ASSERT_GT(marks, 20u);
  EXPECT_GE(overWorked, marks * 9 / 10) << "the furrows do not follow the worked ground";
  // About a mark a metre along the way worked, so the lines follow its turns.
  EXPECT_LT(length / static_cast<float>(marks), content::WorkedGround::kLineStep + 0.5f);
}

// Driving over the field with the implement but without the work button leaves it as it was.
TEST(WorkedGroundInLevel4, DrivingOverWithoutWorkingChangesNothing) {
  test::SceneFixture world;
  game::chooseLevel(world.engine(), 4);
  world.loadShipped("Gameplay");
  world.frames(2);
  auto& ground = world.component<content::WorkedGround>("/Level 4/Field");
  world.engine().input().setVehicle(InputSource::Autopilot, VehicleInput{1, 0, 0});
  world.seconds(30);  // through the seed drill (hitched) and across the field
  EXPECT_TRUE(game::StaticVariablestwo::of(world.engine()).MakeAJoint);
  EXPECT_EQ(ground.workedShare(), 0.0f);
}

// Worked ground stands out from the ground still to work: in each look, worked cells are on
// average well under half as bright as the unworked ones (a faint change is lost behind the
// implement in the chase view).
class WorkedGroundLook : public ::testing::TestWithParam<int> {};

TEST_P(WorkedGroundLook, WorkedSoilIsFarDarkerThanUnworkedSoil) {
  const int level = GetParam();
  test::SceneFixture world;
  game::chooseLevel(world.engine(), level);
  world.loadShipped("Gameplay");
  const std::string field = "/Level " + std::to_string(level) + "/Field";
  auto& ground = world.component<content::WorkedGround>(field);
  auto& bar = world.component<Image>("ProcessingFilling");
  content::Autopilot pilot(world.engine());
  pilot.playCurrent(-1);
  for (int f = 0; f < 60 * 200 && bar.fillAmount() < 0.15f; ++f) {
    pilot.beforeFrame();
    world.engine().frame(world.engine().headlessFrameTime());
  }
  ASSERT_GE(bar.fillAmount(), 0.15f);
  GameObject& soil = world.object(field + "/Soil");
  const Mesh* mesh = world.engine().assets().mesh(soil.getComponent<MeshRenderer>()->mesh);
  ASSERT_NE(mesh, nullptr);
  auto luma = [](Color c) { return 0.2126f * c.r + 0.7152f * c.g + 0.0722f * c.b; };
  double sum[2] = {0, 0};
  size_t count[2] = {0, 0};
  // Each vertex is a corner of the cells round it: one whose cells are all worked, or none of
  // them, shows that ground's colour (the ones on the strip's soft edge blend the two).
  const float quarter = 0.25f / static_cast<float>(ground.cells);
  for (const Vertex& v : mesh->vertices) {
    int worked = 0;
    for (Vec3 d : {Vec3(-quarter, 0, -quarter), Vec3(quarter, 0, -quarter), Vec3(-quarter, 0, quarter),
                   Vec3(quarter, 0, quarter)})
      worked += ground.worked(soil.transform().transformPoint(v.position + d)) ? 1 : 0;
    if (worked != 0 && worked != 4) continue;
    sum[worked / 4] += luma(v.color);
    ++count[worked / 4];
  }
  ASSERT_GT(count[0], 0u);
  ASSERT_GT(count[1], 0u);
  const double ratio = (sum[1] / count[1]) / (sum[0] / count[0]);
  EXPECT_LE(ratio, 0.45) << "level " << level << " (" << ground.look << ")";
}

INSTANTIATE_TEST_SUITE_P(Looks, WorkedGroundLook, ::testing::Values(2, 4, 5));  // cultivated, sown, sprayed

}  // namespace
}  // namespace furrow
