// The controller of the gameplay scene, on "Main Camera" beside the audio service. It turns the
// level number into a playable level (the level's vehicles, objective, start pose and objective
// text) and runs the HUD: the level timer, the camera-mode button and the buttons of the HUD, the
// pause panel and the settings panel.
#pragma once

#include <string>
#include <vector>

#include "engine/component.h"
#include "engine/registry.h"
#include "engine/ui.h"

namespace furrow {
class Button;
class Image;
class Text;
}  // namespace furrow

namespace furrow::game {

class AudioScript;

class MainScript : public Component {
 public:
  std::vector<Weak<GameObject>> Positions;   // start pose of level L at L - 1
  std::vector<Weak<GameObject>> Objectives;  // objective object of level L at L - 1
  std::vector<Weak<GameObject>> Vehicles;    // the vehicles of all levels, 19 entries
  std::vector<std::string> skyboxes;
  std::vector<std::string> bulltextures;
  Weak<GameObject> PauseScreen;
  Weak<GameObject> Objective;
  Weak<GameObject> settingsScreen;
  Weak<GameObject> camerabutton;
  Weak<GameObject> Gameplaybuttons;
  Weak<Text> TimeText;
  Weak<Text> ObjText;
  Weak<Text> CounterText;
  Weak<GameObject> Player;
  Weak<GameObject> player;
  int levelcount = 0;
  Weak<Image> BlackBg;
  Weak<Text> collision;
  float TotalTime = 0;
  Weak<GameObject> star1;
  Weak<GameObject> star2;
  Weak<GameObject> star3;
  Weak<GameObject> cutter;
  Weak<Button> Sound;
  std::string soundoff;
  std::string soundon;
  Weak<GameObject> watchaddialogue;
  Weak<Button> watchadd;

  static void describe(Type<MainScript>& t);

  void awake() override;
  void start() override;
  void update() override;
  // Play that goes to the background stops behind the pause panel, as if paused.
  void onAppPause(bool paused) override;

  // Buttons.
  void PauseButton();
  void SettingsButton();
  void resume();
  void SoundOn();
  void Steering();
  void Buttons();
  void horn();
  void CameraChange();
  void HomeButton();
  void Restart();
  void nextlevel();
  void OkButton();

  // Level time as text: two digits, "MMMin, SSSec" (or "MMMinutes" on the minute) and "MM:SS".
  // There is no hours field, so an hour and more shows as 60 minutes and up.
  static std::string ToDualDigit(int value);
  static std::string ToHourseMinutesSeconds(float seconds);
  static std::string ToMinutesSeconds(float seconds);

  bool isComplete() const { return IsComplete; }
  AudioScript* audioScript() const;

 private:
  void InitializeLevel();
  void click();
  void setImageEnabled(const char* objectName, bool on);

  [[maybe_unused]] float levelScore = 0;  // kept with the controller's fields; nothing reads it
  Weak<AudioScript> mAudioScript;
  bool IsComplete = false;
  // The driving buttons were already hidden (the on-foot part of a level) when the game paused on
  // going to the background: resuming leaves them hidden.
  bool buttonsHiddenAtPause_ = false;
};

}  // namespace furrow::game
