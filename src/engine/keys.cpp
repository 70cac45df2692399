#include "engine/keys.h"

#include <algorithm>
#include <iterator>

namespace furrow {

namespace {

// Both Enter keys are "Return"; a phone's back button (SDL's number for it) is "Escape".
// clang-format off
const std::vector<KeyboardKey> kKeyboard = {
    {4, "A", "A"}, {5, "B", "B"}, {6, "C", "C"}, {7, "D", "D"}, {8, "E", "E"}, {9, "F", "F"}, {10, "G", "G"},
    {11, "H", "H"}, {12, "I", "I"}, {13, "J", "J"}, {14, "K", "K"}, {15, "L", "L"}, {16, "M", "M"},
    {17, "N", "N"}, {18, "O", "O"}, {19, "P", "P"}, {20, "Q", "Q"}, {21, "R", "R"}, {22, "S", "S"},
    {23, "T", "T"}, {24, "U", "U"}, {25, "V", "V"}, {26, "W", "W"}, {27, "X", "X"}, {28, "Y", "Y"},
    {29, "Z", "Z"}, {30, "1", "1"}, {31, "2", "2"}, {32, "3", "3"}, {33, "4", "4"}, {34, "5", "5"},
    {35, "6", "6"}, {36, "7", "7"}, {37, "8", "8"}, {38, "9", "9"}, {39, "0", "0"}, {58, "F1", "F1"},
    {59, "F2", "F2"}, {60, "F3", "F3"}, {61, "F4", "F4"}, {62, "F5", "F5"}, {63, "F6", "F6"}, {64, "F7", "F7"},
    {65, "F8", "F8"}, {66, "F9", "F9"}, {67, "F10", "F10"}, {68, "F11", "F11"}, {69, "F12", "F12"},
    {40, "Return", "Enter"}, {88, "Return", "Enter"}, {41, "Escape", "Esc"},
    {270, "Escape", "Esc"},  // a phone's back button
    {42, "Backspace", "Backspace"}, {43, "Tab", "Tab"}, {44, "Space", "Space"}, {45, "Minus", "-"},
    {46, "Equals", "="}, {47, "LeftBracket", "["}, {48, "RightBracket", "]"}, {49, "Backslash", "\\"},
    {51, "Semicolon", ";"}, {52, "Quote", "'"}, {53, "Backquote", "`"}, {54, "Comma", ","},
    {55, "Period", "."}, {56, "Slash", "/"}, {57, "CapsLock", "Caps Lock"}, {73, "Insert", "Insert"},
    {74, "Home", "Home"}, {75, "PageUp", "Page Up"}, {76, "Delete", "Delete"}, {77, "End", "End"},
    {78, "PageDown", "Page Down"}, {79, "RightArrow", "Right arrow"}, {80, "LeftArrow", "Left arrow"},
    {81, "DownArrow", "Down arrow"}, {82, "UpArrow", "Up arrow"}, {84, "KeypadDivide", "Keypad /"},
    {85, "KeypadMultiply", "Keypad *"}, {86, "KeypadMinus", "Keypad -"}, {87, "KeypadPlus", "Keypad +"},
    {89, "Keypad1", "Keypad 1"}, {90, "Keypad2", "Keypad 2"}, {91, "Keypad3", "Keypad 3"},
    {92, "Keypad4", "Keypad 4"}, {93, "Keypad5", "Keypad 5"}, {94, "Keypad6", "Keypad 6"},
    {95, "Keypad7", "Keypad 7"}, {96, "Keypad8", "Keypad 8"}, {97, "Keypad9", "Keypad 9"},
    {98, "Keypad0", "Keypad 0"}, {99, "KeypadPeriod", "Keypad ."}, {224, "LeftControl", "Left Ctrl"},
    {225, "LeftShift", "Left Shift"}, {226, "LeftAlt", "Left Alt"}, {228, "RightControl", "Right Ctrl"},
    {229, "RightShift", "Right Shift"}, {230, "RightAlt", "Right Alt"},
};
// clang-format on

struct PadName {
  const char* name;
  const char* label;
};

// In PadButton's order; the guide button has no name.
constexpr PadName kPad[] = {
    {"PadA", "Pad A"},
    {"PadB", "Pad B"},
    {"PadX", "Pad X"},
    {"PadY", "Pad Y"},
    {"PadBack", "Pad Back"},
    {"", ""},
    {"PadStart", "Pad Start"},
    {"PadLeftStick", "Pad L3"},
    {"PadRightStick", "Pad R3"},
    {"PadLeftShoulder", "Pad LB"},
    {"PadRightShoulder", "Pad RB"},
    {"PadUp", "Pad up"},
    {"PadDown", "Pad down"},
    {"PadLeft", "Pad left"},
    {"PadRight", "Pad right"},
};
static_assert(std::size(kPad) == static_cast<size_t>(PadButton::Count));

}  // namespace

const std::vector<KeyboardKey>& keyboardKeys() { return kKeyboard; }

std::string_view keyNameOf(int scancode) {
  for (const KeyboardKey& k : kKeyboard)
    if (k.scancode == scancode) return k.name;
  return {};
}

std::string_view padButtonName(PadButton b) {
  auto i = static_cast<size_t>(b);
  return i < std::size(kPad) ? kPad[i].name : "";
}

bool isPadButtonName(std::string_view name) {
  return !name.empty() &&
         std::any_of(std::begin(kPad), std::end(kPad), [&](const PadName& p) { return name == p.name; });
}

bool isKeyName(std::string_view name) {
  return isPadButtonName(name) || (!name.empty() && std::any_of(kKeyboard.begin(), kKeyboard.end(),
                                                                [&](const KeyboardKey& k) { return name == k.name; }));
}

std::string keyLabel(std::string_view name) {
  if (isPadButtonName(name))
    for (const PadName& p : kPad)
      if (name == p.name) return p.label;
  for (const KeyboardKey& k : kKeyboard)
    if (name == k.name) return k.label;
  return std::string(name);
}

}  // namespace furrow
