// The engine contract where it is easy to get wrong: hook order, delayed calls, routines, scene
// changes, asynchronous loads and time scale.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/engine.h"
#include "engine/trace.h"
#include "engine/tween.h"
#include "engine/ui.h"
#include "support/SceneFixture.h"

namespace furrow {
namespace {

// Shared by the probes of whatever scene is loaded, so the order of entries is the order in which
// hooks ran across components. It outlives a test's world, so the fixture empties it before each
// test, and tests clear it again between phases to compare just the hooks of one step.
std::vector<std::string> gEvents;

// Records every hook it gets as "name:hook".
class Probe : public Component {
 public:
  // Prefix of each event this probe records; scenes set it so that events of different probes can
  // be told apart.
  std::string label = "?";
  bool activateOnUpdate = false;  // activates the object named "Late" in its first update
  // The names given here are the ones the scene texts and invoke() use, so renaming one breaks the
  // JSON in these tests.
  static void describe(Type<Probe>& t) {
    t.field("label", &Probe::label).field("activateOnUpdate", &Probe::activateOnUpdate);
    t.method("Ping", &Probe::Ping);
  }
  void note(const char* hook) { gEvents.push_back(label + ":" + hook); }
  void awake() override { note("awake"); }
  void start() override { note("start"); }
  void onEnable() override { note("enable"); }
  void onDisable() override { note("disable"); }
  void fixedUpdate() override {
    // Just the first fixed step is noted, while the count goes on. Event lists therefore don't
    // grow with the number of frames, and tests that care about the number of steps read
    // fixedCount.
    if (fixedCount++ == 0) note("fixed");
  }
  void update() override {
    if (updateCount++ == 0) {
      note("update");
      // findAny also finds inactive objects, which find() does not, and "Late" is inactive here.
      // The note above comes first, so this probe's update is logged before the hooks that
      // setActive runs inside the call.
      if (activateOnUpdate) scene().findAny("Late")->setActive(true);
    }
  }
  void lateUpdate() override {
    if (lateCount++ == 0) note("late");
  }
  void onDestroy() override { note("destroy"); }
  void Ping() { note("ping"); }
  int fixedCount = 0, updateCount = 0, lateCount = 0;
};

// Counts the seconds it has waited in a routine.
class Waiter : public Component {
 public:
  static void describe(Type<Waiter>&) {}
  // Goes up by one for each wait that ended, whatever its length: waitTwice(0.5) leaves it at 1
  // after half a second and at 2 after a full one.
  int resumed = 0;
  Routine stopsItself() {
    co_await seconds(0.1);
    // Cancels this routine too, but the body keeps running until its next co_await. So the
    // increment below still counts, and the wait after it is the one that does not come back.
    stopAllRoutines();
    ++resumed;
    co_await seconds(0.1);
    ++resumed;  // never reached
  }
  Routine waitTwice(double s) {
    co_await seconds(s);
    ++resumed;
    co_await seconds(s);
    ++resumed;
  }
};

// Registers the component types from a constructor, so that a function-local static can do it once
// per process. The registry reports a second registration of the same name as a programmer error.
struct Registered {
  Registered() {
    registry().add<Probe>("Probe");
    registry().add<Waiter>("Waiter");
  }
};

// Each test gets a fresh world, but the type registry and gEvents are shared by the whole process,
// which is why SetUp treats them differently: one is filled once, the other emptied each time.
class Core : public ::testing::Test {
 protected:
  void SetUp() override {
    static Registered once;
    gEvents.clear();
  }
  test::SceneFixture world;
};

// A comes before B in the file, so when A's first update wakes Late, B has not been updated yet in
// that frame. This places Late's awake and enable between the updates of A and B.
constexpr const char* kTwoProbes = R"({"objects": [
  {"name": "A", "components": [{"type": "Probe", "label": "A", "activateOnUpdate": true}]},
  {"name": "B", "components": [{"type": "Probe", "label": "B"}],
   "children": [{"name": "Late", "active": false, "components": [{"type": "Probe", "label": "L"}]}]}
]})";

TEST_F(Core, HooksRunInContractOrderAcrossSceneAndForMidFrameActivation) {
  world.load(kTwoProbes);
  // All awakes of the scene (each followed by its enable) come before any start.
  std::vector<std::string> atLoad = {"A:awake", "A:enable", "B:awake", "B:enable"};
  EXPECT_EQ(gEvents, atLoad);
  gEvents.clear();
  world.frames(2);  // the first frame of 1/60 s runs no fixed step; the second does
  // Late is started after the updates of frame 1, so its first update falls in frame 2, behind the
  // fixed step. A and B update in frame 2 as well, but a probe notes just its first update, so
  // they don't appear again.
  std::vector<std::string> expected = {"A:start",  "B:start",              // before the first update of frame 1
                                       "A:update", "L:awake", "L:enable",  // activation inside setActive
                                       "B:update",
                                       "L:start",  // a component woken mid-update starts before late update
                                       "A:late",   "B:late",  "L:late",
                                       "A:fixed",  "B:fixed", "L:fixed",  // frame 2: first fixed step
                                       "L:update"};
  EXPECT_EQ(gEvents, expected);
}

TEST_F(Core, DeactivationSendsDisableAndDestroyRunsAtFrameEnd) {
  world.load(kTwoProbes);
  // Two frames wake Late and use up the once-only notes of fixed, update and late, so the lists
  // below hold nothing but the disable and destroy hooks.
  world.frames(2);
  gEvents.clear();
  GameObject& b = world.object("B");
  b.setActive(false);
  // Deactivating the parent reaches the active child as well, parent first.
  EXPECT_EQ(gEvents, (std::vector<std::string>{"B:disable", "L:disable"}));
  gEvents.clear();
  world.scene().destroy(world.object("A"));
  EXPECT_NE(world.scene().findAny("A"), nullptr) << "destroy waits for the end of the frame";
  world.frames(1);
  EXPECT_EQ(world.scene().findAny("A"), nullptr);
  EXPECT_EQ(gEvents, (std::vector<std::string>{"A:disable", "A:destroy"}));
}

TEST_F(Core, DelayedCallRunsOnDeactivatedObjectButNotAfterSceneChange) {
  world.load(kTwoProbes);
  world.frames(2);
  auto& probe = world.component<Probe>("B");
  // Scheduled while B is still active. Deactivating B must not drop the call, although the same
  // step does cancel routines.
  probe.invoke("Ping", 0.5f);
  world.object("B").setActive(false);
  gEvents.clear();
  world.seconds(0.5f);
  EXPECT_EQ(gEvents, (std::vector<std::string>{"B:ping"}));

  // This call is still waiting when the scene is replaced. It must go with its scene: a second
  // later nothing has been logged and the engine holds no pending call.
  world.component<Probe>("A").invoke("Ping", 0.5f);
  std::string error;
  ASSERT_TRUE(world.engine().loadSceneFromText(R"({"objects": []})", "Other", error)) << error;
  // Cleared after the switch, so hooks that ran while the old scene was taken down don't count as
  // a late ping.
  gEvents.clear();
  world.seconds(1);
  EXPECT_TRUE(gEvents.empty());
  EXPECT_EQ(world.engine().pendingCalls(), 0u);
}

TEST_F(Core, UnknownMethodIsLoggedAndNothingScheduled) {
  world.load(kTwoProbes);
  world.component<Probe>("A").invoke("NoSuchMethod", 0);
  // The name is looked up when invoke is called, not when the delay ends, so the message is there
  // without running a frame.
  EXPECT_TRUE(world.logged("invoke: Probe has no method 'NoSuchMethod'; nothing scheduled"));
  EXPECT_EQ(world.engine().pendingCalls(), 0u);
}

TEST_F(Core, ZeroDelayCallRunsInTheSameFrame) {
  world.load(kTwoProbes);
  world.frames(2);
  gEvents.clear();
  world.component<Probe>("A").invoke("Ping", 0);
  world.frames(1);
  ASSERT_FALSE(gEvents.empty());
  // The earlier frames used up the first-time notes, so the ping is the first thing logged in this
  // frame.
  EXPECT_EQ(gEvents.front(), "A:ping");
}

TEST_F(Core, RoutinesAreCancelledByStopAllAndByDeactivation) {
  world.load(R"({"objects": [{"name": "W", "components": [{"type": "Waiter"}]},
                            {"name": "V", "components": [{"type": "Waiter"}]}]})");
  auto& w = world.component<Waiter>("W");
  auto& v = world.component<Waiter>("V");
  w.startRoutine(w.waitTwice(1));
  v.startRoutine(v.waitTwice(1));
  // A little over one second: the first wait of each routine has ended and the second, due at
  // about 2 s, has not. The two seconds further down would complete it if either way of cancelling
  // failed.
  world.seconds(1.05f);
  EXPECT_EQ(w.resumed, 1);
  w.stopAllRoutines();
  world.object("V").setActive(false);
  world.seconds(2);
  EXPECT_EQ(w.resumed, 1);
  EXPECT_EQ(v.resumed, 1);
  EXPECT_EQ(world.engine().pendingRoutines(), 0u);
}

TEST_F(Core, ARoutineThatStopsItsComponentsRoutinesEndsSafely) {
  world.load(R"({"objects": [{"name": "W", "components": [{"type": "Waiter"}]}]})");
  auto& w = world.component<Waiter>("W");
  w.startRoutine(w.stopsItself());
  // Shares the component with the routine above, so it is cancelled at about 0.1 s, long before
  // its own first wait ends. The single count comes from stopsItself; a surviving waitTwice would
  // raise it to 3 by the end.
  w.startRoutine(w.waitTwice(1));
  world.seconds(2);
  EXPECT_EQ(w.resumed, 1);
  EXPECT_EQ(world.engine().pendingRoutines(), 0u);
}

TEST_F(Core, TimeScaleZeroStopsFixedStepsWaitsAndTweens) {
  world.load(R"({"objects": [
    {"name": "W", "components": [{"type": "Waiter"}, {"type": "Probe", "label": "W"}]},
    {"name": "Fade", "components": [{"type": "Image", "color": [0, 0, 0, 0]}]}]})");
  auto& w = world.component<Waiter>("W");
  w.startRoutine(w.waitTwice(0.5));
  auto& image = world.component<Image>("Fade");
  world.engine().tweens().fadeAlpha(image, 1, 1);
  // Set before the first frame, so no scaled time passes at all: three real seconds must leave the
  // fixed steps, the wait and the fade exactly where they started.
  world.engine().time().timeScale = 0;
  world.seconds(3);
  EXPECT_EQ(world.component<Probe>("W").fixedCount, 0);
  EXPECT_EQ(w.resumed, 0);
  EXPECT_FLOAT_EQ(image.alpha(), 0);
  world.engine().time().timeScale = 1;
  world.seconds(0.5f);
  EXPECT_EQ(w.resumed, 1);
  // Half of a one-second fade. The tolerance is slightly more than the 1/60 s that one frame adds.
  EXPECT_NEAR(image.alpha(), 0.5f, 0.02f);
  // 0.5 s of scaled time in fixed steps of 0.02 s gives 25. Time spent at scale zero is not caught
  // up.
  EXPECT_EQ(world.component<Probe>("W").fixedCount, 25);
}

TEST_F(Core, FixedStepsFollowScaledTimeWithACapPerFrame) {
  world.load(R"({"objects": [{"name": "P", "components": [{"type": "Probe"}]}]})");
  auto& p = world.component<Probe>("P");
  world.engine().frame(1.0f);  // a long frame runs at most 0.24 s of steps
  // One second would be 50 steps of 0.02 s; the cap of 0.24 s allows 12.
  EXPECT_EQ(p.fixedCount, 12);
  world.engine().time().timeScale = 2;
  world.engine().frame(0.05f);  // 0.1 s of scaled time: five steps
  // 12 + 5. The 0.76 s cut off by the cap is dropped: had it been carried over, this frame would
  // have run more than five steps.
  EXPECT_EQ(p.fixedCount, 17);
}

// Scenes in a build list on disk, for loads by name and position.
class Loads : public Core {
 protected:
  void SetUp() override {
    // The scenes written below use Probe, so the types must be registered before the first of them
    // loads.
    Core::SetUp();
    // The process id keeps test processes running at the same time from writing into each other's
    // directory.
    dir = std::filesystem::temp_directory_path() / ("furrow-loads-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    // Each line is a scene file followed by its names. The second file has two names, and
    // positions count from 0, so First is 0 and Second is 1.
    write("build", "first.json First\nsecond.json Second Alias\n");
    write("first.json", R"({"objects": [{"name": "One", "components": [{"type": "Probe", "label": "1"}]}]})");
    std::string many = R"({"objects": [)";
    for (int i = 0; i < 40; ++i) many += std::string(i ? "," : "") + R"({"name": "Two"})";
    write("second.json", many + "]}");
    std::string error;
    ASSERT_TRUE(world.engine().buildList().load((dir / "build").string(), error)) << error;
    ASSERT_TRUE(world.engine().loadSceneNow("First"));
  }
  void TearDown() override { std::filesystem::remove_all(dir); }
  // The stream is a temporary that closes at the end of the statement, so the text is on disk
  // before a load reads it.
  void write(const std::string& name, const std::string& text) { std::ofstream(dir / name) << text; }
  std::filesystem::path dir;
};

TEST_F(Loads, LoadRequestedMidFrameTakesEffectAtFrameEndAndLastRequestWins) {
  world.frames(1);
  world.engine().loadScene("Second");
  // Alias is another name of the same file as Second. The loaded scene reports the first name in
  // its build entry, whichever name was asked for.
  world.engine().loadScene("Alias");
  EXPECT_EQ(world.scene().name(), "First");
  world.frames(1);
  EXPECT_EQ(world.scene().name(), "Second");
  world.engine().loadScene(0);
  world.frames(1);
  EXPECT_EQ(world.scene().name(), "First");
  auto scenes = world.engine().trace().eventsOf("scene");
  ASSERT_GE(scenes.size(), 2u);
  EXPECT_EQ(scenes.back()["index"], 0);
}

TEST_F(Loads, UnknownNameOrPositionLeavesCurrentSceneRunning) {
  world.engine().loadScene("Nowhere");
  // The list holds two scenes, so 7 is past its end. Both bad requests are logged separately and
  // neither stops the current scene.
  world.engine().loadScene(7);
  world.frames(1);
  EXPECT_EQ(world.scene().name(), "First");
  EXPECT_TRUE(world.logged("SCENE: no scene named 'Nowhere' in the build list; staying in 'First'"));
  EXPECT_TRUE(world.logged("SCENE: no scene at build position 7 (the build list has 2); staying in 'First'"));
}

TEST_F(Loads, AsyncProgressHoldsAtExactlyNineTenthsUntilAllowed) {
  AsyncLoad* load = world.engine().loadSceneAsync("Second");
  ASSERT_NE(load, nullptr);
  // Must be set before the next frame runs, or the load may switch scenes as soon as it is ready.
  load->allowSceneActivation = false;
  // Below any progress value, so the first comparison in the loop holds; after that progress may
  // stand still but not go back.
  float last = -1;
  for (int i = 0; i < 30; ++i) {
    world.frames(1);
    EXPECT_GE(load->progress(), last);
    last = load->progress();
  }
  // Compared exactly, not nearly: 0.9 is the value at which a load that is ready waits for
  // permission.
  EXPECT_EQ(load->progress(), 0.9f);
  EXPECT_EQ(world.scene().name(), "First");
  load->allowSceneActivation = true;
  world.frames(1);
  EXPECT_EQ(world.scene().name(), "Second");
  EXPECT_EQ(world.scene().roots().size(), 40u);
}

// A loading screen keeps the load it asked for and reads it every frame, also after the load failed
// or was replaced by a newer one.
TEST_F(Loads, AnAsyncLoadThatEndsWithoutASwitchStaysReadable) {
  write("broken.json", R"({"objects": [{"name": "A", "components": [{"type": "Nope"}]}]})");
  // Loads by name go through the build list, so a file on disk is not enough; this adds an entry
  // to the list read in SetUp.
  world.engine().buildList().add(BuildEntry{"broken.json", {"Broken"}});
  AsyncLoad* failed = world.engine().loadSceneAsync("Broken");
  ASSERT_NE(failed, nullptr);
  world.frames(2);
  EXPECT_EQ(world.scene().name(), "First");
  EXPECT_FALSE(failed->isDone());
  // A failed load looks like one still held back: it stays at 0.9 and is not done, and the old
  // scene keeps running.
  EXPECT_EQ(failed->progress(), 0.9f);

  AsyncLoad* replaced = world.engine().loadSceneAsync("Second");
  ASSERT_NE(replaced, nullptr);
  // Both loads are held back so that neither switches during the ten frames, in which the replaced
  // and the failed handles must still be readable.
  replaced->allowSceneActivation = false;
  AsyncLoad* latest = world.engine().loadSceneAsync("Second");
  ASSERT_NE(latest, nullptr);
  latest->allowSceneActivation = false;
  world.frames(10);
  EXPECT_FALSE(replaced->isDone());
  EXPECT_FALSE(failed->isDone());
  EXPECT_EQ(latest->progress(), 0.9f);
  latest->allowSceneActivation = true;
  world.frames(1);
  EXPECT_EQ(world.scene().name(), "Second");
}

// Every scene-file error names the place where it is.
TEST_F(Core, SceneFileErrorsNameTheirPlace) {
  struct Case {
    const char* json;
    const char* expected;
  } cases[] = {
      {R"({"objects": [{"name": "A", "components": [{"type": "Nope"}]}]})",
       "SCENE: T: /A: unknown component type 'Nope'"},
      {R"({"objects": [{"name": "A", "components": [{"type": "Probe", "colour": 1}]}]})",
       "SCENE: T: /A: Probe: unknown field 'colour'"},
      {R"({"objects": [{"name": "A", "components": [{"type": "Probe", "label": 3}]}]})",
       "SCENE: T: /A: Probe: label: expected a text"},
      {R"({"objects": [{"name": "A", "children": [{"name": "B", "components": [{"type": "Image", "sprite": "none"}]}]}]})",
       "SCENE: T: /A/B: Image: sprite: no sprite named 'none'"},
      {R"({"objects": [{"name": "A", "components": [{"type": "Button", "onClick": [{"object": "/Z", "call": "Probe.Ping"}]}]}]})",
       "SCENE: T: /A: Button: onClick: item 0: binding: no object at '/Z'"},
      {R"({"objects": [{"name": "A", "components": [{"type": "Probe"}, {"type": "Button", "onClick": [{"object": "/A", "call": "Probe.Pong"}]}]}]})",
       "SCENE: T: /A: Button: onClick: item 0: binding: Probe has no method 'Pong'"},
      {R"({"objects": [{"name": "A", "position": [1, 2]}]})", "SCENE: T: /A: position: expected a list of 3 numbers"},
      {R"({"objects": [{"name": "A"}, {"name": "A"}, {"name": "B", "components": [{"type": "Button", "onClick": [{"object": "/A", "call": "Probe.Ping"}]}]}]})",
       "SCENE: T: /B: Button: onClick: item 0: binding: '/A' names 2 objects; give them different names"},
      {R"({"objects": [{"nam": "A"}]})", "SCENE: T: /?: every object needs a \"name\""},
      {R"({"objects": [{"prefab": "Tree", "positions": [[0, 0, 0]]}]})",
       "SCENE: T: objects[0]: no prefab named 'Tree'"},
      {R"({"objects": )", "SCENE: T: (file): not valid JSON"},
  };
  for (auto& c : cases) {
    std::string error;
    EXPECT_FALSE(world.engine().loadSceneFromText(c.json, "T", error)) << c.json;
    // rfind from position 0 matches just at the start, so this asks whether the error begins with
    // the expected text. Details after it, such as a JSON parser's own message, are free to
    // differ.
    EXPECT_EQ(error.rfind(c.expected, 0), 0u) << "got: " << error;
  }
}

// Objects nested `depth` deep, each the only child of the one before.
std::string nestedObjects(int depth) {
  std::string text = R"({"objects": [)";
  // Adds two levels of JSON per object, its braces and its list of children, which the second loop
  // closes in pairs.
  for (int i = 0; i < depth; ++i) text += R"({"name": "N", "children": [)";
  for (int i = 0; i < depth; ++i) text += "]}";
  return text + "]}";
}

TEST_F(Core, NestingIsCappedWithAClearErrorAndTheLevelsBelowTheCapAllLoad) {
  // 40 objects make 82 levels: two for the outer object and its list, then two for each object.
  // That is under the cap of 100.
  world.load(nestedObjects(40));
  const GameObject* o = world.scene().roots().front().get();
  int depth = 1;
  for (; !o->children().empty(); o = o->children().front().get()) ++depth;
  EXPECT_EQ(depth, 40);

  // Far deeper files cost memory with the square of the depth, or the stack, before the cap.
  for (const std::string& text : {nestedObjects(4000), std::string(100000, '[') + std::string(100000, ']')}) {
    std::string error;
    EXPECT_FALSE(world.engine().loadSceneFromText(text, "T", error));
    EXPECT_EQ(error.rfind("SCENE: T: (file): lists and objects nested more than 100 levels deep", 0), 0u) << error;
  }
  // Brackets inside texts are not nesting.
  world.load(R"({"objects": [{"name": ")" + std::string(300, '[') + R"("}]})");
}

// A scene's compact form: CBOR behind its self-describing tag.
std::string compact(const nlohmann::json& scene) {
  std::vector<uint8_t> bytes = nlohmann::json::to_cbor(scene);
  return "\xD9\xD9\xF7" + std::string(bytes.begin(), bytes.end());
}

TEST_F(Core, TheCompactFormBuildsTheSameSceneAndItsFaultsAreRefusedClearly) {
  const auto scene = nlohmann::json::parse(kTwoProbes);
  world.load(compact(scene));
  ASSERT_EQ(world.scene().roots().size(), 2u);
  EXPECT_EQ(world.scene().roots()[1]->name(), "B");
  // Late is inactive in the file, so this shows that a false value survives the compact form and
  // that a path finds an inactive object.
  EXPECT_FALSE(world.object("/B/Late").activeSelf());
  EXPECT_EQ(gEvents.front(), "A:awake");

  const std::string whole = compact(scene);
  const struct {
    const char* what;
    std::string bytes;
    const char* error;
  } faults[] = {
      {"cut short", whole.substr(0, whole.size() / 2), "SCENE: T: (file): not a valid compact scene (CBOR) at byte "},
      // 100,000 lists of one inside each other: refused as it reads, before the stack runs out.
      {"nested", "\xD9\xD9\xF7" + std::string(100000, '\x81') + "\xF6",
       "SCENE: T: (file): lists and objects nested more than 100 levels deep; a scene nests a few dozen at most"},
      {"not a scene", compact(nlohmann::json::array({1, 2})), "SCENE: T: (file): expected an object with \"objects\""},
  };
  for (const auto& f : faults) {
    std::string error;
    EXPECT_FALSE(world.engine().loadSceneFromText(f.bytes, "T", error)) << f.what;
    // Compared by its beginning, as the message for the shortened scene goes on with a byte
    // position that depends on where it was cut.
    EXPECT_EQ(error.rfind(f.error, 0), 0u) << f.what << ": " << error;
  }
}

TEST_F(Core, PlacementMakesOneObjectPerPlaceInFileOrder) {
  world.load(R"({"prefabs": {"Crop": {"tag": "Crop"}},
    "objects": [{"prefab": "Crop", "grid": {"origin": [1, 0, 0], "step": [2, 0, 3], "count": [3, 2]}},
                {"prefab": "Crop", "name": "Extra", "positions": [[5, 0, 5]]}]})");
  // The grid gives 3 x 2 = 6 objects and the positions list one more.
  ASSERT_EQ(world.scene().roots().size(), 7u);
  EXPECT_EQ(world.scene().findAllWithTag("Crop").size(), 7u);
  // The first count runs fastest: index 4 is column 1 of row 1, at x = 1 + 1 * 2 = 3 and z = 0 + 1
  // * 3 = 3. With the other order it would be at (5, 0, 0).
  EXPECT_EQ(world.scene().roots()[4]->transform().position(), Vec3(3, 0, 3));
  EXPECT_EQ(world.scene().roots()[6]->name(), "Extra");
}

TEST_F(Core, FindingReturnsFirstActiveInSceneOrderAndChildByIndexIgnoresActivation) {
  world.load(R"({"objects": [
    {"name": "X", "tag": "T", "active": false},
    {"name": "P", "children": [{"name": "X", "tag": "T"}, {"name": "Q", "active": false}]},
    {"name": "X", "tag": "t"}]})");
  GameObject* p = world.scene().find("P");
  ASSERT_NE(p, nullptr);
  // The first X is inactive and is skipped. The one under P comes before the last root, so scene
  // order visits an object's children before its next sibling.
  EXPECT_EQ(world.scene().find("X"), p->child(0));
  EXPECT_EQ(world.scene().findWithTag("T"), p->child(0));
  EXPECT_EQ(world.scene().find("Q"), nullptr);
  EXPECT_EQ(p->child(1)->name(), "Q");
  EXPECT_EQ(p->child(2), nullptr);
  EXPECT_EQ(world.scene().find("P/X"), p->child(0));
  // Tags are compared with case: the two objects tagged "T" are not counted.
  EXPECT_EQ(world.scene().findAllWithTag("t").size(), 1u);
}

TEST(EulerConventions, ApplyZThenXThenYAndReadBackInRange) {
  struct Case {
    Vec3 euler;
    Vec3 forward;
  } cases[] = {
      {{0, 90, 0}, {1, 0, 0}},   // yaw turns forward towards right
      {{90, 0, 0}, {0, -1, 0}},  // pitch turns forward down
      {{0, 0, 90}, {0, 0, 1}},   // roll keeps forward
  };
  for (auto& c : cases) {
    Vec3 f = fromEuler(c.euler) * Vec3(0, 0, 1);
    EXPECT_NEAR(glm::distance(f, c.forward), 0, 1e-5) << c.euler.x << " " << c.euler.y << " " << c.euler.z;
  }
  Vec3 back = toEuler(fromEuler({30, -20, 10}));
  EXPECT_NEAR(back.x, 30, 1e-3);
  // Angles read back from 0 up to 360, so -20 comes out as 340.
  EXPECT_NEAR(back.y, 340, 1e-3);
  EXPECT_NEAR(back.z, 10, 1e-3);
  // The short way round: 350 - 10 is 340, which is the same turn as -20. Halfway along it, the
  // next line gets 10 - 10 = 0 and not 180.
  EXPECT_FLOAT_EQ(deltaAngle(10, 350), -20);
  EXPECT_FLOAT_EQ(lerpAngle(10, 350, 0.5f), 0);
  // The fraction is clamped to 1, so the result stops at the end value; unclamped it would be 20.
  EXPECT_FLOAT_EQ(lerp(0.0f, 10.0f, 2.0f), 10);
}

}  // namespace
}  // namespace furrow
