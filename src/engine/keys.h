// The names of keys and controller buttons: the one table that the platform's keyboard and
// controllers, the key bindings, the settings file and scripts all speak.
#pragma once

#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace furrow {

// A keyboard key: its scancode (a USB HID usage number, which is how SDL and the browser's
// keyboard number them) and the engine's name for it. (What a player reads for a key is the text
// table's "key.<name>", where the name itself is not what the key shows.)
struct KeyboardKey {
  int scancode;
  const char* name;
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
// A player's own keys and buttons for some of the game's actions ({"Horn": {"J", "PadY"}}), in place
// of the game's table.
using PlayerKeys = std::map<std::string, std::vector<std::string>, std::less<>>;

}  // namespace furrow
