// The autopilot plays as a person would: it reads where things are and acts only through the
// player's input paths (UI clicks and holds, the virtual joystick and buttons, the vehicle input).
// It never moves objects, calls game methods or writes game state.
#pragma once

#include <functional>
#include <string>

#include "content/automation/UiDriver.h"
#include "engine/engine.h"
#include "engine/input.h"

namespace furrow::content {

struct LevelResult {
  int level = 0;
  bool passed = false;
  double seconds = 0;  // game seconds from the level's start to the results screen
  int stars = 0;
  int earnings = 0;
};

class Autopilot {
 public:
  explicit Autopilot(Engine& engine);

  // A whole run: from the main menu through level selection and the results screen's Next, all
  // ten levels in order. A failed level is played again, up to `retries` more times.
  // With `homeAtEnd` the run presses Home on the last results screen and ends back on the main
  // menu, and level selection starts it at level 1 (so that runs can follow one another).
  void playFullRun(int retries = 2, bool homeAtEnd = false);
  // Plays the level that is running (or about to run) until its results screen, or for `seconds`
  // when that is not negative. Started anywhere but in a level it ends at once; a level that has not
  // ended after the patience of a full run (15 minutes) is given up, with a warning.
  void playCurrent(double seconds);
  bool busy() const { return mode_ != Mode::Idle; }
  bool finished() const { return finished_; }
  // Why a full run ended early, or empty when it played to its end: a level failed for good (every
  // try used), or a screen on which nothing the autopilot did moved the run on (a locked level, a
  // button that does not answer). Such a run is finished too, so that it always ends.
  const std::string& failure() const { return failure_; }

  // Called before every frame.
  void beforeFrame();
  // Told of every level that ends.
  std::function<void(const LevelResult&)> onResult;

 private:
  enum class Mode { Idle, Level, FullRun };
  void menus();
  void gameplay();
  void results();
  void drive(GameObject& vehicle, Vec3 target, float maxSpeed);
  // With the steering wheel chosen: the wanted input through the HUD, as a touch player gives it
  // (the wheel dragged round, the pedals held). False when the wheel is not on screen.
  bool driveByHud(VehicleInput want);
  void hold(const std::string& key, const char* button, bool on);
  void walk(GameObject& body, Vec3 target);
  void stopMoving();
  bool clickOnce(const std::string& target);
  GameObject* workField() const;
  void giveUp(std::string why);
  Vec3 laneTarget(GameObject& field, Vec3 vehiclePos);

  Engine& engine_;
  UiDriver ui_;
  Mode mode_ = Mode::Idle;
  bool finished_ = false;
  bool lastResults_ = false;  // the results screen now showing ends the run
  bool homeAtEnd_ = false;
  int retries_ = 0, triesLeft_ = 0;
  double until_ = -1;
  double giveUpAt_ = 0;       // unscaled time at which a level played with no time of its own ends
  bool playedLevel_ = false;  // this single-level stretch has played in a level (so its results are its own)
  double levelStart_ = 0;
  uint64_t lastScene_ = 0;  // serial of the scene seen last frame
  long sceneFrames_ = 0;
  double sceneSince_ = 0;  // unscaled time the scene began; a full ad stops only the scaled clock
  std::string failure_;
  bool clickedThisScene_ = false;
  Weak<GameObject> sprinted_;   // the body last made to run
  float fingerAngle_ = 0;       // where the finger on the wheel is, clockwise from up, degrees
  Weak<GameObject> laneField_;  // the field being worked, and the lane end steered for
  int laneStep_ = -1;
};

}  // namespace furrow::content
