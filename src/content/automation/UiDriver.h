// Presses and releases UI buttons the way a player's finger does: pointer events at the button's
// centre, through the UI's own dispatch in the next frame. Scripts and the autopilot both use it.
#pragma once

#include <map>
#include <string>

#include "engine/engine.h"
#include "engine/ui.h"

namespace furrow::content {

class UiDriver {
 public:
  explicit UiDriver(Engine& engine) : engine_(engine) {}

  // A button by object name or path, or by a click binding "@Type.Method" / "@Type.Method(arg)".
  // `exists` tells whether anything of that name is in the scene at all.
  Button* find(const std::string& target, bool& exists) const;
  // True when a press at the button's centre would reach it (active, interactable, not covered).
  bool reachable(Button* button) const;

  // Each returns false when the button cannot be reached; nothing is sent then.
  bool click(Button* button);
  bool press(const std::string& key, Button* button);
  bool release(const std::string& key);
  // Moves a held pointer to `to` (screen pixels), as a finger drags; false if nothing is held.
  bool drag(const std::string& key, Vec2 to);
  bool holding(const std::string& key) const { return held_.count(key) > 0; }
  void releaseAll();

 private:
  Vec2 centre(Button* button) const;
  Engine& engine_;
  std::map<std::string, std::pair<int, Vec2>> held_;  // key → pointer id and position
  int nextPointer_ = 100;
};

}  // namespace furrow::content
