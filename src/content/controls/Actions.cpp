#include "content/controls/Actions.h"

#include "engine/engine.h"
#include "engine/ui.h"

namespace furrow::content {

namespace {

ActionBinding drive(const char* action, std::vector<std::string> keys, float throttle, float steer) {
  ActionBinding b{action, std::move(keys), {}, true};
  b.feed.throttle = b.feed.vertical = throttle;  // the farmer walks with the keys that drive
  b.feed.steer = b.feed.horizontal = steer;
  return b;
}

ActionBinding holds(const char* action, std::vector<std::string> keys, const char* button) {
  ActionBinding b{action, std::move(keys), {}, true};
  b.feed.button = button;
  return b;
}

ActionBinding fixed(const char* action, std::vector<std::string> keys) {
  return ActionBinding{action, std::move(keys), {}, false};
}

std::vector<ActionBinding> makeTable() {
  ActionBinding brake{"Brake", {"Space", "PadB"}, {}, true};
  brake.feed.brake = 1;
  return {
      drive("Drive", {"UpArrow", "W", "PadUp"}, 1, 0),
      drive("Reverse", {"DownArrow", "S", "PadDown"}, -1, 0),
      drive("Left", {"LeftArrow", "A", "PadLeft"}, 0, -1),
      drive("Right", {"RightArrow", "D", "PadRight"}, 0, 1),
      brake,
      holds("Run", {"Space", "PadA"}, "Jump"),  // on foot: held while turning, the farmer runs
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

const std::vector<ActionBinding>& actionTable() {
  static const std::vector<ActionBinding> table = makeTable();
  return table;
}

void useActionTable(Engine& engine) { engine.input().setBindings(actionTable()); }

}  // namespace furrow::content
