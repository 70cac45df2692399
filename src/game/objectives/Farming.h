// A field to be worked: a trigger volume whose visitors fill the HUD progress bar. The player's
// vehicle with an implement hitched, or the working body "bODY", fills it while the work flag
// `ExitNow` is raised; a full bar passes the level through the faded hand-off. While the vehicle
// works the field two of its wheels leave marks. In levels 9 and 10 the field is simply the
// destination: the player entering it passes the level.
#pragma once

#include "engine/component.h"
#include "engine/registry.h"
#include "engine/ui.h"
#include "game/objectives/SceneLinks.h"

namespace furrow {
class Image;
}

namespace furrow::game {

class Farming : public Component {
 public:
  // All but `time` are filled when the scene starts.
  Weak<Image> Progressbar;  // the image of "ProcessingFilling"; its fill amount is the progress
  Weak<GameObject> player;  // the vehicle tagged "Player"
  int time = 1;             // the bar's slowness: each working step adds 0.01 / time
  Weak<GameObject> Fadingbg;

  static void describe(Type<Farming>& t);

  void start() override;
  void onTriggerEnter(Collider& other) override;
  void onTriggerStay(Collider& other) override;
  void onTriggerExit(Collider& other) override;

 private:
  void LevelSuccess();

  void progressStep();
  void fullBarCheck();
  float playerSpeed();
  // Marks on (1) or off (0) for the two wheels under the vehicle's first child.
  void setWheelMarks(int skidding);
  void showHints(bool on);

  SceneLinks links_{*this};
};

}  // namespace furrow::game
