#include "game/menus/LevelSelection.h"

#include "engine/animation.h"
#include "engine/host.h"
#include "engine/prefs.h"
#include "engine/ui.h"
#include "game/ads/AdManager.h"
#include "game/audio/AudioScript.h"
#include "game/menus/MenuServices.h"
#include "game/state/GameTime.h"
#include "game/state/LevelBests.h"
#include "game/state/LevelChoice.h"
#include "game/state/Lookup.h"
#include "game/state/Progress.h"

namespace furrow::game {

namespace {
constexpr int kLevels = 10;
}

void LevelSelection::describe(Type<LevelSelection>& t) {
  t.field("Fadingbg", &LevelSelection::Fadingbg)
      .field("Levels", &LevelSelection::Levels)
      .field("PreviousSeneName", &LevelSelection::PreviousSeneName)
      .field("LoadingImg", &LevelSelection::LoadingImg)
      .field("TileStars", &LevelSelection::TileStars)
      .field("CampaignText", &LevelSelection::CampaignText)
      .method("LevelNumber", &LevelSelection::LevelNumber)
      .method("NextScene", &LevelSelection::NextScene)
      .method("Playnextscene", &LevelSelection::Playnextscene)
      .method("BackButton", &LevelSelection::BackButton);
}

void LevelSelection::start() {
  // The pause panel can lead here with time stopped; the delayed start below needs it running.
  ensureTimeRuns(engine());
  if (AdManager* ads = adService(*this)) ads->InitialAds();

  Prefs& prefs = engine().prefs();
  // 11 (after level 10 was passed) and anything larger come back to 10. A damaged or hand-edited
  // store may also hold a negative value, which counts as a fresh start.
  int stored = prefs.getInt(keys::UnlockedLevels);
  if (stored >= kLevels) prefs.setInt(keys::UnlockedLevels, kLevels);
  if (stored <= 0) prefs.setInt(keys::UnlockedLevels, 1);

  int unlocked = prefs.getInt(keys::UnlockedLevels);
  if (GameObject* newest = levelButton(static_cast<size_t>(unlocked - 1))) {
    if (auto* animation = newest->getComponent<Animation>()) animation->setEnabled(true);
    // The newest open level stands out.
    if (auto* image = newest->getComponent<Image>()) image->color = kNewestTile;
  }
  SetLocks();
  showBests();

  mAudioscript = findAudioService(*this);
  if (mAudioscript) mAudioscript->playMusic(-1);
}

GameObject* LevelSelection::levelButton(size_t index) {
  GameObject* button = index < Levels.size() ? Levels[index].get() : nullptr;
  if (!button) reportMissing(*this, "no level button at Levels[" + std::to_string(index) + "]");
  return button;
}

void LevelSelection::SetLocks() {
  Prefs& prefs = engine().prefs();
  for (size_t i = 0; i < Levels.size() && static_cast<long long>(i) < prefs.getInt(keys::UnlockedLevels); ++i)
    if (GameObject* lock = lockOf(Levels[i].get())) lock->setActive(false);
  for (const Weak<GameObject>& handle : Levels) {
    GameObject* entry = handle.get();
    auto* button = entry ? entry->getComponent<Button>() : nullptr;
    if (!button) continue;
    GameObject* lock = lockOf(entry);
    bool locked = lock && lock->activeInHierarchy();
    button->setEnabled(!locked);
    // A locked tile is grey and shows only its padlock; an open one shows its number.
    for (auto& child : entry->children())
      if (child.get() != lock) child->setActive(!locked);
    if (auto* image = entry->getComponent<Image>(); image && locked) image->color = kLockedTile;
  }
}

void LevelSelection::showBests() {
  const Prefs& prefs = engine().prefs();
  for (size_t i = 0; i < TileStars.size(); ++i) {
    GameObject* row = TileStars[i].get();
    if (!row) continue;
    const int stars = bestOf(prefs, static_cast<int>(i) + 1).stars;
    for (size_t k = 0; k < row->children().size(); ++k)
      if (auto* image = row->child(k)->getComponent<Image>())
        image->sprite = static_cast<int>(k) < stars ? kStarSprite : kNoStarSprite;
  }
  if (CampaignText) {
    const game::Campaign c = campaign(prefs);
    CampaignText->show("levels.campaign", {std::to_string(c.stars), std::to_string(c.earnings)});
  }
}

void LevelSelection::LevelNumber(int levelnumber) {
  click(mAudioscript.get());
  LevelChoice::of(*this).LevelCounter = levelnumber;
}

void LevelSelection::NextScene() {
  if (AdManager* ads = adService(*this)) ads->ShowInterstitial();
  click(mAudioscript.get());
  setActive(LoadingImg.get(), true);
  invoke("Playnextscene", kStartDelay);
}

void LevelSelection::Playnextscene() { engine().loadSceneAsync(scenes::Gameplay); }

// The scene to go back to is scene data; the button's own argument is not used.
void LevelSelection::BackButton(const std::string&) {
  click(mAudioscript.get());
  engine().loadScene(PreviousSeneName);
}

}  // namespace furrow::game
