// The level selection. When the scene starts it brings the stored unlock progress into the range of
// the ten levels, shows every unlocked level without its lock and with a working button, and lets
// the newest unlocked level's button animate. Choosing a level sets `LevelCounter`; starting it
// requests an interstitial, shows the loading image and loads the gameplay scene 3 s later. Every
// open tile shows its level's best stars under its number, and a line under the tiles the
// campaign's stars and total earnings.
#pragma once

#include <string>
#include <vector>

#include "engine/component.h"
#include "engine/math.h"
#include "engine/registry.h"
#include "engine/ui.h"

namespace furrow {
class Image;
class Text;
}  // namespace furrow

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
  // Level L's row of three stars at L - 1, a child of its tile (so hidden with its number while
  // locked): star k is drawn filled when the level's best has more than k stars, else as an outline.
  std::vector<Weak<GameObject>> TileStars;
  Weak<Text> CampaignText;  // "Stars 17/30   Earnings 15000"

  static constexpr const char* kStarSprite = "star";
  static constexpr const char* kNoStarSprite = "star_empty";

  static void describe(Type<LevelSelection>& t);

  void start() override;

  void LevelNumber(int levelnumber);
  void NextScene();
  void Playnextscene();
  void BackButton(const std::string& previousscene);

 private:
  void SetLocks();
  void showBests();
  // Entry `index` of `Levels`; null (logged) when the list is too short or the entry unset.
  GameObject* levelButton(size_t index);
  static GameObject* lockOf(GameObject* button) { return button ? button->child(0) : nullptr; }

  Weak<AudioScript> mAudioscript;
};

}  // namespace furrow::game
