// Keys held become actions at the start of a frame: each action is pressed once and let go once
// however many of its keys there are, a Shift chord takes the press from the plain key, a player's
// own keys replace the table's where the player may bind, and the held actions feed the vehicle
// input, the axes and the buttons.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/input.h"

namespace furrow {
namespace {

std::vector<ActionBinding> table() {
  ActionBinding drive{"Drive", {"UpArrow", "W"}, {}, true};
  drive.feed.throttle = drive.feed.vertical = 1;
  ActionBinding reverse{"Reverse", {"DownArrow", "S"}, {}, true};
  reverse.feed.throttle = reverse.feed.vertical = -1;
  ActionBinding left{"Left", {"LeftArrow", "A"}, {}, true};
  left.feed.steer = left.feed.horizontal = -1;
  ActionBinding right{"Right", {"RightArrow", "D"}, {}, true};
  right.feed.steer = right.feed.horizontal = 1;
  ActionBinding brake{"Brake", {"Space"}, {}, true};
  brake.feed.brake = 1;
  ActionBinding run{"Run", {"Space", "PadA"}, {}, true};
  run.feed.button = "Jump";
  return {drive,
          reverse,
          left,
          right,
          brake,
          run,
          {"Horn", {"H"}, {}, true},
          {"MenuNext", {"Tab"}, {}, false},
          {"MenuPrevious", {"Shift+Tab"}, {}, false},
          {"MenuPress", {"Return"}, {}, false}};
}

class InputActions : public ::testing::Test {
 protected:
  void SetUp() override { in.setBindings(table()); }
  // Keys go down and up between frames, as the platform sets them; the checks read a frame's
  // input between its start and its end.
  void key(const char* name, bool down) {
    endOpenFrame();
    in.setKey(name, down);
  }
  void frame() {
    endOpenFrame();
    in.beginFrame();
    open_ = true;
  }
  void endOpenFrame() {
    if (open_) in.endFrame();
    open_ = false;
  }
  Input in;
  bool open_ = false;
};

TEST_F(InputActions, HeldKeysFeedTheVehicleTheAxesAndTheButtons) {
  struct Case {
    std::vector<const char*> held;
    float throttle, brake, steer;
    bool jump;
  };
  const Case cases[] = {
      {{"UpArrow"}, 1, 0, 0, false},
      {{"S"}, -1, 0, 0, false},
      {{"W", "D"}, 1, 0, 1, false},
      {{"LeftArrow", "A"}, 0, 0, -1, false},  // both keys of one direction are one push
      {{"LeftArrow", "RightArrow"}, 0, 0, 0, false},
      {{"Space"}, 0, 1, 0, true},  // brakes, and on foot runs
      {{"PadA"}, 0, 0, 0, true},
  };
  for (const Case& c : cases) {
    for (const char* k : c.held) key(k, true);
    frame();
    VehicleInput v = in.vehicle();
    EXPECT_FLOAT_EQ(v.throttle, c.throttle) << c.held.front();
    EXPECT_FLOAT_EQ(v.brake, c.brake) << c.held.front();
    EXPECT_FLOAT_EQ(v.steer, c.steer) << c.held.front();
    EXPECT_FLOAT_EQ(in.axis("Vertical"), c.throttle) << c.held.front();
    EXPECT_FLOAT_EQ(in.axis("Horizontal"), c.steer) << c.held.front();
    EXPECT_EQ(in.button("Jump"), c.jump) << c.held.front();
    for (const char* k : c.held) key(k, false);
    frame();
    EXPECT_FLOAT_EQ(in.vehicle().throttle, 0);
    EXPECT_FALSE(in.button("Jump"));
  }
}

TEST_F(InputActions, AnActionIsPressedAndLetGoOnceWhateverItsKeysDo) {
  key("W", true);
  frame();
  EXPECT_TRUE(in.actionDown("Drive"));
  EXPECT_EQ(in.pressedBy("Drive"), "W");
  // Its other key goes down and the first comes up: it stays held, with no second press.
  key("UpArrow", true);
  frame();
  key("W", false);
  frame();
  EXPECT_TRUE(in.action("Drive"));
  EXPECT_FALSE(in.actionDown("Drive"));
  EXPECT_FALSE(in.actionUp("Drive"));
  key("UpArrow", false);
  frame();
  EXPECT_TRUE(in.actionUp("Drive"));
  EXPECT_FALSE(in.action("Drive"));
  // A tap between two frames presses and lets go within the one frame, so a button still sees it.
  key("H", true);
  key("H", false);
  frame();
  EXPECT_TRUE(in.actionDown("Horn"));
  EXPECT_TRUE(in.actionUp("Horn"));
  frame();
  EXPECT_FALSE(in.actionDown("Horn"));
  EXPECT_TRUE(in.actionsPressed().empty());
}

TEST_F(InputActions, AShiftChordTakesThePressFromThePlainKey) {
  key("Tab", true);
  frame();
  EXPECT_TRUE(in.actionDown("MenuNext"));
  key("Tab", false);
  key("LeftShift", true);
  key("Tab", true);
  frame();
  EXPECT_TRUE(in.actionDown("MenuPrevious"));
  EXPECT_FALSE(in.actionDown("MenuNext")) << "Shift+Tab also went forward";
  // Shift let go while Tab is held: the press stays what it was.
  key("LeftShift", false);
  frame();
  EXPECT_TRUE(in.action("MenuPrevious"));
  EXPECT_FALSE(in.action("MenuNext"));
  key("Tab", false);
  frame();
  EXPECT_TRUE(in.actionUp("MenuPrevious"));
  // A Shift key held with a key that has no chord leaves the key as it is.
  key("RightShift", true);
  key("H", true);
  frame();
  EXPECT_TRUE(in.actionDown("Horn"));
}

TEST_F(InputActions, APlayersKeysReplaceTheTablesWhereThePlayerMayBind) {
  in.setPlayerKeys({{"Horn", {"J", "PadY"}}, {"MenuPress", {"K"}}, {"Nothing", {"L"}}});
  frame();
  EXPECT_EQ(in.keysOf("Horn"), (std::vector<std::string>{"J", "PadY"}));
  for (const char* k : {"H", "K"}) {
    key(k, true);
    frame();
    key(k, false);
    frame();
  }
  EXPECT_FALSE(in.action("Horn"));
  key("J", true);
  frame();
  EXPECT_TRUE(in.actionDown("Horn"));
  // The menus keep their keys: Enter still presses, the player's K does nothing there.
  EXPECT_EQ(in.keysOf("MenuPress"), std::vector<std::string>{"Return"});
  EXPECT_TRUE(in.keysOf("Nothing").empty());
  // A change of keys while one is held lets the action go at once.
  in.setPlayerKeys({});
  frame();
  EXPECT_TRUE(in.actionUp("Horn"));
}

// A player choosing a key: the next key pressed is heard instead of acted on, and holds no action
// until it is let go; a listen begun anew forgets what the last one heard.
TEST_F(InputActions, AKeyHeardForTheSettingsHoldsNoActionUntilLetGo) {
  frame();
  const int ticket = in.listen();
  EXPECT_EQ(in.listeningFor(), ticket);
  frame();
  EXPECT_EQ(in.heard(ticket), "") << "nothing was pressed yet";
  key("H", true);
  frame();
  EXPECT_EQ(in.heard(ticket), "H");
  EXPECT_EQ(in.listeningFor(), 0) << "one key is heard, then the keys act again";
  EXPECT_FALSE(in.action("Horn")) << "the heard key sounded the horn";
  frame();
  EXPECT_FALSE(in.action("Horn")) << "the heard key, still held, sounded the horn";
  key("H", false);
  frame();
  EXPECT_FALSE(in.actionUp("Horn"));
  key("H", true);
  frame();
  EXPECT_TRUE(in.actionDown("Horn")) << "pressed again, the key works as before";
  key("H", false);
  frame();
  // Space holds two actions; heard, it holds neither.
  const int next = in.listen();
  EXPECT_EQ(in.heard(ticket), "") << "a new listen forgets the last one's key";
  key("Space", true);
  frame();
  EXPECT_EQ(in.heard(next), "Space");
  EXPECT_FALSE(in.action("Brake"));
  EXPECT_FALSE(in.action("Run"));
  EXPECT_FLOAT_EQ(in.vehicle().brake, 0);
}

TEST_F(InputActions, SensitivityScalesThePlayersSteeringAndTheTiltNotTheAutopilots) {
  struct Case {
    InputSource source;
    float steer, steerSensitivity, tiltSensitivity, expected;
  };
  const Case cases[] = {
      {InputSource::Keys, 1, 0.5f, 1, 0.5f},
      {InputSource::Controller, 0.4f, 1.5f, 1, 0.6f},
      {InputSource::Screen, -0.8f, 2, 1, -1},  // never past a full lock
      {InputSource::Tilt, 0.5f, 1, 1.5f, 0.75f},
      {InputSource::Tilt, 0.5f, 2, 1, 0.5f},
      {InputSource::Autopilot, 0.5f, 0.5f, 0.5f, 0.5f},
      {InputSource::Script, -1, 0.5f, 1, -1},
  };
  for (const Case& c : cases) {
    Input input;
    input.steerSensitivity = c.steerSensitivity;
    input.tiltSensitivity = c.tiltSensitivity;
    input.setVehicle(c.source, VehicleInput{0, 0, c.steer});
    EXPECT_FLOAT_EQ(input.vehicle().steer, c.expected) << static_cast<int>(c.source) << " at " << c.steer;
  }
}

}  // namespace
}  // namespace furrow
