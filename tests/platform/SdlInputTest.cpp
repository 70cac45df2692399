// SDL events reaching the engine's input: keys and controller buttons by the table's names, the
// controller's sticks and triggers, and pointers in the engine's screen convention. What the keys
// then do is the game's table of actions (tests/content/controls).
#include <gtest/gtest.h>

#include <cmath>

#include "engine/input.h"
#include "engine/platform/sdl_input.h"
#include "support/SceneFixture.h"

namespace furrow::test {
namespace {

// Zero-initialising leaves the modifiers, the repeat count and keysym.sym at 0, so each event is a
// fresh press identified by its scancode alone.
SDL_Event key(SDL_Scancode code, bool down) {
  SDL_Event e{};
  e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
  e.key.keysym.scancode = code;
  return e;
}

// The motion and button structs share one union in SDL_Event, so the coordinates must go into the
// one that matches the type. They are in window units from the top left. The field which stays 0,
// unlike SDL_TOUCH_MOUSEID, so the event counts as a real mouse.
SDL_Event mouse(Uint32 type, int x, int y, Uint8 button = SDL_BUTTON_LEFT) {
  SDL_Event e{};
  e.type = type;
  if (type == SDL_MOUSEMOTION) {
    e.motion.x = x, e.motion.y = y;
  } else {
    e.button.button = button, e.button.x = x, e.button.y = y;
  }
  return e;
}

// SDL gives finger positions as fractions of the window from the top left, not in window units: in
// the 1280x720 drawable, (0.25, 0.75) is 320 across and 720 - 540 = 180 up.
SDL_Event finger(Uint32 type, SDL_FingerID id, float x, float y) {
  SDL_Event e{};
  e.type = type;
  e.tfinger.fingerId = id;
  e.tfinger.x = x, e.tfinger.y = y;
  return e;
}

// Sticks run from -32768 to 32767, with up negative; triggers run from 0 to 32767. The default id
// 1 is the controller that the removal event later unplugs.
SDL_Event padAxis(SDL_GameControllerAxis axis, Sint16 value, SDL_JoystickID which = 1) {
  SDL_Event e{};
  e.type = SDL_CONTROLLERAXISMOTION;
  e.caxis.which = which, e.caxis.axis = static_cast<Uint8>(axis), e.caxis.value = value;
  return e;
}

SDL_Event padButton(SDL_GameControllerButton b, bool down, SDL_JoystickID which = 1) {
  SDL_Event e{};
  e.type = down ? SDL_CONTROLLERBUTTONDOWN : SDL_CONTROLLERBUTTONUP;
  e.cbutton.which = which, e.cbutton.button = static_cast<Uint8>(b);
  return e;
}

// GoogleTest builds a new fixture for each test, so no key, pointer or controller state carries
// over from one to the next. Events go in through send() and are read back through in().
class SdlInputTest : public ::testing::Test {
 protected:
  void send(const SDL_Event& e) { input.handle(e, drawable, window); }
  Input& in() { return fx.engine().input(); }

  // Must be declared before input, which is constructed from this fixture's engine; members are
  // initialised in declaration order.
  SceneFixture fx;
  platform::SdlInput input{fx.engine()};
  Vec2 drawable{1280, 720}, window{640, 360};  // a high-density screen: 2 pixels per unit
};

TEST_F(SdlInputTest, KeysHaveTheEngineNames) {
  const std::pair<SDL_Scancode, const char*> cases[] = {{SDL_SCANCODE_LEFT, "LeftArrow"},
                                                        {SDL_SCANCODE_RIGHT, "RightArrow"},
                                                        {SDL_SCANCODE_UP, "UpArrow"},
                                                        {SDL_SCANCODE_DOWN, "DownArrow"},
                                                        {SDL_SCANCODE_W, "W"},
                                                        {SDL_SCANCODE_H, "H"},
                                                        {SDL_SCANCODE_SPACE, "Space"},
                                                        {SDL_SCANCODE_ESCAPE, "Escape"},
                                                        {SDL_SCANCODE_AC_BACK, "Escape"},
                                                        {SDL_SCANCODE_0, "0"},
                                                        {SDL_SCANCODE_7, "7"},
                                                        {SDL_SCANCODE_F11, "F11"},
                                                        {SDL_SCANCODE_KP_ENTER, "Return"},
                                                        {SDL_SCANCODE_LSHIFT, "LeftShift"}};
  for (auto [code, name] : cases) {
    EXPECT_EQ(platform::SdlInput::keyName(code), name);
    send(key(code, true));
    EXPECT_TRUE(in().key(name)) << name;
    EXPECT_TRUE(in().keyDown(name)) << name;
    send(key(code, false));
    EXPECT_FALSE(in().key(name)) << name;
  }
  // A key the game has no name for reaches nothing.
  EXPECT_EQ(platform::SdlInput::keyName(SDL_SCANCODE_APPLICATION), "");
  send(key(SDL_SCANCODE_APPLICATION, true));
  EXPECT_EQ(in().keysPressed().size(), std::size(cases) - 1) << "one key each, Enter's two as one";
}

TEST_F(SdlInputTest, MouseAndFingersArePointersFromTheBottomLeftInPixels) {
  // Window units are doubled to pixels and y is flipped: (100, 50) becomes (200, 100) from the
  // top, which is (200, 720 - 100) = (200, 620).
  send(mouse(SDL_MOUSEBUTTONDOWN, 100, 50));
  send(mouse(SDL_MOUSEMOTION, 110, 60));
  send(mouse(SDL_MOUSEBUTTONUP, 110, 60));
  // The right button is pointer 2, apart from the left button's 0. It is not released here, so it
  // is still held when releaseAll() is called.
  send(mouse(SDL_MOUSEBUTTONDOWN, 0, 0, SDL_BUTTON_RIGHT));
  // Fingers are numbered from 10, clear of the mouse buttons: SDL's 77 becomes 10 and 78 becomes
  // 11.
  send(finger(SDL_FINGERDOWN, 77, 0.25f, 0.75f));
  send(finger(SDL_FINGERDOWN, 78, 0.5f, 0.5f));
  send(finger(SDL_FINGERUP, 77, 0.25f, 0.75f));
  send(finger(SDL_FINGERDOWN, 79, 1, 1));  // takes the id the first finger gave up
  auto events = in().takePointers();
  using K = PointerEvent::Kind;
  struct Want {
    K kind;
    int id;
    Vec2 at;
  };
  const Want want[] = {{K::Down, 0, {200, 620}}, {K::Move, 0, {220, 600}},  {K::Up, 0, {220, 600}},
                       {K::Down, 2, {0, 720}},   {K::Down, 10, {320, 180}}, {K::Down, 11, {640, 360}},
                       {K::Up, 10, {320, 180}},  {K::Down, 10, {1280, 0}}};
  // A fatal check, because the loop below indexes want by the number of events received.
  ASSERT_EQ(events.size(), std::size(want));
  for (size_t i = 0; i < events.size(); ++i) {
    EXPECT_EQ(events[i].kind, want[i].kind) << i;
    EXPECT_EQ(events[i].id, want[i].id) << i;
    EXPECT_EQ(events[i].screen, want[i].at) << i;
  }
  // Touch also makes SDL send mouse events; those are not a second pointer.
  SDL_Event synthetic = mouse(SDL_MOUSEBUTTONDOWN, 5, 5);
  synthetic.button.which = SDL_TOUCH_MOUSEID;
  send(synthetic);
  EXPECT_TRUE(in().takePointers().empty());
  // Letting go of everything releases held pointers away from any button.
  input.releaseAll();
  // The left button and finger 77 have already gone up, so they must not be reported again.
  auto released = in().takePointers();
  ASSERT_EQ(released.size(), 3u);  // the right mouse button and two fingers
  for (auto& e : released) {
    EXPECT_EQ(e.kind, K::Up);
    EXPECT_LT(e.screen.x, 0);
  }
}

TEST_F(SdlInputTest, ControllerSticksTriggersAndButtons) {
  send(padAxis(SDL_CONTROLLER_AXIS_LEFTX, 32767));
  send(padAxis(SDL_CONTROLLER_AXIS_LEFTY, -32767));  // pushed up
  send(padAxis(SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 32767));
  EXPECT_FLOAT_EQ(in().vehicle().steer, 1);
  EXPECT_FLOAT_EQ(in().vehicle().throttle, 1);
  EXPECT_FLOAT_EQ(in().axis("Horizontal"), 1);
  EXPECT_FLOAT_EQ(in().axis("Vertical"), 1);
  send(padAxis(SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 0));
  send(padAxis(SDL_CONTROLLER_AXIS_TRIGGERLEFT, 32767));
  EXPECT_FLOAT_EQ(in().vehicle().throttle, -1);
  // A resting stick that drifts a little reads as centred.
  send(padAxis(SDL_CONTROLLER_AXIS_LEFTX, 3000));
  EXPECT_FLOAT_EQ(in().vehicle().steer, 0);
  // Buttons are keys by their names; the guide button is the system's.
  const std::pair<SDL_GameControllerButton, const char*> buttons[] = {
      {SDL_CONTROLLER_BUTTON_A, "PadA"},
      {SDL_CONTROLLER_BUTTON_START, "PadStart"},
      {SDL_CONTROLLER_BUTTON_LEFTSHOULDER, "PadLeftShoulder"},
      {SDL_CONTROLLER_BUTTON_DPAD_RIGHT, "PadRight"}};
  for (auto [button, name] : buttons) {
    send(padButton(button, true));
    EXPECT_TRUE(in().key(name)) << name;
  }
  send(padButton(SDL_CONTROLLER_BUTTON_GUIDE, true));
  EXPECT_EQ(in().keysPressed().size(), std::size(buttons));
  // A second controller holding A too: A stays held until both let go.
  send(padButton(SDL_CONTROLLER_BUTTON_A, true, 2));
  send(padButton(SDL_CONTROLLER_BUTTON_A, false, 2));
  EXPECT_TRUE(in().key("PadA"));
  send(padButton(SDL_CONTROLLER_BUTTON_A, true, 2));
  // Unplugging the first controller lets go of what it held alone.
  SDL_Event removed{};
  removed.type = SDL_CONTROLLERDEVICEREMOVED;
  removed.cdevice.which = 1;
  send(removed);
  EXPECT_FALSE(in().key("PadStart"));
  EXPECT_TRUE(in().key("PadA")) << "the second controller still holds A";
  EXPECT_FLOAT_EQ(in().vehicle().throttle, 0);
  input.releaseAll();
  EXPECT_FALSE(in().key("PadA"));
}

}  // namespace
}  // namespace furrow::test

namespace furrow::test {
namespace {

TEST(TiltSteer, TurningTheDeviceLikeAWheelSteers) {
  struct Case {
    float degrees;  // turned to the right, landscape
    bool flipped;
    // Equal bounds demand an exact result. At 15 of the 30 degrees to full lock, plain proportion
    // gives 0.5; the band down to 0.4 leaves room for the still zone around straight ahead.
    float lo, hi;
  };
  const Case cases[] = {{0, false, 0, 0},        {2, false, 0, 0},  // a hand's tremble is straight ahead
                        {15, false, 0.4f, 0.5f}, {-15, false, -0.5f, -0.4f},
                        {30, false, 1, 1},       {60, false, 1, 1},  // past a full lock it stays there
                        {15, true, -0.5f, -0.4f}};
  for (const Case& c : cases) {
    float a = c.degrees * kDegToRad;
    // Gravity turned by the angle, its length kept at 9.81: 15 degrees gives about (0, 2.54,
    // 9.48). With flipped set, the same reading must steer the other way.
    const float accel[3] = {0, 9.81f * std::sin(a), 9.81f * std::cos(a)};
    float steer = platform::SdlInput::tiltSteer(accel, c.flipped);
    EXPECT_GE(steer, c.lo) << c.degrees << (c.flipped ? " flipped" : "");
    EXPECT_LE(steer, c.hi) << c.degrees << (c.flipped ? " flipped" : "");
  }
}

}  // namespace
}  // namespace furrow::test
