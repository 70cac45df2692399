/*
 * Translates scancodes and pad buttons into the names the engine uses for them, from two constant
 * tables. Keyboard lookups scan a list of scancode and name pairs, while controller lookups index
 * an array by the enum's value. The name checks go the other way and accept a name found in either
 * table. Unknown input gives an empty name or false, not an error.
 */
#include "engine/keys.h"

#include <algorithm>
#include <iterator>

namespace furrow {

namespace {

// Both Enter keys are "Return"; a phone's back button (SDL's number for it) is "Escape".
// clang-format off
const std::vector<KeyboardKey> kKeyboard = {
    {4, "A"}, {5, "B"}, {6, "C"}, {7, "D"}, {8, "E"}, {9, "F"}, {10, "G"},
    {11, "H"}, {12, "I"}, {13, "J"}, {14, "K"}, {15, "L"}, {16, "M"},
    {17, "N"}, {18, "O"}, {19, "P"}, {20, "Q"}, {21, "R"}, {22, "S"},
    {23, "T"}, {24, "U"}, {25, "V"}, {26, "W"}, {27, "X"}, {28, "Y"},
    {29, "Z"}, {30, "1"}, {31, "2"}, {32, "3"}, {33, "4"}, {34, "5"},
    {35, "6"}, {36, "7"}, {37, "8"}, {38, "9"}, {39, "0"}, {58, "F1"},
    {59, "F2"}, {60, "F3"}, {61, "F4"}, {62, "F5"}, {63, "F6"}, {64, "F7"},
    {65, "F8"}, {66, "F9"}, {67, "F10"}, {68, "F11"}, {69, "F12"},
    {40, "Return"}, {88, "Return"}, {41, "Escape"},
    {270, "Escape"},  // a phone's back button
    {42, "Backspace"}, {43, "Tab"}, {44, "Space"}, {45, "Minus"},
    {46, "Equals"}, {47, "LeftBracket"}, {48, "RightBracket"}, {49, "Backslash"},
    {51, "Semicolon"}, {52, "Quote"}, {53, "Backquote"}, {54, "Comma"},
    {55, "Period"}, {56, "Slash"}, {57, "CapsLock"}, {73, "Insert"},
    {74, "Home"}, {75, "PageUp"}, {76, "Delete"}, {77, "End"},
    {78, "PageDown"}, {79, "RightArrow"}, {80, "LeftArrow"},
    {81, "DownArrow"}, {82, "UpArrow"}, {84, "KeypadDivide"},
    {85, "KeypadMultiply"}, {86, "KeypadMinus"}, {87, "KeypadPlus"},
    {89, "Keypad1"}, {90, "Keypad2"}, {91, "Keypad3"},
    {92, "Keypad4"}, {93, "Keypad5"}, {94, "Keypad6"},
    {95, "Keypad7"}, {96, "Keypad8"}, {97, "Keypad9"},
    {98, "Keypad0"}, {99, "KeypadPeriod"}, {224, "LeftControl"},
    {225, "LeftShift"}, {226, "LeftAlt"}, {228, "RightControl"},
    {229, "RightShift"}, {230, "RightAlt"},
};
// clang-format on

// In PadButton's order; the guide button has no name.
constexpr const char* kPad[] = {
    "PadA",
    "PadB",
    "PadX",
    "PadY",
    "PadBack",
    "",
    "PadStart",
    "PadLeftStick",
    "PadRightStick",
    "PadLeftShoulder",
    "PadRightShoulder",
    "PadUp",
    "PadDown",
    "PadLeft",
    "PadRight",
};
// Stops the build when PadButton gains or loses a button without a matching row here. It compares
// counts only, so rows in the wrong order would still compile.
static_assert(std::size(kPad) == static_cast<size_t>(PadButton::Count));

}  // namespace

const std::vector<KeyboardKey>& keyboardKeys() { return kKeyboard; }

std::string_view keyNameOf(int scancode) {
  // Scancodes are unique in the table but names are not: 40 and 88 both give "Return", so a name
  // cannot be turned back into one scancode.
  for (const KeyboardKey& k : kKeyboard)
    if (k.scancode == scancode) return k.name;
  return {};
}

std::string_view padButtonName(PadButton b) {
  // As an unsigned number a negative value becomes huge, so one upper bound covers both ends;
  // Count itself (15) gives "".
  auto i = static_cast<size_t>(b);
  return i < std::size(kPad) ? kPad[i] : "";
}

bool isPadButtonName(std::string_view name) {
  // The empty name is refused first because the guide button's row is "" and would match it.
  return !name.empty() && std::any_of(std::begin(kPad), std::end(kPad), [&](const char* p) { return name == p; });
}

bool isKeyName(std::string_view name) {
  return isPadButtonName(name) || (!name.empty() && std::any_of(kKeyboard.begin(), kKeyboard.end(),
                                                                [&](const KeyboardKey& k) { return name == k.name; }));
}

}  // namespace furrow
