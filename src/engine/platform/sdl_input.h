// SDL events turned into what the engine's input reads: keys and controller buttons by their
// names (engine/keys.h), the controllers' sticks and triggers, the device's tilt, and mouse and
// touch as pointer events. What the keys and buttons do is the game's table of actions, not this
// layer's.
//
// Controller: the left stick steers (and gives the axes), the right trigger drives and the left
// trigger pulls back (the vehicle brakes when pulled against its motion, then reverses). Each
// button is a key named "PadA", "PadB", "PadX", "PadY", "PadStart", "PadBack", "PadLeftShoulder",
// "PadRightShoulder", "PadUp", "PadDown", "PadLeft", "PadRight", ...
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
  // A reading of the device's tilt (gravity in the device's axes, m/s²) steers the vehicle while
  // tilt steering is on; SDL's accelerometer and the web page's orientation events both come here.
  static void feedTilt(Engine& engine, const float accel[3], bool flipped);
  // `drawable` is the picture's size in pixels, `window` the window's size in SDL's units (they
  // differ on high-density screens).
  void handle(const SDL_Event& e, Vec2 drawable, Vec2 window);
  // Lets go of every key, button and pointer (the window lost focus, or an ad covers the game);
  // held pointers are released away from every button, so nothing is clicked.
  void releaseAll();

  // Where a mouse button or finger went down, in drawable pixels; nothing for other events.
  static std::optional<Vec2> pressPosition(const SDL_Event& e, Vec2 drawable, Vec2 window);
  // The engine's name of a key ("LeftArrow", "W", "Space", "F11", ...); empty for a key the game
  // does not know.
  static std::string keyName(SDL_Scancode code);

 private:
  struct Pad {
    float stickX = 0, stickY = 0, leftTrigger = 0, rightTrigger = 0;
  };
  void key(const std::string& name, bool down);
  void keyboard(const SDL_KeyboardEvent& e);
  void mouse(const SDL_Event& e, Vec2 drawable, Vec2 window);
  void finger(const SDL_TouchFingerEvent& f, Uint32 type, Vec2 drawable);
  void controllerAdded(int deviceIndex);
  void controllerRemoved(SDL_JoystickID which);
  void padAxis(const SDL_ControllerAxisEvent& e);
  void padButton(const SDL_ControllerButtonEvent& e);
  void tilt(const SDL_SensorEvent& e);
  void padsChanged();
  void pointer(int kind, int id, Vec2 at);

  Engine& engine_;
  std::set<std::string> keys_;  // held, keyboard's and controllers' alike
  std::map<SDL_JoystickID, SDL_GameController*> controllers_;
  SDL_Sensor* accelerometer_ = nullptr;
  std::map<SDL_JoystickID, Pad> pads_;
  std::map<SDL_JoystickID, std::set<std::string>> padKeys_;  // the buttons each controller holds
  std::map<SDL_FingerID, int> fingers_;
  std::set<int> mouseHeld_;
  bool controllersStarted_ = false;
  bool sensorsStarted_ = false;
};

}  // namespace furrow::platform
