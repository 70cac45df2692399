#include "engine/audio.h"
#include "engine/ui.h"
#include "game/objectives/Cutter.h"
#include "game/objectives/ObjectiveTesting.h"
#include "game/state/StaticVariablestwo.h"

namespace furrow::game {
namespace {

using game::StaticVariablestwo;

using test::SceneFixture;

// A saw with its sound and the "Hand" hint, and ten standing trees away from it (the physics step
// adds no events of its own). Trees are made kinematic by the test, as they stand until cut.
constexpr const char* kScene = R"({
  "prefabs": {
    "Tree": { "name": "Tree", "tag": "Trees", "components": [
      { "type": "BoxCollider" }, { "type": "RigidBody", "useGravity": false } ] }
  },
  "objects": [
    { "name": "Overlay", "tag": "FadingBg", "components": [ { "type": "Image", "color": [0, 0, 0, 0] } ] },
    { "name": "Hand", "components": [ { "type": "Image", "enabled": false } ] },
    { "name": "Saw", "components": [
      { "type": "BoxCollider", "isTrigger": true }, { "type": "AudioSource", "enabled": false },
      { "type": "Cutter", "speed": 1 } ] },
    { "name": "Rock", "position": [0, 0, 50], "components": [ { "type": "BoxCollider" } ] },
    { "prefab": "Tree", "grid": { "origin": [100, 0, 100], "step": [10, 0, 0], "count": [10, 1] } }
  ]
})";

class CutterTest : public ::testing::Test {
 protected:
  void SetUp() override {
    test::provideGameOver(fx);
    fx.load(kScene);
    for (GameObject* t : fx.scene().findAllWithTag("Trees")) {
      t->getComponent<RigidBody>()->setKinematic(true);
      trees.push_back(t->getComponent<Collider>());
    }
    ASSERT_EQ(trees.size(), 10u);
    feeder = &fx.object("/Saw").addComponent<test::StayFeeder>();
    feeder->target = &saw();
    feeder->other = trees[0];
    fx.frames(1);
  }
  Cutter& saw() { return fx.component<Cutter>("/Saw"); }
  bool standing(size_t tree = 0) { return trees[tree]->attachedRigidbody()->isKinematic(); }
  bool hint() { return fx.component<Image>("/Hand").enabled(); }
  void cut(size_t tree) { trees[tree]->attachedRigidbody()->setKinematic(false); }

  SceneFixture fx;
  std::vector<Collider*> trees;
  test::StayFeeder* feeder = nullptr;
};

TEST_F(CutterTest, ButtonRunsTheSawAndItsSound) {
  const float startPitch = fx.object("/Saw").transform().localEulerAngles().x;
  saw().OnCutterDown();
  EXPECT_TRUE(fx.component<AudioSource>("/Saw").enabled());
  fx.frames(1);  // one turn a second: 6 degrees in a frame of 1/60 s
  EXPECT_NEAR(fx.object("/Saw").transform().localEulerAngles().x, startPitch + 6, 1e-3);

  saw().OnCutterUp();
  EXPECT_FALSE(fx.component<AudioSource>("/Saw").enabled());
  const Quat held = fx.object("/Saw").transform().localRotation();
  fx.frames(3);
  EXPECT_EQ(fx.object("/Saw").transform().localRotation(), held);
}

// The saw's note rises while a tree is in the running saw and falls back when it runs free.
TEST_F(CutterTest, TheSawsNoteRisesWhileItCuts) {
  AudioSource& sound = fx.component<AudioSource>("/Saw");
  saw().OnCutterDown();
  fx.seconds(0.5f);
  EXPECT_NEAR(sound.pitch, 1, 1e-3f) << "running free";
  feeder->on = true;
  fx.seconds(1.5f);
  EXPECT_GT(sound.pitch, 1.3f) << "cutting";
  feeder->on = false;
  fx.seconds(2);
  EXPECT_NEAR(sound.pitch, 1, 0.01f);
}

TEST_F(CutterTest, TreeFallsAfterFiveUnbrokenSecondsInTheRunningSaw) {
  saw().OnCutterDown();
  feeder->on = true;
  fx.seconds(4.9f);
  EXPECT_TRUE(standing());
  EXPECT_FALSE(hint());

  saw().OnCutterUp();  // one idle step cancels every pending cut
  const int before = feeder->steps;
  while (feeder->steps == before) fx.frames(1);
  EXPECT_TRUE(hint());

  saw().OnCutterDown();
  fx.seconds(0.2f);
  EXPECT_TRUE(standing()) << "the first hold's cuts must not survive the idle step";
  fx.seconds(4.7f);
  EXPECT_TRUE(standing());
  fx.seconds(0.2f);
  EXPECT_FALSE(standing());
  EXPECT_EQ(StaticVariablestwo::of(fx.engine()).wheatcropscount, 0);  // counted only when it leaves the saw
}

TEST_F(CutterTest, AnyTreeLeavingTheSawRestartsTheCut) {
  saw().OnCutterDown();
  feeder->on = true;
  fx.seconds(3);
  saw().onTriggerExit(*trees[1]);  // a standing neighbour leaves: not counted, but it interrupts
  EXPECT_EQ(StaticVariablestwo::of(fx.engine()).wheatcropscount, 0);
  fx.seconds(3);
  EXPECT_TRUE(standing());
  fx.seconds(2.1f);
  EXPECT_FALSE(standing());
}

TEST_F(CutterTest, CutTreeCountsOnceWhenItLeaves) {
  cut(0);
  for (int i = 0; i < 3; ++i) saw().onTriggerStay(*trees[0]);
  EXPECT_EQ(StaticVariablestwo::of(fx.engine()).wheatcropscount, 0);

  saw().onTriggerExit(*trees[0]);
  EXPECT_EQ(StaticVariablestwo::of(fx.engine()).wheatcropscount, 1);
  EXPECT_TRUE(fx.logged("1"));
  EXPECT_TRUE(trees[0]->gameObject().compareTag("Untagged"));

  saw().onTriggerStay(*trees[0]);  // falls back into the saw: ignored
  saw().onTriggerExit(*trees[0]);
  EXPECT_EQ(StaticVariablestwo::of(fx.engine()).wheatcropscount, 1);
}

TEST_F(CutterTest, StandingTreeLeavingIsNotCounted) {
  saw().onTriggerExit(*trees[0]);
  EXPECT_EQ(StaticVariablestwo::of(fx.engine()).wheatcropscount, 0);
  EXPECT_TRUE(trees[0]->gameObject().compareTag("Trees"));
}

TEST_F(CutterTest, OtherObjectsAreIgnored) {
  saw().OnCutterDown();
  Collider& rock = test::colliderOf(fx, "/Rock");
  saw().onTriggerStay(rock);
  saw().onTriggerExit(rock);
  EXPECT_EQ(fx.engine().pendingRoutines(), 0u);
  EXPECT_EQ(StaticVariablestwo::of(fx.engine()).wheatcropscount, 0);
}

TEST_F(CutterTest, TenthTreePassesTheLevelNotTheNinth) {
  for (size_t i = 0; i < 9; ++i) {
    cut(i);
    saw().onTriggerExit(*trees[i]);
  }
  EXPECT_EQ(StaticVariablestwo::of(fx.engine()).wheatcropscount, 9);
  EXPECT_FALSE(saw().isInvoking("LevelSuccess"));

  cut(9);
  saw().onTriggerExit(*trees[9]);
  EXPECT_TRUE(fx.logged("10"));
  EXPECT_TRUE(saw().isInvoking("LevelSuccess"));
  fx.frames(60);
  EXPECT_NEAR(fx.component<Image>("/Overlay").alpha(), 1.0f, 1e-5);
  fx.frames(42);
  EXPECT_TRUE(test::inGameOver(fx));
  EXPECT_EQ(test::pref(fx, "LevelSuccess"), 1);
}

// Through the physics step: a tree standing in the saw falls after 5 s of sawing, and counts once
// it has dropped out of the saw's volume.
TEST_F(CutterTest, TreeInTheRunningSawFallsOutAndCounts) {
  GameObject& tree = trees[0]->gameObject();
  tree.transform().setPosition(fx.object("/Saw").transform().position());
  trees[0]->attachedRigidbody()->useGravity = true;
  saw().OnCutterDown();
  fx.seconds(4.9f);
  EXPECT_TRUE(standing());
  EXPECT_EQ(StaticVariablestwo::of(fx.engine()).wheatcropscount, 0);
  const int frames = test::framesUntil(
      fx, [&] { return StaticVariablestwo::of(fx.engine()).wheatcropscount == 1; }, 120);
  EXPECT_GT(frames, 6);  // it must fall out of the saw first
  EXPECT_TRUE(tree.compareTag("Untagged"));
}

TEST_F(CutterTest, DestroyedTreeEndsItsCutQuietly) {
  saw().OnCutterDown();
  saw().onTriggerStay(*trees[0]);
  fx.scene().destroy(trees[0]->gameObject());
  trees.clear();
  fx.seconds(5.2f);
  EXPECT_EQ(fx.engine().pendingRoutines(), 0u);
}

}  // namespace
}  // namespace furrow::game
