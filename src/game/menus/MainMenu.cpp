/*
 * Runs the menu from its start-up to the next scene. start() prepares ads, time, music and the web
 * links, which the page buttons then read. Play goes in two steps, a delayed call by name and then
 * the scene load, while update() keeps the saving notice in line with the prefs and the language.
 */
#include "game/menus/MainMenu.h"

#include "engine/data_folder.h"
#include "engine/host.h"
#include "engine/prefs.h"
#include "engine/texts.h"
#include "game/ads/AdManager.h"
#include "game/audio/AudioScript.h"
#include "game/menus/MenuServices.h"
#include "game/menus/MenuState.h"
#include "game/state/GameTime.h"
#include "game/state/Progress.h"

namespace furrow::game {

void MainMenu::describe(Type<MainMenu>& t) {
  t.field("PlayNextScene", &MainMenu::PlayNextScene)
      .field("LoadingImg", &MainMenu::LoadingImg)
      .field("SavingNotice", &MainMenu::SavingNotice)
      .method("PlayButton", &MainMenu::PlayButton)
      .method("Playnextscene", &MainMenu::Playnextscene)
      .method("Privacy", &MainMenu::Privacy)
      .method("facebook", &MainMenu::facebook)
      .method("RateUsButton", &MainMenu::RateUsButton)
      .method("MoreApps", &MainMenu::MoreApps);
}

void MainMenu::start() {
  if (AdManager* ads = adService(*this)) {
    ads->InitialAds();
    ads->ShowBanner();
  }
  // The delayed call made by PlayButton() needs game time running.
  ensureTimeRuns(engine());
  mAudioScript = findAudioService(*this);
  if (mAudioScript) mAudioScript->playMusic(-1);
  links_ = WebLinks::load(engine().dataFolder(), log(), MenuState::of(*this).reportedDamage);
  showSavingNotice();
}

// A save may fail, or the browser's storage give up, while the menu is up.
void MainMenu::update() { showSavingNotice(); }

void MainMenu::showSavingNotice() {
  if (!SavingNotice) return;
  std::string why = engine().prefs().notKeptWhy();
  const uint64_t language = engine().texts().changes();
  // Runs every frame, so it stops unless something changed. The language counter forces a new text
  // after a switch of language even if the reason is the same. The last test compares the object's
  // real state: a notice left active in the scene is hidden on the first call, though both reasons
  // are still empty.
  if (why == noticeShown_ && language == languageShown_ && SavingNotice->gameObject().activeSelf() == !why.empty())
    return;
  noticeShown_ = why;
  languageShown_ = language;
  // The reason is a key of the text table (the platform's own reasons may come as plain words).
  const TextTable& texts = engine().texts();
  if (!why.empty()) SavingNotice->show("menu.notSaving", {texts.contains(why) ? texts.text(why) : why});
  // Switches the line off as well, once saving works again and the reason is empty.
  setActive(&SavingNotice->gameObject(), !why.empty());
}

void MainMenu::showInterstitial() {
  if (AdManager* ads = adService(*this)) ads->ShowInterstitial();
}

// The scene to go on to is fixed; the button's own argument is not used.
void MainMenu::PlayButton(const std::string&) {
  showInterstitial();
  click(mAudioScript.get());
  setActive(LoadingImg.get(), true);
  // The name must match the method registered in describe().
  invoke("Playnextscene", kPlayDelay);
}

void MainMenu::Playnextscene() {
  showInterstitial();
  click(mAudioScript.get());
  setActive(LoadingImg.get(), true);
  engine().loadScene(scenes::LevelSelection);
}

// The four page buttons share this. The addresses come from `links_`, which is filled in start().
void MainMenu::openPage(const std::string& url) {
  click(mAudioScript.get());
  engine().openUrl(url);
}

void MainMenu::Privacy() { openPage(links_.privacy); }
void MainMenu::facebook() { openPage(links_.social); }
void MainMenu::RateUsButton() { openPage(links_.store); }
void MainMenu::MoreApps() { openPage(links_.moreAppsPage()); }

}  // namespace furrow::game
