// SDL events turned into the engine's input: keys by name, the keyboard's and game controllers'
// share of the virtual axes, buttons and vehicle input, and mouse and touch as pointer events.
//
// Keyboard: arrows or W/S and A/D give throttle and steer (and "Vertical"/"Horizontal"), Space
// brakes and is "Jump", F is "Punch". Controller: the left stick steers (and gives the axes), the
// right trigger drives and the left trigger pulls back (the vehicle brakes when pulled against its
// motion, then reverses), B brakes, A is "Jump", X is "Punch"; the D-pad works like the arrows.
// Each controller button is also a key named "PadA", "PadB", "PadX", "PadY", "PadStart",
// "PadBack", "PadLeftShoulder", "PadRightShoulder", "PadUp", "PadDown", "PadLeft", "PadRight"
// (the HUD's shortcuts and the menus' focus keys).
// Pointers: the mouse buttons are ids 0 (left), 1 (middle) and 2 (right); fingers take ids from 10
// up, each for as long as it touches; positions are in drawable pixels from the bottom left.
#pragma once

#include <SDL.h>

#include <map>
#include <optional>
#include <set>
#include <string>

#include "engine/math.h"

namespace furrow {
class Engine;
}

namespace furrow::platform {

class SdlInput {
 public:
  static constexpr int kFirstFingerId = 10;

  explicit SdlInput(Engine& engine) : engine_(engine) {}
  ~SdlInput();
  SdlInput(const SdlInput&) = delete;
  SdlInput& operator=(const SdlInput&) = delete;

  // Starts SDL's game controller support and opens the controllers already attached; false (and
  // no controllers) if SDL cannot.
  bool openControllers();
  // Opens the device's accelerometer, if it has one, for tilt steering; false if there is none.
  bool openSensors();
  // The steer that a tilt gives, -1..1, from the accelerometer's reading (m/s², in the device's
  // own axes) with the screen in landscape; `flipped` for the other landscape way round.
  static float tiltSteer(const float accel[3], bool flipped);
  // `drawable` is the picture's size in pixels, `window` the window's size in SDL's units (they
  // differ on high-density screens).
  void handle(const SDL_Event& e, Vec2 drawable, Vec2 window);
  // Lets go of every key, button and pointer (the window lost focus, or an ad covers the game);
  // held pointers are released away from every button, so nothing is clicked.
  void releaseAll();

  // Where a mouse button or finger went down, in drawable pixels; nothing for other events.
  static std::optional<Vec2> pressPosition(const SDL_Event& e, Vec2 drawable, Vec2 window);
  // The engine's name of a key ("LeftArrow", "W", "Space", "F11", ...); empty for none.
  static std::string keyName(SDL_Scancode code);

 private:
  struct Pad {
    float stickX = 0, stickY = 0, leftTrigger = 0, rightTrigger = 0;
    bool a = false, b = false, x = false, up = false, down = false, left = false, right = false;
  };
  void keyboardChanged();
  void padsChanged();
  void pointer(int kind, int id, Vec2 at);

  Engine& engine_;
  std::set<std::string> keys_;
  std::map<SDL_JoystickID, SDL_GameController*> controllers_;
  SDL_Sensor* accelerometer_ = nullptr;
  std::map<SDL_JoystickID, Pad> pads_;
  std::map<SDL_FingerID, int> fingers_;
  std::set<int> mouseHeld_;
  bool controllersStarted_ = false;
  bool sensorsStarted_ = false;
};

}  // namespace furrow::platform
