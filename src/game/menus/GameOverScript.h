// The results screen. When the scene starts it requests an ad (interstitial and video in turn over
// the run's visits), shows the passed or failed panel with the earnings, reveals the stars the level
// earned one by one, and unlocks the next level when the newest unlocked level was just passed. Its
// buttons replay the level, go to the main menu or go on to the next level. A pass shows the level's
// time against its target time and its best, each star arriving with sparks; a failure says why;
// passing the last level shows the closing panel with the campaign's totals, which leads back to
// the main menu. The earnings added to the total go into the garage's wallet as well.
#pragma once

#include <vector>

#include "engine/component.h"
#include "engine/math.h"
#include "engine/registry.h"
#include "engine/routine.h"
#include "engine/ui.h"

namespace furrow {
class Image;
class Text;
}  // namespace furrow

namespace furrow::game {

class AudioScript;
class StarBurst;

class GameOverScript : public Component {
 public:
  Weak<Image> BlacBg;
  Weak<GameObject> Timesup;  // the failed panel
  Weak<GameObject> LevelFail;
  Weak<GameObject> nextBtn;
  Weak<GameObject> LevelSuccess;  // the passed panel
  Weak<GameObject> starone;
  Weak<GameObject> startwo;
  Weak<GameObject> starthree;
  Weak<GameObject> loading;
  std::vector<Weak<GameObject>> players;
  Weak<Text> Earning;
  Weak<Text> TimeText;      // "Time 01:12   target 01:30" after a pass (in the player's language)
  Weak<Text> FailReason;    // why the level was lost
  Weak<GameObject> Finale;  // the closing panel after the last level
  Weak<Text> BestText;      // after a pass: "New best!" when it beat the level's best, else the best time
  Weak<Text> CampaignText;  // on the closing panel: the campaign's stars and earnings
  Weak<StarBurst> Burst;    // sparks thrown out by each star as it arrives

  static void describe(Type<GameOverScript>& t);

  void start() override;

  void Restart();
  void HomeButton();
  void Next();

 private:
  Routine OneStar();
  Routine TwoStar();
  Routine threeStar();
  // Waits `delay`, sounds the horn, shows `star` and grows it to `scale` over half a second.
  Routine revealStar(double delay, GameObject* star, Vec3 scale);
  void requestAd();
  void showEarnings();
  void showBest();

  Weak<AudioScript> mAudioScript;
  int amount = 0;
};

}  // namespace furrow::game
