// Input state for one frame: keys held, virtual axes and buttons, the vehicle input, and pointer
// events waiting for the UI. Several sources (keyboard, on-screen controls, game controller, script)
// feed the same axes: each writes its own value and the reading is the strongest of them.
#pragma once

#include <map>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/math.h"

namespace furrow {

enum class InputSource { Keyboard, Screen, Controller, Script, Autopilot, Tilt };

struct VehicleInput {
  float throttle = 0;  // -1 (reverse) .. 1
  float brake = 0;     // 0 .. 1
  float steer = 0;     // -1 (left) .. 1
};

struct PointerEvent {
  enum class Kind { Down, Up, Move } kind;
  int id;       // finger or mouse button
  Vec2 screen;  // pixels, origin bottom left, y up
};

class Input {
 public:
  // Keys by name: "LeftArrow", "RightArrow", "UpArrow", "DownArrow", "W", "A", "S", "D", "Space",
  // "Escape", "H", "V", "P", "C", ...
  void setKey(std::string_view name, bool down);
  bool key(std::string_view name) const { return keys_.count(std::string(name)) > 0; }
  bool keyDown(std::string_view name) const { return pressed_.count(std::string(name)) > 0; }
  bool keyUp(std::string_view name) const { return released_.count(std::string(name)) > 0; }
  // The keys that went down, and up, in this frame.
  const std::set<std::string, std::less<>>& keysPressed() const { return pressed_; }
  const std::set<std::string, std::less<>>& keysReleased() const { return released_; }

  // Virtual axes "Horizontal" and "Vertical" in -1..1.
  void setAxis(InputSource src, std::string_view name, float value);
  float axis(std::string_view name) const;
  // Virtual buttons "Jump" and "Punch".
  void setButton(InputSource src, std::string_view name, bool down);
  bool button(std::string_view name) const;
  bool buttonDown(std::string_view name) const;

  void setVehicle(InputSource src, VehicleInput v) { vehicle_[src] = v; }
  // Whether the device reports an accelerometer that tilt steering can read.
  bool tiltSensor = false;
  VehicleInput vehicle() const;

  void pushPointer(PointerEvent e);
  std::vector<PointerEvent> takePointers() { return std::exchange(pointers_, {}); }
  Vec2 pointerPosition() const { return pointer_; }
  // Where this pointer (finger or mouse button) is while it is down or moving; the last pointer's
  // place once it is up or if it was never seen.
  Vec2 pointerPosition(int id) const;
  void setPointerPosition(Vec2 p) { pointer_ = p; }

  // Called by the engine at the end of a frame: "down this frame" flags are cleared.
  void endFrame();
  // Forgets every held key and value (a scene change keeps them, a new run does not).
  void clear();

 private:
  std::set<std::string, std::less<>> keys_, pressed_, released_;
  std::map<std::string, std::map<InputSource, float>, std::less<>> axes_;
  std::map<std::string, std::map<InputSource, bool>, std::less<>> buttons_;
  std::set<std::string, std::less<>> buttonsPressed_;
  std::map<InputSource, VehicleInput> vehicle_;
  std::vector<PointerEvent> pointers_;
  Vec2 pointer_{0, 0};
  std::map<int, Vec2> pointerAt_;
};

}  // namespace furrow
