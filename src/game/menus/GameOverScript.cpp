/*
 * Settles a finished level from what the level scene left in the prefs and the hand-off. start()
 * does nearly all the work in one pass: it reads the result keys, opens the matching panel, books
 * the earnings, starts the star routines and then moves the unlock on. The stars arrive later,
 * each from its own routine with its own delay. The buttons only set up and load the next scene,
 * with the chosen level carried over in the shared LevelChoice.
 */
#include "game/menus/GameOverScript.h"

#include <climits>
#include <string>

#include "engine/host.h"
#include "engine/prefs.h"
#include "engine/tween.h"
#include "game/ads/AdManager.h"
#include "game/audio/AudioScript.h"
#include "game/menus/MenuServices.h"
#include "game/menus/MenuState.h"
#include "game/menus/StarBurst.h"
#include "game/state/GameTime.h"
#include "game/state/LevelBests.h"
#include "game/state/LevelChoice.h"
#include "game/state/LevelHandOff.h"
#include "game/state/Progress.h"
#include "game/state/Wallet.h"

namespace furrow::game {

namespace {
constexpr float kStarGrowSeconds = 0.5f;
constexpr int kLastLevel = 10;

// Rounds to the nearest second and pads both parts to two digits: 59.6 gives 60 and so "01:00",
// 72.4 gives "01:12". Negative times show as "00:00".
std::string clock(float seconds) {
  int s = std::max(0, static_cast<int>(seconds + 0.5f));
  std::string mm = std::to_string(s / 60), ss = std::to_string(s % 60);
  return (mm.size() < 2 ? "0" : "") + mm + ":" + (ss.size() < 2 ? "0" : "") + ss;
}
}  // namespace

void GameOverScript::describe(Type<GameOverScript>& t) {
  t.field("BlacBg", &GameOverScript::BlacBg)
      .field("Timesup", &GameOverScript::Timesup)
      .field("LevelFail", &GameOverScript::LevelFail)
      .field("nextBtn", &GameOverScript::nextBtn)
      .field("LevelSuccess", &GameOverScript::LevelSuccess)
      .field("starone", &GameOverScript::starone)
      .field("startwo", &GameOverScript::startwo)
      .field("starthree", &GameOverScript::starthree)
      .field("loading", &GameOverScript::loading)
      .field("players", &GameOverScript::players)
      .field("Earning", &GameOverScript::Earning)
      .field("TimeText", &GameOverScript::TimeText)
      .field("FailReason", &GameOverScript::FailReason)
      .field("Finale", &GameOverScript::Finale)
      .field("BestText", &GameOverScript::BestText)
      .field("CampaignText", &GameOverScript::CampaignText)
      .field("Burst", &GameOverScript::Burst)
      .method("Restart", &GameOverScript::Restart)
      .method("HomeButton", &GameOverScript::HomeButton)
      .method("Next", &GameOverScript::Next);
}

void GameOverScript::start() {
  Prefs& prefs = engine().prefs();
  if (LevelChoice::of(*this).LevelCounter >= kLastLevel) {
    // There is no level after the last for the button to lead to.
    setActive(nextBtn.get(), false);
    prefs.setInt(keys::UnlockedLevels, kLastLevel);
  }
  requestAd();
  // The star routines wait in game time, so with time stopped no star would appear.
  ensureTimeRuns(engine());
  mAudioScript = findAudioService(*this);
  if (mAudioScript) mAudioScript->playMusic(-1);

  if (prefs.getInt(keys::LevelSuccess) == 1) {
    setActive(LevelSuccess.get(), true);
    // The closing panel takes the place of the passed panel, but only if it is set; without it the
    // last level shows the ordinary one.
    if (LevelChoice::of(*this).LevelCounter >= kLastLevel && Finale) {
      setActive(LevelSuccess.get(), false);
      setActive(Finale.get(), true);
    }
    const handoff::LevelTimes& t = handoff::lastTimes(*this);
    // A negative time means there is none to show, and the text is left alone. A target of zero or
    // less shows the time without a target.
    if (TimeText && t.seconds >= 0) {
      if (t.target > 0)
        TimeText->show("results.timeAndTarget", {clock(t.seconds), clock(t.target)});
      else
        TimeText->show("results.time", {clock(t.seconds)});
    }
    showEarnings();
    showBest();
    if (CampaignText) {
      const Campaign c = campaign(prefs);
      CampaignText->show("results.campaign", {std::to_string(c.stars), std::to_string(c.earnings)});
    }
    // Independent tests: with more than one star key set, the lower stars are revealed again.
    if (prefs.getInt(keys::ThreeStars) == 1) {
      startRoutine(OneStar());
      startRoutine(TwoStar());
      startRoutine(threeStar());
    }
    if (prefs.getInt(keys::TwoStars) == 1) {
      startRoutine(OneStar());
      startRoutine(TwoStar());
    }
    if (prefs.getInt(keys::OneStars) == 1) startRoutine(OneStar());
    if (mAudioScript) play(mAudioScript->CompleteClickSource);
    // Only passing the newest unlocked level unlocks one more; after level 10 this stores 11,
    // which level selection brings back to 10.
    int unlocked = prefs.getInt(keys::UnlockedLevels);
    // With level 4 the newest unlocked, passing 4 stores 5, while replaying 2 changes nothing.
    if (unlocked == LevelChoice::of(*this).LevelCounter) prefs.setInt(keys::UnlockedLevels, unlocked + 1);
  }
  // Read separately from the success key: 2 opens the failed panel and books the earnings, 3 only
  // plays the failure sound, and other values do nothing.
  int timesUp = prefs.getInt(keys::TimesUp);
  if (timesUp == 2) {
    if (mAudioScript) play(mAudioScript->FailedClickSource);
    setActive(Timesup.get(), true);
    if (FailReason)
      FailReason->show(handoff::failureReason(*this).empty() ? "fail.notFinished" : handoff::failureReason(*this));
    showEarnings();
  }
  if (timesUp == 3 && mAudioScript) play(mAudioScript->FailedClickSource);
}

void GameOverScript::requestAd() {
  int& count = MenuState::of(*this).count;
  // Counted before the service is looked up, so a visit without ads still moves the turn on. Odd
  // counts ask for an interstitial and even ones for a video.
  ++count;
  AdManager* ads = adService(*this);
  if (!ads) return;
  ads->InitialAds();
  if (count % 2 == 0)
    ads->ShowVideoAd();
  else
    ads->ShowInterstitial();
}

// Each call adds the level's earnings to the wallet and the total again, so it must run once per
// result, not as a plain refresh.
void GameOverScript::showEarnings() {
  Prefs& prefs = engine().prefs();
  // The wallet first: a progress from before it counts the total so far as its balance.
  wallet::earn(prefs, prefs.getInt(keys::Earning));
  // Widened so that a hand-edited store cannot overflow the total; it saturates instead.
  long long sum = static_cast<long long>(prefs.getInt(keys::Earning)) + prefs.getInt(keys::ToatlEarning);
  // For example, 2147483600 + 100 is past INT_MAX, so 2147483647 is stored.
  amount = static_cast<int>(sum > INT_MAX ? INT_MAX : sum < INT_MIN ? INT_MIN : sum);
  if (Earning) Earning->text = std::to_string(amount);
  prefs.setInt(keys::ToatlEarning, amount);
}

void GameOverScript::showBest() {
  if (!BestText) return;
  const handoff::LevelTimes& t = handoff::lastTimes(*this);
  const LevelBest best = bestOf(engine().prefs(), LevelChoice::of(*this).LevelCounter);
  // A new best wins over showing the stored one. Otherwise a stored time above zero is shown,
  // converted from milliseconds (72400 becomes "01:12"), and with neither the line is emptied.
  if (t.seconds >= 0 && t.best.beaten())
    BestText->show("results.newBest");
  else if (best.timeMs > 0)
    BestText->show("results.best", {clock(static_cast<float>(best.timeMs) / 1000.0f)});
  else
    BestText->showPlain("");
}

// The parameters are taken by value, so they stay usable after the wait. The horn sounds even when
// the star is not set.
Routine GameOverScript::revealStar(double delay, GameObject* star, Vec3 scale) {
  co_await seconds(delay);
  if (mAudioScript) play(mAudioScript->HornClickSource);
  if (!star) co_return;
  star->setActive(true);
  engine().tweens().scaleTo(*star, scale, kStarGrowSeconds);
  if (StarBurst* burst = Burst.get()) burst->burst(*star);
}

// Started together, the three arrive at 1, 2 and 3 seconds. Growing takes half a second, so each
// is done before the next begins.
Routine GameOverScript::OneStar() { return revealStar(1, starone.get(), {0.4f, 0.4f, 1}); }
Routine GameOverScript::TwoStar() { return revealStar(2, startwo.get(), {0.6f, 0.6f, 1}); }
Routine GameOverScript::threeStar() { return revealStar(3, starthree.get(), {0.4f, 0.4f, 1}); }

void GameOverScript::Restart() {
  click(mAudioScript.get());
  engine().loadScene(scenes::Gameplay);
  setActive(loading.get(), true);
}

void GameOverScript::HomeButton() {
  click(mAudioScript.get());
  engine().loadScene(scenes::MainMenu);
}

void GameOverScript::Next() {
  click(mAudioScript.get());
  // Raised before the load is requested, so that the gameplay scene finds the new level; Restart()
  // leaves the counter alone and replays the same one.
  ++LevelChoice::of(*this).LevelCounter;
  engine().loadSceneAsync(scenes::Gameplay);
  setActive(loading.get(), true);
}

}  // namespace furrow::game
