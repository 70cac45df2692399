// Keys working buttons: a shortcut presses the topmost reachable button that has it (never one
// that is covered or hidden) and clicks it on release; the focus keys walk a menu's buttons by
// direction and "PadA" clicks the focused one; with a held control (a pedal) on screen they leave
// the focus alone, for there they drive.
#include <gtest/gtest.h>

#include "engine/input.h"
#include "engine/ui.h"
#include "support/SceneFixture.h"

namespace furrow {
namespace {

class Clicks : public Component {
 public:
  static inline std::vector<std::string> log;
  static void describe(Type<Clicks>& t) { t.method("Click", &Clicks::Click); }
  void Click() { log.push_back(gameObject().name()); }
};

struct Registered {
  Registered() { registry().add<Clicks>("Clicks"); }
};

// A menu of three buttons in a column and one to the right of the middle one, a cover over the
// whole screen that starts hidden, and a held button that starts inactive.
const char* kMenu = R"({"objects": [
  {"name": "Menu", "components": [{"type": "Canvas"}], "children": [
    {"name": "Top", "components": [{"type": "RectTransform", "anchoredPosition": [0, 150], "sizeDelta": [200, 60]},
       {"type": "Image"}, {"type": "Button", "onClick": [{"object": "/Menu/Top", "call": "Clicks.Click"}]},
       {"type": "Clicks"}, {"type": "KeyShortcut", "keys": ["P"]}]},
    {"name": "Middle", "components": [{"type": "RectTransform", "sizeDelta": [200, 60]},
       {"type": "Image"}, {"type": "Button", "onClick": [{"object": "/Menu/Middle", "call": "Clicks.Click"}]},
       {"type": "Clicks"}]},
    {"name": "Side", "components": [{"type": "RectTransform", "anchoredPosition": [300, 20], "sizeDelta": [200, 60]},
       {"type": "Image"}, {"type": "Button", "onClick": [{"object": "/Menu/Side", "call": "Clicks.Click"}]},
       {"type": "Clicks"}]},
    {"name": "Bottom", "components": [{"type": "RectTransform", "anchoredPosition": [0, -150], "sizeDelta": [200, 60]},
       {"type": "Image"}, {"type": "Button", "onClick": [{"object": "/Menu/Bottom", "call": "Clicks.Click"}]},
       {"type": "Clicks"}]},
    {"name": "Pedal", "active": false, "components": [{"type": "RectTransform", "anchoredPosition": [500, -300],
       "sizeDelta": [100, 100]}, {"type": "Image"},
       {"type": "Button", "onPress": [{"object": "/Menu/Pedal", "call": "Clicks.Click"}]}, {"type": "Clicks"}]},
    {"name": "Cover", "active": false, "components": [{"type": "RectTransform", "anchorMin": [0, 0],
       "anchorMax": [1, 1], "sizeDelta": [0, 0]}, {"type": "Image"}], "children": [
      {"name": "Resume", "components": [{"type": "RectTransform", "sizeDelta": [200, 60]},
         {"type": "Image"}, {"type": "Button", "onClick": [{"object": "/Menu/Cover/Resume", "call": "Clicks.Click"}]},
         {"type": "Clicks"}, {"type": "KeyShortcut", "keys": ["P"]}]}]}
  ]}
]})";

class UiKeys : public ::testing::Test {
 protected:
  void SetUp() override {
    static Registered once;
    Clicks::log.clear();
    fx.load(kMenu);
    fx.engine().ui().setScreen(Vec2(1280, 720));
  }
  void tap(const char* key) {
    fx.engine().input().setKey(key, true);
    fx.frames(1);
    fx.engine().input().setKey(key, false);
    fx.frames(1);
  }
  std::string focused() {
    Button* b = fx.engine().ui().focused();
    return b ? b->gameObject().name() : "";
  }
  test::SceneFixture fx;
};

TEST_F(UiKeys, AShortcutClicksTheTopmostButtonAFingerCouldReach) {
  tap("P");
  EXPECT_EQ(Clicks::log, (std::vector<std::string>{"Top"}));
  // The cover hides Top under it: P now belongs to the cover's Resume only.
  fx.object("Cover").setActive(true);
  tap("P");
  EXPECT_EQ(Clicks::log, (std::vector<std::string>{"Top", "Resume"}));
  fx.object("Cover").setActive(false);
  fx.object("Top").getComponent<Button>()->interactable = false;
  tap("P");
  EXPECT_EQ(Clicks::log.size(), 2u) << "a button that cannot be pressed was clicked by its key";
}

TEST_F(UiKeys, TheFocusKeysWalkTheMenuByDirectionAndAClicks) {
  const std::pair<const char*, const char*> steps[] = {
      {"PadDown", "Top"},  // the first key only shows the focus, on the first button
      {"PadDown", "Middle"}, {"PadRight", "Side"},  {"PadRight", "Side"},  // nothing further right
      {"PadLeft", "Middle"}, {"PadDown", "Bottom"}, {"PadUp", "Middle"},  {"PadUp", "Top"}};
  for (auto [key, expected] : steps) {
    tap(key);
    EXPECT_EQ(focused(), expected) << "after " << key;
  }
  tap("PadA");
  EXPECT_EQ(Clicks::log, (std::vector<std::string>{"Top"}));
  // A finger on the screen puts the focus away.
  fx.engine().input().pushPointer({PointerEvent::Kind::Down, 1, Vec2(5, 5)});
  fx.frames(1);
  EXPECT_EQ(focused(), "");
}

TEST_F(UiKeys, WithAHeldControlOnScreenTheFocusKeysLeaveTheButtonsAlone) {
  fx.object("Pedal").setActive(true);
  tap("PadDown");
  tap("PadA");
  EXPECT_EQ(focused(), "");
  EXPECT_TRUE(Clicks::log.empty());
}

}  // namespace
}  // namespace furrow
