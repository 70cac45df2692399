// A game controller plays level 1 through SDL itself: a virtual controller attached to SDL, its
// sticks, triggers and buttons set as a player would hold them, and SDL's own events carried into
// the engine's input by the platform layer. A closes the objective panel, the stick steers and the
// right trigger drives the tractor to its parking spot; Start pauses and resumes.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cmath>

#include "engine/input.h"
#include "engine/platform/sdl_input.h"
#include "game/Game.h"
#include "game/camera/CameraState.h"
#include "support/SceneFixture.h"

namespace furrow::test {
namespace {

class VirtualPad {
 public:
  VirtualPad() {
    SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");
    if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0) return;
    index_ = SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_GAMECONTROLLER, SDL_CONTROLLER_AXIS_MAX,
                                       SDL_CONTROLLER_BUTTON_MAX, 0);
    if (index_ >= 0) stick_ = SDL_JoystickOpen(index_);
  }
  ~VirtualPad() {
    if (stick_) SDL_JoystickClose(stick_);
    if (index_ >= 0) SDL_JoystickDetachVirtual(index_);
    SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
  }
  bool ready() const { return stick_ != nullptr; }
  void axis(SDL_GameControllerAxis a, float v) {
    SDL_JoystickSetVirtualAxis(stick_, a, static_cast<Sint16>(std::clamp(v, -1.0f, 1.0f) * 32767));
  }
  void button(SDL_GameControllerButton b, bool down) { SDL_JoystickSetVirtualButton(stick_, b, down ? 1 : 0); }

 private:
  int index_ = -1;
  SDL_Joystick* stick_ = nullptr;
};

class ControllerRun : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!pad.ready()) GTEST_SKIP() << "SDL has no virtual controller here: " << SDL_GetError();
    game::chooseLevel(world.engine(), 1);
    world.loadShipped("Gameplay");
    ASSERT_TRUE(input.openControllers());
  }
  // One frame: SDL's events into the engine's input, then the engine's frame.
  void frame() {
    SDL_Event e;
    SDL_PumpEvents();
    while (SDL_PollEvent(&e)) input.handle(e, Vec2(1280, 720), Vec2(1280, 720));
    world.engine().frame(world.engine().headlessFrameTime());
  }
  void tap(SDL_GameControllerButton b) {
    pad.button(b, true);
    frame();
    pad.button(b, false);
    frame();
  }

  VirtualPad pad;
  SceneFixture world;
  platform::SdlInput input{world.engine()};
};

TEST_F(ControllerRun, DrivesLevelOneToItsParkingSpot) {
  world.frames(30);
  GameObject& panel = world.object("/Panels/Objective");
  ASSERT_TRUE(panel.activeSelf());
  tap(SDL_CONTROLLER_BUTTON_A);
  EXPECT_FALSE(panel.activeSelf()) << "A did not close the objective panel";

  tap(SDL_CONTROLLER_BUTTON_START);
  EXPECT_EQ(world.engine().time().timeScale, 0) << "Start did not pause";
  tap(SDL_CONTROLLER_BUTTON_START);
  EXPECT_EQ(world.engine().time().timeScale, 1) << "Start again did not resume";

  GameObject* tractor = world.scene().findWithTag("Player");
  ASSERT_NE(tractor, nullptr);
  const Vec3 spot = world.object("Destination").transform().position();
  bool parked = false;
  for (int f = 0; f < 60 * 60 && !parked; ++f) {
    Vec3 to = spot - tractor->transform().position();
    Vec3 ahead = tractor->transform().forward();
    float turn = std::atan2(ahead.z * to.x - ahead.x * to.z, ahead.x * to.x + ahead.z * to.z) * kRadToDeg;
    pad.axis(SDL_CONTROLLER_AXIS_LEFTX, turn / 20);
    pad.axis(SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 0.8f);
    frame();
    parked = game::CameraState::of(world.engine()).PivotChange == 5;
  }
  pad.axis(SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 0);
  EXPECT_TRUE(parked) << "the tractor did not reach the parking spot; it is at " << tractor->transform().position().x
                      << ", " << tractor->transform().position().z;
  EXPECT_TRUE(world.object("/Level 1/Character/Walker").activeInHierarchy()) << "no one to walk on";
}

}  // namespace
}  // namespace furrow::test
