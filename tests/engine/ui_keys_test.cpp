// Actions working buttons: a shortcut presses the topmost reachable button that has it (never one
// that is covered or hidden) and clicks it on release; the menu moves walk a menu's buttons by
// direction or in reading order, and the menu's press clicks the focused one; with a held control
// (a pedal) on screen they leave the focus alone, for there the keys drive.
#include <gtest/gtest.h>

#include "engine/input.h"
#include "engine/settings.h"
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

// A slider-like control: a finger drags it, the focus keys step it.
class Dial : public FocusAdjustable {
 public:
  static inline int value = 0;
  static void describe(Type<Dial>&) {}
  void adjust(int direction) override { value += direction; }
};

struct Registered {
  Registered() {
    registry().add<Clicks>("Clicks");
    registry().add<Dial>("Dial");
  }
};

// The keys of these tests: P pauses, the controller's pad and A work the menus, Tab and Shift+Tab
// go through them in reading order.
std::vector<ActionBinding> keys() {
  return {{"Pause", {"P"}, {}, true},
          {menu::kUp, {"PadUp"}, {}, false},
          {menu::kDown, {"PadDown"}, {}, false},
          {menu::kLeft, {"PadLeft"}, {}, false},
          {menu::kRight, {"PadRight"}, {}, false},
          {menu::kPress, {"PadA"}, {}, false},
          {menu::kNext, {"Tab"}, {}, false},
          {menu::kPrevious, {"Shift+Tab"}, {}, false}};
}

// A menu of three buttons in a column and one to the right of the middle one, a cover over the
// whole screen that starts hidden, and a held button that starts inactive.
const char* kMenu = R"({"objects": [
  {"name": "Menu", "components": [{"type": "Canvas"}], "children": [
    {"name": "Top", "components": [{"type": "RectTransform", "anchoredPosition": [0, 150], "sizeDelta": [200, 60]},
       {"type": "Image"}, {"type": "Button", "onClick": [{"object": "/Menu/Top", "call": "Clicks.Click"}]},
       {"type": "Clicks"}, {"type": "KeyShortcut", "actions": ["Pause"]}]},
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
         {"type": "Clicks"}, {"type": "KeyShortcut", "actions": ["Pause"]}]}]}
  ]}
]})";

class UiKeys : public ::testing::Test {
 protected:
  void SetUp() override {
    static Registered once;
    Clicks::log.clear();
    fx.load(kMenu);
    fx.engine().ui().setScreen(Vec2(1280, 720));
    fx.engine().input().setBindings(keys());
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

TEST_F(UiKeys, TheMenuMovesWalkTheMenuByDirectionAndThePressClicks) {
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

TEST_F(UiKeys, TabAndShiftTabGoThroughTheMenuInReadingOrderRoundAndRound) {
  // Side sits a little higher than Middle: a row above it.
  const std::pair<const char*, const char*> steps[] = {{"Tab", "Top"},         {"Tab", "Side"}, {"Tab", "Middle"},
                                                       {"Tab", "Bottom"},      {"Tab", "Top"},  {"Shift+Tab", "Bottom"},
                                                       {"Shift+Tab", "Middle"}};
  for (auto [key, expected] : steps) {
    bool shift = std::string_view(key) == "Shift+Tab";
    if (shift) fx.engine().input().setKey("LeftShift", true);
    tap("Tab");
    if (shift) fx.engine().input().setKey("LeftShift", false);
    EXPECT_EQ(focused(), expected) << "after " << key;
  }
  tap("PadA");
  EXPECT_EQ(Clicks::log, (std::vector<std::string>{"Middle"}));
}

TEST_F(UiKeys, WithAHeldControlOnScreenTheMenuMovesLeaveTheButtonsAlone) {
  fx.object("Pedal").setActive(true);
  tap("PadDown");
  tap("PadA");
  EXPECT_EQ(focused(), "");
  EXPECT_TRUE(Clicks::log.empty());
}

// A settings panel: a button over a slider whose release plays a click (so it looks held). The
// slider must not keep the focus keys away from the panel, and left and right step it.
TEST(UiKeysSlider, TheFocusReachesASliderAndLeftAndRightStepIt) {
  static Registered once;
  Clicks::log.clear();
  Dial::value = 0;
  test::SceneFixture fx;
  fx.load(R"({"objects": [
    {"name": "Panel", "components": [{"type": "Canvas"}], "children": [
      {"name": "Back", "components": [{"type": "RectTransform", "anchoredPosition": [0, 100], "sizeDelta": [200, 60]},
         {"type": "Image"}, {"type": "Button", "onClick": [{"object": "/Panel/Back", "call": "Clicks.Click"}]},
         {"type": "Clicks"}]},
      {"name": "Music", "components": [{"type": "RectTransform", "sizeDelta": [400, 30]}, {"type": "Image"},
         {"type": "Button", "onRelease": [{"object": "/Panel/Music", "call": "Clicks.Click"}]},
         {"type": "Clicks"}, {"type": "Dial"}]}]}]})");
  fx.engine().ui().setScreen(Vec2(1280, 720));
  fx.engine().input().setBindings(keys());
  auto tap = [&](const char* key) {
    fx.engine().input().setKey(key, true);
    fx.frames(1);
    fx.engine().input().setKey(key, false);
    fx.frames(1);
  };
  auto focused = [&] {
    Button* b = fx.engine().ui().focused();
    return b ? b->gameObject().name() : std::string();
  };
  tap("PadDown");
  tap("PadDown");
  EXPECT_EQ(focused(), "Music");
  const std::pair<const char*, int> steps[] = {{"PadRight", 1}, {"PadRight", 2}, {"PadLeft", 1}};
  for (auto [key, expected] : steps) {
    tap(key);
    EXPECT_EQ(Dial::value, expected) << "after " << key;
    EXPECT_EQ(focused(), "Music") << "a step moved the focus away";
  }
  EXPECT_EQ(Clicks::log, (std::vector<std::string>(3, "Music"))) << "each step lets go as a finger does";
  tap("PadUp");
  EXPECT_EQ(focused(), "Back");
}

// Held buttons for a player who would rather not hold them: with the settings' held buttons toggled,
// a press of a latching button (the saw) holds it down after the finger or key is lifted and the
// next press lets it go; a button that does not latch (a pedal) is held as before. A latched button
// that goes from the screen, or the setting turned back, lets go as a lifted finger would.
TEST(UiHeldButtons, ToggledALatchingButtonIsSwitchedOnAndOffByPresses) {
  static Registered once;
  Clicks::log.clear();
  test::SceneFixture fx;
  fx.load(R"({"objects": [
    {"name": "Hud", "components": [{"type": "Canvas"}], "children": [
      {"name": "Saw", "components": [{"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [0.5, 1],
         "sizeDelta": [0, 0]}, {"type": "Image"},
         {"type": "Button", "latches": true, "onPress": [{"object": "/Hud/Saw", "call": "Clicks.Click"}]},
         {"type": "Clicks"}, {"type": "KeyShortcut", "actions": ["Tool"]}]},
      {"name": "Pedal", "components": [{"type": "RectTransform", "anchorMin": [0.5, 0], "anchorMax": [1, 1],
         "sizeDelta": [0, 0]}, {"type": "Image"}, {"type": "Button"}]}]}]})");
  fx.engine().ui().setScreen(Vec2(1280, 720));
  fx.engine().input().setBindings({{"Tool", {"Q"}, {}, true}});
  auto& saw = fx.component<Button>("/Hud/Saw");
  auto& pedal = fx.component<Button>("/Hud/Pedal");
  auto touch = [&](Vec2 at) {
    fx.engine().input().pushPointer({PointerEvent::Kind::Down, 1, at});
    fx.frames(1);
    fx.engine().input().pushPointer({PointerEvent::Kind::Up, 1, at});
    fx.frames(1);
  };
  auto key = [&] {
    fx.engine().input().setKey("Q", true);
    fx.frames(1);
    fx.engine().input().setKey("Q", false);
    fx.frames(1);
  };
  const Vec2 sawAt(300, 360), pedalAt(1000, 360);
  touch(sawAt);
  EXPECT_FALSE(saw.pressed()) << "held buttons held: lifting the finger lets the saw go";
  fx.engine().settings().toggleHeld = true;
  fx.frames(1);
  touch(sawAt);
  EXPECT_TRUE(saw.pressed()) << "toggled: one tap keeps the saw going";
  touch(pedalAt);
  EXPECT_FALSE(pedal.pressed()) << "a pedal does not latch";
  EXPECT_TRUE(saw.pressed()) << "another button's tap let the saw go";
  touch(sawAt);
  EXPECT_FALSE(saw.pressed()) << "the second tap stops the saw";
  key();
  EXPECT_TRUE(saw.pressed()) << "the saw's key latches it too";
  key();
  EXPECT_FALSE(saw.pressed());
  EXPECT_EQ(Clicks::log.size(), 3u) << "each press that held it down ran its press once";
  touch(sawAt);
  fx.object("Saw").setActive(false);
  fx.frames(1);
  EXPECT_FALSE(saw.pressed()) << "the saw hidden while latched is still held";
  fx.object("Saw").setActive(true);
  touch(sawAt);
  fx.engine().settings().toggleHeld = false;
  fx.frames(1);
  EXPECT_FALSE(saw.pressed()) << "held buttons held again: the latched saw is still held";
}

}  // namespace
}  // namespace furrow
