// A field to be worked: a trigger volume whose visitors work it. The player's vehicle with an
// implement hitched, or the working body "bODY", works it while the work flag `ExitNow` is raised;
// the field counts the work in physics steps, the HUD progress bar shows it, and a worked field
// passes the level through the faded hand-off. While the vehicle works the field two of its wheels
// leave marks. In levels 9 and 10 the field is simply the destination: the player entering it passes
// the level.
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
  Weak<Image> Progressbar;  // the image of "ProcessingFilling", which shows the progress
  Weak<GameObject> player;  // the vehicle tagged "Player"
  int time = 1;             // the bar's slowness: each working step adds 0.01 / time
  Weak<GameObject> Fadingbg;

  static void describe(Type<Farming>& t);

  void start() override;
  void onTriggerEnter(Collider& other) override;
  void onTriggerStay(Collider& other) override;
  void onTriggerExit(Collider& other) override;

  // The work done: the physics steps in which a visitor worked the field.
  int workedSteps() const { return worked_; }
  // The steps that work the whole field, from the progress the scene's bar starts at. A step adds
  // 0.01 / `time` of the field, summed in single precision as the bar always has been: with `time`
  // 1, 100 steps stay just below the whole and the 101st completes it. No steps are enough when
  // `time` is not positive, or its share is too small to move the sum.
  int stepsToFill();
  // What the bar shows: 0 to 1, and 1 only once the field is worked.
  float progress();

 private:
  void LevelSuccess();

  void progressStep();
  void fullBarCheck();
  float playerSpeed();
  // Marks on (1) or off (0) for the two wheels under the vehicle's first child.
  void setWheelMarks(int skidding);
  void showHints(bool on);

  float share() const;

  SceneLinks links_{*this};
  int worked_ = 0;
  float startProgress_ = 0;  // the bar's fill as the scene sets it
  int filledAt_ = -1;        // stepsToFill() for `time` filledAtTime_; -1: not worked out yet
  int filledAtTime_ = 0;
};

}  // namespace furrow::game
