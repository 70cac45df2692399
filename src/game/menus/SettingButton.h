// A row of the settings panel: a button whose label says the choice of one setting in use; each
// press goes on to the next choice, round again after the last. The engine's settings hold the
// choice, and the windowed game keeps it in the settings file. `setting` names the row:
//   "quality"   graphics low (blob shadows, no particles: the cheapest frames), medium (a small
//               shadow map from the sun, particles) or high (a large one, smoothed edges)
//   "language"  each language of the text table, by its own name; the game is shown in it at once
//   "textSize"  100, 125 or 150 % of the designed size; every text grows as far as its box holds it
//   "waypoint"  the arrow to where the level asks the player to go next, on or off
// A row of another setting is one more entry of the table in SettingButton.cpp.
#pragma once

#include <string>

#include "engine/component.h"
#include "engine/registry.h"

namespace furrow {
class Text;
}

namespace furrow::game {

class SettingButton : public Component {
 public:
  std::string setting;  // the row: "quality", "language", "textSize" or "waypoint"
  Weak<Text> label;     // says the choice in use: "Graphics: high", "Language: Polski", "Text size: 125 %"

  static void describe(Type<SettingButton>& t);
  void start() override;
  void Next();

 private:
  void show();
};

}  // namespace furrow::game
