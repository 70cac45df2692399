// The level selection. When the scene starts it brings the stored unlock progress into the range of
// the ten levels, shows every unlocked level without its lock and with a working button, and lets
// the newest unlocked level's button animate. Choosing a level sets `LevelCounter`; starting it
// requests an interstitial, shows the loading image and loads the gameplay scene 3 s later.
#pragma once

#include <string>
#include <vector>

#include "engine/component.h"
#include "engine/math.h"
#include "engine/registry.h"
#include "engine/ui.h"

namespace furrow {
class Image;
}

namespace furrow::game {

class AudioScript;

class LevelSelection : public Component {
 public:
  static constexpr Color kLockedTile{0.42f, 0.43f, 0.45f, 1};
  static constexpr Color kNewestTile{0.95f, 0.62f, 0.12f, 1};
  static constexpr float kStartDelay = 3;

  Weak<Image> Fadingbg;
  // The level buttons, level L at L - 1: each has a Button and an Animation, and its first child is
  // the level's lock image (the level is locked while that image is active).
  std::vector<Weak<GameObject>> Levels;
  std::string PreviousSeneName;
  Weak<GameObject> LoadingImg;

  static void describe(Type<LevelSelection>& t);

  void start() override;

  void LevelNumber(int levelnumber);
  void NextScene();
  void Playnextscene();
  void BackButton(const std::string& previousscene);

 private:
  void SetLocks();
  // Entry `index` of `Levels`; null (logged) when the list is too short or the entry unset.
  GameObject* levelButton(size_t index);
  static GameObject* lockOf(GameObject* button) { return button ? button->child(0) : nullptr; }

  Weak<AudioScript> mAudioscript;
};

}  // namespace furrow::game
