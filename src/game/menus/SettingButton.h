// A row of the settings panel: a button whose label says the choice of one setting in use; each
// press goes on to the next choice, round again after the last. The engine's settings hold the
// choice, and the windowed game keeps it in the settings file. `setting` names the row:
//   "quality"   graphics low (blob shadows, no particles: the cheapest frames), medium (a small
//               shadow map from the sun, particles) or high (a large one, smoothed edges)
//   "language"  each language of the text table, by its own name; the game is shown in it at once
//   "textSize"  100, 125 or 150 % of the designed size; every text grows as far as its box holds it
//   "waypoint"  the arrow to where the level asks the player to go next, on or off
//   "steering"  the on-screen steering wheel or the arrow buttons
//   "tilt"      steering by tilting the device, off or on (greyed without an accelerometer)
//   "steerSensitivity", "tiltSensitivity"  50 to 150 % of the turn the player's steering gives
//   "heldButtons"  the saw, "Pull!" and running held down, or switched on and off by a press
//   "fullscreen"   the window or the whole screen (greyed where there is no window to switch)
// A row of another setting is one more entry of the table in SettingButton.cpp: how many choices,
// which is in use, how one is chosen, its label (a key of the text table), and where it works;
// in the scenes it is one more setting_row() of scripts/make-scenes.py's settings panels.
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
  std::string setting;  // the row: "quality", "language", "textSize", "waypoint", "steering", ...
  Weak<Text> label;     // says the choice in use: "Graphics: high", "Language: Polski", "Text size: 125 %"

  static void describe(Type<SettingButton>& t);
  void start() override;
  void update() override;
  void Next();

 private:
  void show();
  int shown_ = -1;
  bool available_ = true;
};

}  // namespace furrow::game
