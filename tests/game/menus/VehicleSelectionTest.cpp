// The vehicle selection: the Left and Right buttons at the ends of the list, the entries shown, the
// camera glide, and Select and Back.
#include <gtest/gtest.h>

#include "game/menus/MenuWorld.h"
#include "game/menus/VehicleSelection.h"
#include "game/state/StaticVariables.h"

namespace furrow::test {
namespace {

using game::StaticVariables;
using game::VehicleSelection;

// Reads the object's own flag only; the state of its parents makes no difference.
bool shown(MenuWorld& w, const char* path) { return w.fx.object(path).activeSelf(); }

TEST(VehicleSelection, LeftAndRightButtonsAreShownOnlyWhereTheyLeadToAnotherEntry) {
  const struct {
    int entries, selected;
    bool left, right;
  } cases[] = {{2, 0, false, true}, {2, 1, true, false}, {3, 1, true, true}, {3, 2, true, false}, {1, 0, true, false}};
  // The last entry hides Right and the first hides Left, except in a list of one, where the
  // expected buttons are those of a last entry: Left shown, Right hidden.
  for (auto c : cases) {
    SCOPED_TRACE(std::to_string(c.entries) + " entries, entry " + std::to_string(c.selected));
    MenuWorld w;
    w.enter("VehicleSelection");
    auto& vs = w.fx.component<VehicleSelection>("/Camera");
    // Entries added by the resize all point at the same object, which is enough because only the
    // length of the list matters here.
    vs.List.resize(static_cast<size_t>(c.entries), &w.fx.object("/Bus0"));
    // The first frame resets the selection to 0, so the case's entry can only be set after it. The
    // second frame then brings the buttons into line with it.
    w.fx.frames(1);
    StaticVariables::of(w.engine()).selectedBus = c.selected;
    w.fx.frames(1);
    EXPECT_EQ(shown(w, "/Left"), c.left);
    EXPECT_EQ(shown(w, "/Right"), c.right);
  }
}

TEST(VehicleSelection, EntryAlwaysStartsAtZeroAndRightShowsTheNextEntryKeepingTheFirst) {
  MenuWorld w;
  // Written before the scene is entered: the selection belongs to the engine's state and would
  // survive the change of scene, so the 0 below shows that the screen resets it.
  StaticVariables::of(w.engine()).selectedBus = 1;  // chosen on an earlier visit
  w.enter("VehicleSelection");
  w.fx.frames(1);
  EXPECT_EQ(StaticVariables::of(w.engine()).selectedBus, 0);
  EXPECT_EQ(w.plays("music"), 1);

  auto& vs = w.fx.component<VehicleSelection>("/Camera");
  vs.Right();
  EXPECT_EQ(StaticVariables::of(w.engine()).selectedBus, 1);
  EXPECT_TRUE(shown(w, "/Bus1"));
  // Right switches the new entry on without switching the previous one off, so both are shown.
  EXPECT_TRUE(shown(w, "/Bus0"));
  // The step itself does not touch the buttons; they follow the selection in the next frame.
  w.fx.frames(1);
  EXPECT_FALSE(shown(w, "/Right"));
  EXPECT_TRUE(shown(w, "/Left"));
  vs.Left();
  EXPECT_EQ(StaticVariables::of(w.engine()).selectedBus, 0);
  EXPECT_EQ(w.plays("click"), 2);
  // A step past either end (which the hidden buttons prevent) shows nothing and breaks nothing.
  vs.Left();
  // The selection is not held at 0, so it really reaches -1. The frame after it has to run with
  // that index, which means code that uses the selection as an index must check both ends first.
  EXPECT_EQ(StaticVariables::of(w.engine()).selectedBus, -1);
  w.fx.frames(1);
}

// Positions must match exactly. A quaternion and its negative describe the same rotation, so the
// rotations agree when the absolute value of their dot product is 1.
void expectAt(const Transform& t, const VehicleSelection::Viewpoint& v) {
  EXPECT_EQ(t.position(), v.position);
  Quat want = fromEuler(v.euler);
  EXPECT_NEAR(std::abs(glm::dot(t.rotation(), want)), 1.0f, 1e-6f);
}

TEST(VehicleSelection, WithAGlideFactorOfOneTheCameraJumpsOntoTheViewpoint) {
  MenuWorld w;
  w.enter("VehicleSelection");
  auto& vs = w.fx.component<VehicleSelection>("/Camera");
  vs.speed = 60;  // speed x frame time = 1 at 60 frames per second
  w.fx.frames(1);
  expectAt(vs.transform(), VehicleSelection::kViewpoints[0]);
  vs.Right();
  w.fx.frames(1);
  expectAt(vs.transform(), VehicleSelection::kViewpoints[1]);
}

// With half of the way covered per frame (30 / 60), the distance left is 0.5 of the first after
// one frame and 0.25 after two. The glide slows down as it nears the viewpoint and does not move
// at a constant speed.
TEST(VehicleSelection, TheGlideCoversTheSameShareOfTheRemainingWayEachFrame) {
  MenuWorld w;
  w.enter("VehicleSelection");
  auto& vs = w.fx.component<VehicleSelection>("/Camera");
  vs.speed = 30;  // half of the remaining way per frame
  Vec3 target = VehicleSelection::kViewpoints[0].position;
  Vec3 start = vs.transform().position();
  w.fx.frames(1);
  Vec3 p1 = vs.transform().position();
  EXPECT_NEAR(glm::length(target - p1), 0.5f * glm::length(target - start), 1e-2f);
  w.fx.frames(1);
  EXPECT_NEAR(glm::length(target - vs.transform().position()), 0.25f * glm::length(target - start), 1e-2f);
  // Entries without a viewpoint leave the camera where it is.
  StaticVariables::of(w.engine()).selectedBus = 2;
  // A quarter of the way to the first viewpoint is still left at this point, so a camera that went
  // on gliding would show a change within the three frames.
  Vec3 before = vs.transform().position();
  w.fx.frames(3);
  EXPECT_EQ(vs.transform().position(), before);
}

TEST(VehicleSelection, SelectLoadsGameplayThreeSecondsLaterAndBackReturnsToLevelSelection) {
  {
    MenuWorld w;
    // Time is stopped on arrival, as after the pause panel; the 3 s wait of Select must still come
    // to its end.
    w.engine().time().timeScale = 0;
    w.enter("VehicleSelection");
    w.fx.frames(1);
    w.fx.component<VehicleSelection>("/Camera").Select();
    EXPECT_TRUE(shown(w, "/Loading"));
    // The checks at 2.9 s and about 3.4 s enclose the 3 s wait.
    w.seconds(2.9f);
    EXPECT_EQ(w.sceneName(), "VehicleSelection");
    w.seconds(0.5f);
    EXPECT_EQ(w.sceneName(), "Gameplay");
  }
  MenuWorld w;
  w.enter("VehicleSelection");
  w.fx.frames(1);
  w.fx.component<VehicleSelection>("/Camera").Back();
  // Back has no wait: one frame is enough for the change of scene.
  w.fx.frames(1);
  EXPECT_EQ(w.sceneName(), "LevelSelection");
}

}  // namespace
}  // namespace furrow::test
