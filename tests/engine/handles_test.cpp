// References that outlive what they point at: a handle reads null once its object or component is
// freed, whatever took its memory since. Each test frees a target and then uses every kind of held
// reference the way the game does; with plain pointers these read freed memory (the sanitizer
// build reports it), with handles they read null and nothing is called.
#include <gtest/gtest.h>

#include <type_traits>

#include "engine/check.h"
#include "engine/engine.h"
#include "engine/input.h"
#include "engine/registry.h"
#include "engine/ui.h"
#include "support/SceneFixture.h"

namespace furrow {
namespace {

// A handle gives its plain pointer only when asked (get()): one that turned into a pointer by itself
// would let the pointer be kept past the moment of use, which is what handles are there to avoid.
static_assert(!std::is_convertible_v<Weak<GameObject>, GameObject*>);
static_assert(!std::is_convertible_v<Weak<Component>, Component*>);
static_assert(std::is_convertible_v<GameObject*, Weak<GameObject>>, "a pointer still makes a handle");

// A binding target that counts its calls and their arguments.
class Target : public Component {
 public:
  static inline int hits = 0;
  static inline int lastArg = 0;
  static void describe(Type<Target>& t) { t.method("Hit", &Target::Hit); }
  void Hit(int n) {
    ++hits;
    lastArg = n;
  }
};

// Holds scene references of every kind and reads them each frame, as game scripts do.
class Holder : public Component {
 public:
  Weak<GameObject> object;
  Weak<Target> component;
  std::vector<Weak<GameObject>> list;
  std::string seen;  // what the last update could reach, e.g. "object component list0 list1"
  static void describe(Type<Holder>& t) {
    t.field("object", &Holder::object).field("component", &Holder::component).field("list", &Holder::list);
  }
  void update() override {
    seen.clear();
    if (object) seen += object->name() == "A" ? "object " : "object? ";
    if (component) seen += component->gameObject().name() == "B" ? "component " : "component? ";
    for (size_t i = 0; i < list.size(); ++i)
      if (GameObject* o = list[i].get())
        seen += o->name() == "C" + std::to_string(i) ? "list" + std::to_string(i) + " " : "?";
  }
};

struct Registered {
  Registered() {
    registry().add<Target>("Target");
    registry().add<Holder>("Holder");
  }
};

class Handles : public ::testing::Test {
 protected:
  void SetUp() override {
    static Registered once;
    Target::hits = 0;
  }
  // A press and release at the middle of the screen, through the UI's own dispatch.
  void tap() {
    world.engine().input().pushPointer({PointerEvent::Kind::Down, 0, {640, 360}});
    world.frames(1);
    world.engine().input().pushPointer({PointerEvent::Kind::Up, 0, {640, 360}});
    world.frames(1);
  }
  test::SceneFixture world;
};

// A full-screen button whose click calls Target.Hit(7) on "/Target".
constexpr const char* kButtonScene = R"({"objects": [
  {"name": "Target", "components": [{"type": "Target"}]},
  {"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
    {"name": "Button", "components": [
      {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1]},
      {"type": "Image"},
      {"type": "Button", "onClick": [{"object": "/Target", "call": "Target.Hit", "arg": 7}]}]}]}
]})";

TEST_F(Handles, ClickOnAButtonWhoseTargetWasDestroyedCallsNothing) {
  world.load(kButtonScene);
  tap();
  ASSERT_EQ(Target::hits, 1);
  EXPECT_EQ(Target::lastArg, 7);

  world.scene().destroy(world.object("Target"));
  world.frames(1);  // freed at the end of the frame
  // Objects made after it may take its memory and its slot; the binding must still see it gone.
  for (int i = 0; i < 50; ++i) world.scene().createObject("Target").addComponent<Target>();
  tap();
  EXPECT_EQ(Target::hits, 1);
  Button& button = world.component<Button>("/Canvas/Button");
  EXPECT_EQ(button.onClick[0].target.get(), nullptr);
  EXPECT_FALSE(button.onClick[0].call());
}

// Each kind of scene reference goes null on its own when its target is destroyed; the others stay.
TEST_F(Handles, SceneReferencesReadNullOnceTheirTargetIsFreed) {
  constexpr const char* kScene = R"({"objects": [
    {"name": "A"}, {"name": "B", "components": [{"type": "Target"}]}, {"name": "C0"}, {"name": "C1"},
    {"name": "H", "components": [{"type": "Holder", "object": "/A", "component": "/B", "list": ["/C0", "/C1"]}]}
  ]})";
  struct Case {
    const char* destroyed;
    const char* seenAfter;
  } cases[] = {
      {"A", "component list0 list1 "},
      {"B", "object list0 list1 "},
      {"C0", "object component list1 "},
      {"C1", "object component list0 "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.destroyed);
    world.load(kScene);
    world.frames(1);
    Holder& holder = world.component<Holder>("H");
    ASSERT_EQ(holder.seen, "object component list0 list1 ");
    world.scene().destroy(world.object(c.destroyed));
    world.frames(1);  // still reachable in the frame of the destroy, freed at its end
    for (int i = 0; i < 20; ++i) world.scene().createObject(c.destroyed).addComponent<Target>();
    world.frames(1);
    EXPECT_EQ(holder.seen, c.seenAfter);
  }
}

TEST_F(Handles, AHandleStaysNullWhenItsSlotIsReused) {
  world.load(R"({"objects": []})");
  GameObject& first = world.scene().createObject("First");
  Weak<GameObject> object = &first;
  Weak<Component> component = &first.addComponent<Target>();
  const HandleId old = object.id();
  world.scene().destroy(first);
  EXPECT_EQ(object.get(), &first) << "reachable until the end of the frame";
  world.frames(1);
  EXPECT_EQ(object.get(), nullptr);
  EXPECT_EQ(component.get(), nullptr);

  // The freed slots are taken again at once; the old handles keep reading null.
  GameObject& second = world.scene().createObject("Second");
  Weak<GameObject> fresh = &second;
  second.addComponent<Target>();
  EXPECT_EQ(fresh.id().index == old.index || fresh.id().index == component.id().index, true);
  EXPECT_EQ(object.get(), nullptr);
  EXPECT_EQ(component.get(), nullptr);
  EXPECT_EQ(fresh.get(), &second);
  EXPECT_FALSE(object.assigned() && object);
}

TEST_F(Handles, ObjectsAndComponentsGiveTheirSlotsBack) {
  world.load(R"({"objects": []})");
  const size_t before = handles::liveCount();
  for (int i = 0; i < 10; ++i) world.scene().createObject("O").addComponent<Target>();
  EXPECT_EQ(handles::liveCount(), before + 20);
  world.load(R"({"objects": []})");
  EXPECT_EQ(handles::liveCount(), before);
}

// A delayed call whose component is freed before it falls due is dropped.
TEST_F(Handles, DelayedCallOfAFreedComponentIsDropped) {
  world.load(kButtonScene);
  world.component<Target>("Target").invoke("Hit", 0.5f);
  world.scene().destroy(world.object("Target"));
  world.seconds(1);
  EXPECT_EQ(Target::hits, 0);
  EXPECT_EQ(world.engine().pendingCalls(), 0u);
}

// Calling through a dead handle is a programmer error: release builds log it and get null back;
// debug and sanitizer builds stop there.
TEST_F(Handles, CallThroughADeadHandleIsReported) {
  world.load(R"({"objects": [{"name": "A"}]})");
  Weak<GameObject> a = &world.object("A");
  world.scene().destroy(world.object("A"));
  world.frames(1);

  const AssertMode mode = assertMode();
  setAssertMode(AssertMode::Report);
  EXPECT_EQ(a.operator->(), nullptr);
  setAssertMode(mode);
  EXPECT_EQ(world.linesWith("ASSERT: "), 1);
  EXPECT_EQ(world.linesWith("call through a handle whose target is gone"), 1);

  EXPECT_DEATH(
      {
        setAssertMode(AssertMode::Stop);
        (void)a.operator->();
      },
      "call through a handle whose target is gone");
}

}  // namespace
}  // namespace furrow
