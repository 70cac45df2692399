// The names of keys and controller buttons: the one table that the platform's keyboard and
// controllers, the key bindings, the settings file and scripts all speak.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace furrow {

// A keyboard key: its scancode (a USB HID usage number, which is how SDL and the browser's
// keyboard number them), the engine's name for it, and the words a player reads for it.
struct KeyboardKey {
  int scancode;
  const char* name;
  const char* label;
};

// A controller's buttons, in the order of the standard layout (the order SDL numbers them in).
enum class PadButton {
  A,
  B,
  X,
  Y,
  Back,
  Guide,
  Start,
  LeftStick,
  RightStick,
  LeftShoulder,
  RightShoulder,
  Up,
  Down,
  Left,
  Right,
  Count
};

// Every keyboard key the game knows; several scancodes may share a name (both Enter keys are
// "Return", a phone's back button is "Escape").
const std::vector<KeyboardKey>& keyboardKeys();
// The name of the key with this scancode; empty for a key the game does not know.
std::string_view keyNameOf(int scancode);
// The name of a controller button ("PadA", "PadStart", "PadUp", ...); empty for the guide button,
// which the system keeps for itself.
std::string_view padButtonName(PadButton b);
// Whether `name` is a key or controller button of the table.
bool isKeyName(std::string_view name);
bool isPadButtonName(std::string_view name);
// What a player reads for a key or button: "Up arrow", "Enter", "Pad A"; the name itself if unknown.
std::string keyLabel(std::string_view name);

}  // namespace furrow
