// The pause panel's list of keys, written from the keys in use: the player's own where they chose
// them. It shows again when the keys or the language change. On a device with a touch screen and
// nothing else it shows `touch` (a key of the text table) instead: the screen's controls.
#pragma once

#include <cstdint>
#include <string>

#include "engine/component.h"
#include "engine/registry.h"

namespace furrow::content {

class KeyHelp : public Component {
 public:
  std::string touch;
  static void describe(Type<KeyHelp>& t);
  void start() override { show(); }
  void update() override;

 private:
  std::string compose(bool controller) const;
  void show();
  std::string shown_;
  uint64_t shownLanguage_ = 0;
  bool shownTouch_ = false;
};

}  // namespace furrow::content
