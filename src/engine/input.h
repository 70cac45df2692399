// Input for one frame. Devices report what they hold: keys and controller buttons by name
// (engine/keys.h), the controller's sticks and triggers, the tilt, pointers. A table of actions
// binds keys to what the game is played with ("Drive", "Horn", "MenuPress", ...); at the start of
// each frame's input phase the held keys become held actions, and the actions their share of the
// vehicle input and the virtual axes and buttons. Several sources (keys, on-screen controls,
// controller, script, autopilot, tilt) feed the same vehicle input and axes: each writes its own
// value and the reading is the strongest of them.
#pragma once

#include <functional>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/keys.h"
#include "engine/math.h"

namespace furrow {

enum class InputSource { Keys, Screen, Controller, Script, Autopilot, Tilt };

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

// What holding an action gives besides the action itself: a share of the vehicle input and of the
// virtual axes, and a virtual button held with it.
struct ActionFeed {
  float throttle = 0, brake = 0, steer = 0;
  float horizontal = 0, vertical = 0;
  std::string button;  // "Jump", "Punch", or none
};

// One action and the keys that hold it. A key named "Shift+K" is K pressed while a Shift key is
// held; such a press holds only the actions bound to "Shift+K", not those bound to K.
struct ActionBinding {
  std::string action;
  std::vector<std::string> keys;  // keyboard keys and controller buttons, by name
  ActionFeed feed;
  bool playerMay = true;  // whether a player may bind other keys to it (the menus' keys are fixed)
};

class Input {
 public:
  // Keys and controller buttons by name: "LeftArrow", "W", "Space", "Escape", "PadA", ...
  void setKey(std::string_view name, bool down);
  // A key as a player presses it, sent from inside the program (a script's `key`): whatever the
  // platform shows over the game (an ad's placeholder) sees it first, as it sees the real key, and
  // the game gets it only if that did not take it.
  void pressKey(std::string_view name, bool down) {
    if (!keyGate_ || !keyGate_(name, down)) setKey(name, down);
  }
  // Set by the platform while something of its own stands over the game: true when it took the
  // key. An empty function removes it.
  void setKeyGate(std::function<bool(std::string_view name, bool down)> gate) { keyGate_ = std::move(gate); }
  bool key(std::string_view name) const { return keys_.count(name) > 0; }
  bool keyDown(std::string_view name) const { return pressed_.count(name) > 0; }
  bool keyUp(std::string_view name) const { return released_.count(name) > 0; }
  // The keys that went down, and up, in this frame.
  const std::set<std::string, std::less<>>& keysPressed() const { return pressed_; }
  const std::set<std::string, std::less<>>& keysReleased() const { return released_; }

  // The game's table of actions, and a player's own keys for some of them.
  void setBindings(std::vector<ActionBinding> table);
  const std::vector<ActionBinding>& bindings() const { return bindings_; }
  void setPlayerKeys(PlayerKeys keys);
  const PlayerKeys& playerKeys() const { return playerKeys_; }
  // The keys that hold an action now: the player's, else the table's; none for an unknown action.
  const std::vector<std::string>& keysOf(std::string_view action) const;
  const ActionBinding* binding(std::string_view action) const;

  // Hears the next key or controller button pressed instead of acting on it (a player choosing a
  // key): that press holds no action, and neither does the key until it is let go. Returns a
  // number for `heard`; a later `listen` or `stopListening` ends this one.
  int listen();
  void stopListening() { listening_ = 0; }
  // The listen number waiting for a key, 0 for none.
  int listeningFor() const { return listening_; }
  // The key heard for listen number `ticket`, once it has been; empty before, and after a later
  // listen.
  std::string heard(int ticket) const { return ticket == heardFor_ ? heard_ : std::string(); }

  // Actions held, and pressed or let go in this frame (in the table's order).
  bool action(std::string_view name) const { return actionsHeld_.count(name) > 0; }
  bool actionDown(std::string_view name) const;
  bool actionUp(std::string_view name) const;
  const std::vector<std::string>& actionsPressed() const { return actionsPressed_; }
  const std::vector<std::string>& actionsReleased() const { return actionsReleased_; }
  // The key that pressed an action in this frame; empty if it was not pressed.
  std::string_view pressedBy(std::string_view action) const;

  // Virtual axes "Horizontal" and "Vertical" in -1..1.
  void setAxis(InputSource src, std::string_view name, float value);
  float axis(std::string_view name) const;
  // Virtual buttons "Jump" and "Punch".
  void setButton(InputSource src, std::string_view name, bool down);
  bool button(std::string_view name) const;
  bool buttonDown(std::string_view name) const;

  void setVehicle(InputSource src, VehicleInput v) { vehicle_[src] = v; }
  // What one source gives now (all zero if it gave nothing).
  VehicleInput vehicleFrom(InputSource src) const;
  // The vehicle input: the strongest of the sources, the player's steering scaled by the
  // sensitivity settings.
  VehicleInput vehicle() const;
  // How strongly the player's steering (keys, controller, screen) and the device's tilt steer:
  // 1 as they come, less for a gentler turn, more to reach the full lock sooner.
  float steerSensitivity = 1;
  float tiltSensitivity = 1;
  // Whether the device reports an accelerometer that tilt steering can read.
  bool tiltSensor = false;
  // Whether the device has a touch screen and no mouse or keyboard to speak of (a phone): hints
  // then speak of the screen's controls only. The platform says so.
  bool touchOnly = false;

  void pushPointer(PointerEvent e);
  std::vector<PointerEvent> takePointers() { return std::exchange(pointers_, {}); }
  Vec2 pointerPosition() const { return pointer_; }
  // Where this pointer (finger or mouse button) is while it is down or moving; the last pointer's
  // place once it is up or if it was never seen.
  Vec2 pointerPosition(int id) const;
  void setPointerPosition(Vec2 p) { pointer_ = p; }

  // Called by the engine at the start of a frame's input phase: the keys held and pressed since the
  // last frame become this frame's actions, and the actions the keys' share of the vehicle input,
  // the axes and the buttons.
  void beginFrame();
  // Called by the engine at the end of a frame: "down this frame" flags are cleared.
  void endFrame();

 private:
  using Names = std::set<std::string, std::less<>>;
  void feedFromActions();

  void hear();

  Names keys_, pressed_, released_;
  int listening_ = 0, lastTicket_ = 0, heardFor_ = 0;
  std::string heard_;
  Names unheard_;  // keys heard while listening, kept from the actions until let go
  // The same keys as the actions see them: a chorded press under its "Shift+K" name.
  std::map<std::string, std::string, std::less<>> heldAs_;
  Names held_, heldPressed_;
  Names chords_;  // the "Shift+K" names some action is bound to
  bool tableChanged_ = false;
  std::vector<ActionBinding> bindings_;
  PlayerKeys playerKeys_;
  Names actionsHeld_;
  std::vector<std::string> actionsPressed_, actionsReleased_;
  std::map<std::string, std::string, std::less<>> pressedBy_;
  std::map<std::string, std::map<InputSource, float>, std::less<>> axes_;
  std::map<std::string, std::map<InputSource, bool>, std::less<>> buttons_;
  Names buttonsPressed_;
  std::map<InputSource, VehicleInput> vehicle_;
  std::vector<PointerEvent> pointers_;
  std::function<bool(std::string_view, bool)> keyGate_;
  Vec2 pointer_{0, 0};
  std::map<int, Vec2> pointerAt_;
};

}  // namespace furrow
