// A row of the keys panel: it says one action's keys and controller buttons, and a press listens
// for the next key or button pressed, which becomes the action's: a keyboard key in place of its
// keyboard keys, a controller button in place of its buttons. One key does one thing, so another
// action that had it lets it go. Escape keeps what the action had. The player's keys go into the
// settings in use (the windowed game keeps them in settings.json).
#pragma once

#include <cstdint>
#include <string>

#include "engine/component.h"
#include "engine/registry.h"

namespace furrow {
class Text;
}

namespace furrow::content {

class KeyBindingButton : public Component {
 public:
  std::string action;  // an action of the game's table that a player may bind: "Horn", "Drive", ...
  Weak<Text> label;    // "Horn: H · Pad Y", or while listening "Horn: press a key or a button"

  static void describe(Type<KeyBindingButton>& t);
  void start() override;
  void update() override;
  void onDisable() override;
  void Listen();
  bool listening() const { return ticket_ != 0; }

 private:
  void take(const std::string& key);
  void show();
  int ticket_ = 0;  // the input's listen number while this row listens
  std::string shownKeys_;
  uint64_t shownLanguage_ = 0;
};

// The keys panel's way back to the game's own keys: every action's, at once.
class ResetKeys : public Component {
 public:
  static void describe(Type<ResetKeys>& t);
  void Reset();
};

}  // namespace furrow::content
