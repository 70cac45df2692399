// Programmer errors go through FURROW_ASSERT: a release build reports them in the log and takes the
// safe way out, a debug or sanitizer build stops at once. Both ways are checked in every build.
#include <gtest/gtest.h>

#include "engine/check.h"
#include "engine/engine.h"
#include "engine/registry.h"
#include "engine/ui.h"
#include "support/SceneFixture.h"

namespace furrow {
namespace {

class Counter : public Component {
 public:
  static inline int calls = 0;
  static inline int last = 0;
  static void describe(Type<Counter>& t) { t.method("Add", &Counter::Add); }
  void Add(int n) {
    ++calls;
    last = n;
  }
};
class Impostor : public Component {
 public:
  static void describe(Type<Impostor>&) {}
};

// Runs `body` with the assert channel in report mode, then puts the build's mode back.
template <class F>
void reporting(F body) {
  const AssertMode mode = assertMode();
  setAssertMode(AssertMode::Report);
  body();
  setAssertMode(mode);
}

class Checks : public ::testing::Test {
 protected:
  void SetUp() override {
    static bool once = (registry().add<Counter>("Counter"), true);
    (void)once;
    Counter::calls = 0;
  }
  test::SceneFixture world;
};

TEST_F(Checks, ATypeRegisteredTwiceUnderOneNameKeepsTheFirstEntry) {
  const TypeInfo* first = registry().find("Counter");
  ASSERT_NE(first, nullptr);
  reporting([&] {
    const TypeInfo& again = registry().add<Impostor>("Counter");
    EXPECT_EQ(&again, first);
  });
  // The entry that loaded components and bindings point at is still the one in place.
  EXPECT_EQ(registry().find("Counter"), first);
  EXPECT_EQ(registry().find(typeid(Counter)), first);
  EXPECT_EQ(registry().find(typeid(Impostor)), nullptr);
  EXPECT_EQ(world.linesWith("component type 'Counter' registered twice"), 1);
  world.load(R"({"objects": [{"name": "A", "components": [{"type": "Counter"}]}]})");
  EXPECT_NE(world.object("A").getComponent<Counter>(), nullptr);

  EXPECT_DEATH(
      {
        setAssertMode(AssertMode::Stop);
        registry().add<Impostor>("Counter");
      },
      "registered twice");
}

TEST_F(Checks, AMethodCalledWithTheWrongKindOfArgumentIsNotCalled) {
  world.load(R"({"objects": [{"name": "A", "components": [{"type": "Counter"}]}]})");
  Counter& counter = *world.object("A").getComponent<Counter>();
  const MethodInfo* add = registry().find("Counter")->method("Add");
  ASSERT_NE(add, nullptr);
  add->call(counter, Arg{3});
  EXPECT_EQ(Counter::calls, 1);
  reporting([&] {
    add->call(counter, Arg{std::string("3")});
    add->call(counter, Arg{});
  });
  EXPECT_EQ(Counter::calls, 1);
  EXPECT_EQ(world.linesWith("method taking an int called with another argument"), 2);
  EXPECT_DEATH(
      {
        setAssertMode(AssertMode::Stop);
        add->call(counter, Arg{2.5f});
      },
      "method taking an int called with another argument");
}

// A delayed call carries no argument; a method that takes one is called with its zero value.
TEST_F(Checks, ADelayedCallOfAMethodWithAnArgumentPassesZero) {
  world.load(R"({"objects": [{"name": "A", "components": [{"type": "Counter"}]}]})");
  Counter::last = -1;
  world.object("A").getComponent<Counter>()->invoke("Add", 0);
  world.frames(1);
  EXPECT_EQ(Counter::calls, 1);
  EXPECT_EQ(Counter::last, 0);
}

// The binding reader checks an integer argument's range as the field reader does: scene data out
// of range fails the load with its place instead of being cut to another number.
TEST_F(Checks, ABindingArgumentOutOfRangeFailsTheLoad) {
  struct Case {
    const char* arg;
    bool loads;
  } cases[] = {{"2147483647", true}, {"-2147483648", true}, {"2147483648", false}, {"-4294967297", false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.arg);
    std::string json = R"({"objects": [{"name": "A", "components": [{"type": "Counter"},
      {"type": "Button", "onClick": [{"object": "/A", "call": "Counter.Add", "arg": )" +
                       std::string(c.arg) + "}]}]}]}";
    std::string error;
    EXPECT_EQ(world.engine().loadSceneFromText(json, "T", error), c.loads) << error;
    if (!c.loads) {
      EXPECT_EQ(error, "SCENE: T: /A: Button: onClick: item 0: binding: Counter.Add: argument " + std::string(c.arg) +
                           " is out of range");
    }
  }
}

}  // namespace
}  // namespace furrow
