/*
 * One table ties action names to their keys and to the input values they feed while held, and
 * useActionTable hands it to the engine's input. The text functions turn the same action and key
 * names into words for the player, asking the text table first and falling back to what is printed
 * on the key. Action and key names are therefore lookup keys as well: renaming one here also
 * changes which text is found.
 */
#include "content/controls/Actions.h"

#include "engine/engine.h"
#include "engine/keys.h"
#include "engine/texts.h"
#include "engine/ui.h"

namespace furrow::content {

namespace {

// One row serves both the vehicle and the farmer on foot: "Reverse" feeds -1 to throttle and to
// vertical, and 0 to steer and horizontal.
ActionBinding drive(const char* action, std::vector<std::string> keys, float throttle, float steer) {
  ActionBinding b{action, std::move(keys), {}, true};
  b.feed.throttle = b.feed.vertical = throttle;  // the farmer walks with the keys that drive
  b.feed.steer = b.feed.horizontal = steer;
  return b;
}

// For an action that works a named virtual button instead of an axis.
ActionBinding holds(const char* action, std::vector<std::string> keys, const char* button) {
  ActionBinding b{action, std::move(keys), {}, true};
  b.feed.button = button;
  return b;
}

// The false at the end marks a row whose keys stay as they are; the other helpers and the plain
// rows pass true.
ActionBinding fixed(const char* action, std::vector<std::string> keys) {
  return ActionBinding{action, std::move(keys), {}, false};
}

// A key may stand in several rows: Space is in Brake, Run and the menus' press, PadX in Punch and
// Work. Code that goes from a key to an action must expect more than one answer. Rows with an
// empty feed carry a name and keys but no input values.
std::vector<ActionBinding> makeTable() {
  ActionBinding brake{"Brake", {"Space", "PadB"}, {}, true};
  brake.feed.brake = 1;
  return {
      drive("Drive", {"UpArrow", "W", "PadUp"}, 1, 0),
      drive("Reverse", {"DownArrow", "S", "PadDown"}, -1, 0),
      drive("Left", {"LeftArrow", "A", "PadLeft"}, 0, -1),
      drive("Right", {"RightArrow", "D", "PadRight"}, 0, 1),
      brake,
      // On foot, held while turning: the farmer runs (it works the HUD's Run button).
      {"Run", {"Space", "PadA"}, {}, true},
      holds("Punch", {"F", "PadX"}, "Punch"),
      {"Horn", {"H", "PadY"}, {}, true},
      {"Camera", {"V", "PadRightShoulder"}, {}, true},
      {"Pause", {"P", "PadStart"}, {}, true},
      {"Settings", {"O", "PadBack"}, {}, true},
      {"Work", {"E", "PadX"}, {}, true},             // the field's dig or shower button
      {"Tool", {"Q", "PadLeftShoulder"}, {}, true},  // held: the saw, "Pull!"
      {"Capture", {"C"}, {}, true},
      // Leaving the level for level selection is Escape's alone: the controller's B brakes.
      fixed("Back", {"Escape"}),
      // The menus' keys stay as they are, so that a player can always find the way back.
      fixed(menu::kUp, {"UpArrow", "PadUp"}),
      fixed(menu::kDown, {"DownArrow", "PadDown"}),
      fixed(menu::kLeft, {"LeftArrow", "PadLeft"}),
      fixed(menu::kRight, {"RightArrow", "PadRight"}),
      fixed(menu::kNext, {"Tab"}),
      fixed(menu::kPrevious, {"Shift+Tab"}),
      fixed(menu::kPress, {"Return", "Space", "PadA"}),
      fixed("MenuBack", {"Escape", "PadB"}),
  };
}

}  // namespace

// Built on the first call and kept until the program ends, so the returned reference stays valid.
const std::vector<ActionBinding>& actionTable() {
  static const std::vector<ActionBinding> table = makeTable();
  return table;
}

void useActionTable(Engine& engine) { engine.input().setBindings(actionTable()); }

std::string actionText(const TextTable& texts, std::string_view action) {
  return texts.text("action." + std::string(action));
}

// The steps go from the most specific to the most general, and the first match wins; `bare`
// matters only for the controller buttons in kPadPrints.
std::string keyText(const TextTable& texts, std::string_view key, bool bare) {
  // Keys that show what they print, without words.
  static const std::pair<const char*, const char*> kSigns[] = {
      {"Minus", "-"},       {"Equals", "="},         {"LeftBracket", "["}, {"RightBracket", "]"},
      {"Backslash", "\\"},  {"Semicolon", ";"},      {"Quote", "'"},       {"Backquote", "`"},
      {"Comma", ","},       {"Period", "."},         {"Slash", "/"},       {"KeypadDivide", "/"},
      {"KeypadMinus", "-"}, {"KeypadMultiply", "*"}, {"KeypadPlus", "+"},  {"KeypadPeriod", "."}};
  // Controller buttons by what is printed on them.
  static const std::pair<const char*, const char*> kPadPrints[] = {{"PadA", "A"},
                                                                   {"PadB", "B"},
                                                                   {"PadX", "X"},
                                                                   {"PadY", "Y"},
                                                                   {"PadStart", "Start"},
                                                                   {"PadBack", "Back"},
                                                                   {"PadLeftStick", "L3"},
                                                                   {"PadRightStick", "R3"},
                                                                   {"PadLeftShoulder", "LB"},
                                                                   {"PadRightShoulder", "RB"}};
  // A text of the key's own, such as "key.Space", comes before everything below, so a language can
  // replace even a sign or a controller print.
  const std::string own = "key." + std::string(key);
  if (texts.contains(own)) return texts.text(own);
  for (auto& [name, sign] : kSigns)
    if (key == name) return sign;
  for (auto& [name, print] : kPadPrints)
    if (key == name) return texts.text(bare ? "key.plain" : "key.pad", {print});
  // Exactly one character after "Keypad": "Keypad7" has 7 characters and passes on "7". A longer
  // name such as "KeypadEnter" is left to the last line, whole.
  if (key.size() == 7 && key.rfind("Keypad", 0) == 0) return texts.text("key.keypad", {std::string(key.substr(6))});
  return texts.text("key.plain", {std::string(key)});  // letters, digits, F1 to F12, as printed
}

// Keyboard keys come first and controller buttons second, whatever their order in `keys`; within
// each group the given order stays. Brake's {"Space", "PadB"} gives the text for Space, the dot,
// then the text for PadB.
std::string keysText(const TextTable& texts, const std::vector<std::string>& keys) {
  std::string board, pad;
  for (const std::string& k : keys) {
    // A reference, so that the line below appends to the chosen group itself and puts a comma only
    // between keys of that group.
    std::string& to = isPadButtonName(k) ? pad : board;
    to += (to.empty() ? "" : ", ") + keyText(texts, k);
  }
  // Reached with an empty list, where the player still gets a text instead of a blank.
  if (board.empty() && pad.empty()) return texts.text("keys.none");
  // The dot separates the groups only when both have something to show.
  return board.empty() ? pad : pad.empty() ? board : board + "  \u00b7  " + pad;
}

}  // namespace furrow::content
