// The main menu. When the scene starts it brings up the ads and the music; Play requests an
// interstitial, shows the loading picture and 3 s later requests another and loads the level
// selection. Four buttons open the game's web pages (WebLinks). While progress is not being kept
// (another game holds its folder, the folder cannot be written, the browser's storage failed), one
// line says so.
#pragma once

#include <string>

#include "engine/component.h"
#include "engine/registry.h"
#include "engine/ui.h"
#include "game/menus/WebLinks.h"

namespace furrow::game {

class AudioScript;

class MainMenu : public Component {
 public:
  static constexpr float kPlayDelay = 3;

  std::string PlayNextScene;
  Weak<GameObject> LoadingImg;
  // The line that tells the player progress is not being kept; its object shows only then.
  Weak<Text> SavingNotice;

  static void describe(Type<MainMenu>& t);

  void start() override;
  void update() override;

  void PlayButton(const std::string& NextSceneName);
  void Playnextscene();
  void Privacy();
  void facebook();
  void RateUsButton();
  void MoreApps();

 private:
  void openPage(const std::string& url);
  void showInterstitial();
  void showSavingNotice();

  Weak<AudioScript> mAudioScript;
  WebLinks links_;
  std::string noticeShown_;
  uint64_t languageShown_ = 0;
};

}  // namespace furrow::game
