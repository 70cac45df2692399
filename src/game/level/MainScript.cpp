/*
 * Runs the gameplay scene from the chosen level number and the run-wide state objects. awake
 * switches on the level's vehicles, then start clears the last attempt's results, finds the player
 * and calls InitializeLevel, which places it and sets the objective and target time. After that
 * update keeps the timer and the camera button, while the button handlers switch panels, sound,
 * steering and scenes. Pausing means setting timeScale to 0 with a panel shown, and resume undoes
 * both. Scene references may be unset, so they are tested before use.
 */
#include "game/level/MainScript.h"

#include <cmath>
#include <limits>
#include <utility>

#include "engine/ads.h"
#include "engine/assets.h"
#include "engine/audio.h"
#include "engine/host.h"
#include "engine/input.h"
#include "engine/physics/physics.h"
#include "engine/prefs.h"
#include "engine/settings.h"
#include "engine/ui.h"
#include "game/ads/AdManager.h"
#include "game/audio/AudioScript.h"
#include "game/state/GameTime.h"
#include "game/state/LevelHandOff.h"
#include "game/state/LevelRating.h"
#include "game/state/Lookup.h"
#include "game/state/Progress.h"
#include "game/state/RunState.h"

namespace furrow::game {

namespace {

struct LevelText {
  const char* objective;  // the key of its title in the text table
  float targetTime;
};

// Objective text and target time of levels 1 to 10. Each text names the level's real job: where
// the designed text named a delivery that the level does not play (levels 2, 4, 5, 6, 8 and 9), it
// states the job the level does play, and typos are mended (docs/levels.md lists each change).
constexpr LevelText kLevels[] = {
    {"objective.1", 160}, {"objective.2", 150}, {"objective.3", 150}, {"objective.4", 150}, {"objective.5", 150},
    {"objective.6", 100}, {"objective.7", 130}, {"objective.8", 140}, {"objective.9", 150}, {"objective.10", 150},
};
// Taken from the table, so a new row widens the accepted level range by itself. Such a row also
// needs two more entries in Vehicles, because awake computes their indices from the level number.
constexpr int kLevelCount = static_cast<int>(std::size(kLevels));

// Accepts null, so callers can pass an unset or expired reference and the call simply does
// nothing.
void setActive(GameObject* o, bool on) {
  if (o) o->setActive(on);
}

// Truncates toward zero; values beyond the int range (and NaN) are held at the range's ends (0).
int truncToInt(double v) {
  // NaN must be caught first: it compares false with both limits below and would reach the cast,
  // where converting it to int is undefined.
  if (std::isnan(v)) return 0;
  if (v >= static_cast<double>(std::numeric_limits<int>::max())) return std::numeric_limits<int>::max();
  if (v <= static_cast<double>(std::numeric_limits<int>::min())) return std::numeric_limits<int>::min();
  return static_cast<int>(v);
}

}  // namespace

AudioScript* MainScript::audioScript() const { return mAudioScript.get(); }

void MainScript::describe(Type<MainScript>& t) {
  t.field("Positions", &MainScript::Positions)
      .field("Objectives", &MainScript::Objectives)
      .field("Vehicles", &MainScript::Vehicles)
      .field("skyboxes", &MainScript::skyboxes)
      .field("bulltextures", &MainScript::bulltextures)
      .field("PauseScreen", &MainScript::PauseScreen)
      .field("Objective", &MainScript::Objective)
      .field("settingsScreen", &MainScript::settingsScreen)
      .field("camerabutton", &MainScript::camerabutton)
      .field("Gameplaybuttons", &MainScript::Gameplaybuttons)
      .field("TimeText", &MainScript::TimeText)
      .field("ObjText", &MainScript::ObjText)
      .field("CounterText", &MainScript::CounterText)
      .field("Player", &MainScript::Player)
      .field("player", &MainScript::player)
      .field("levelcount", &MainScript::levelcount)
      .field("BlackBg", &MainScript::BlackBg)
      .field("collision", &MainScript::collision)
      .field("TotalTime", &MainScript::TotalTime)
      .field("star1", &MainScript::star1)
      .field("star2", &MainScript::star2)
      .field("star3", &MainScript::star3)
      .field("cutter", &MainScript::cutter)
      .field("Sound", &MainScript::Sound)
      .asset("soundoff", &MainScript::soundoff, AssetKind::Sprite)
      .asset("soundon", &MainScript::soundon, AssetKind::Sprite)
      .field("watchaddialogue", &MainScript::watchaddialogue)
      .field("watchadd", &MainScript::watchadd)
      .method("PauseButton", &MainScript::PauseButton)
      .method("SettingsButton", &MainScript::SettingsButton)
      .method("resume", &MainScript::resume)
      .method("SoundOn", &MainScript::SoundOn)
      .method("Steering", &MainScript::Steering)
      .method("Buttons", &MainScript::Buttons)
      .method("horn", &MainScript::horn)
      .method("CameraChange", &MainScript::CameraChange)
      .method("HomeButton", &MainScript::HomeButton)
      .method("Restart", &MainScript::Restart)
      .method("nextlevel", &MainScript::nextlevel)
      .method("OkButton", &MainScript::OkButton);
}

// Runs when the controller is created, so the level's vehicles are active before any component of
// the scene starts and looks up the object tagged "Player".
void MainScript::awake() {
  ObjectiveState::of(*this).isSitting = false;
  const int level = LevelChoice::of(*this).LevelCounter;
  std::vector<int> entries;
  if (level == 1) entries = {0};
  // Level 1 has one vehicle and each later level has two, stored in level order: level 2 takes
  // entries 1 and 2, level 10 takes 17 and 18, which makes 19 in all. A level outside 1 to 10
  // leaves the list empty and activates nothing.
  if (level >= 2 && level <= kLevelCount) entries = {2 * level - 3, 2 * level - 2};
  for (int i : entries) {
    if (i >= static_cast<int>(Vehicles.size()) || !Vehicles[static_cast<size_t>(i)]) {
      reportMissing(*this, "entry " + std::to_string(i) + " of Vehicles (level " + std::to_string(level) +
                               ") is not set; the scene needs 19 vehicles");
      // Skips just this entry, so the level's other vehicle is still activated.
      continue;
    }
    Vehicles[static_cast<size_t>(i)]->setActive(true);
  }
}

void MainScript::start() {
  // Reports each unset field once at the start and carries on; the later uses skip a null
  // reference silently, so this is where a wiring mistake in the scene shows up.
  for (auto [field, value] : {std::pair<const char*, const void*>{"Objective", Objective.get()},
                              {"PauseScreen", PauseScreen.get()},
                              {"settingsScreen", settingsScreen.get()},
                              {"camerabutton", camerabutton.get()},
                              {"Gameplaybuttons", Gameplaybuttons.get()},
                              {"ObjText", ObjText.get()},
                              {"Sound", Sound.get()}})
    if (!value) reportMissing(*this, "field '" + std::string(field) + "' is not set");

  setActive(Objective.get(), true);
  IsComplete = false;
  engine().prefs().setInt(keys::TimesUp, 0);
  engine().prefs().setInt(keys::LevelSuccess, 0);
  handoff::failureReason(*this).clear();
  clearRating(engine());
  // Must come before InitializeLevel, which moves this object to the start pose. The lookup
  // replaces whatever the scene stored in the field.
  Player = findTagged(*this, "Player");
  // Matters after Restart from the pause panel, which loads the scene without setting timeScale
  // back to 1.
  ensureTimeRuns(engine());
  RunState& run = RunState::of(*this);
  run.two.Reset();
  run.reset();
  InitializeLevel();
  if (GameObject* camera = findNamed(*this, "Main Camera")) {
    mAudioScript = camera->getComponent<AudioScript>();
    if (!mAudioScript) reportMissing(*this, "'Main Camera' has no AudioScript");
  }
  if (mAudioScript) {
    mAudioScript->playMusic(-1);
    if (auto* music = mAudioScript->gameObject().getComponent<AudioSource>()) music->volume = 0.6f;
  }
}

void MainScript::InitializeLevel() {
  const int level = LevelChoice::of(*this).LevelCounter;
  // Objectives count from 0 and levels from 1, so level 3 shows index 2 and hides the rest. A
  // level with no entry hides them all.
  for (size_t i = 0; i < Objectives.size(); ++i) setActive(Objectives[i].get(), static_cast<int>(i) + 1 == level);
  // Without a player, or without a pose for this level, the player's vehicle stays where the scene
  // put it.
  if (level >= 1 && level <= static_cast<int>(Positions.size()) && Player) {
    if (GameObject* pose = Positions[static_cast<size_t>(level - 1)].get()) {
      Player->transform().setPosition(pose->transform().position());
      Player->transform().setRotation(pose->transform().rotation());
    }
  }
  // For a level outside the table the objective text and the shared times are left as they were.
  if (level >= 1 && level <= kLevelCount) {
    const LevelText& row = kLevels[level - 1];
    if (ObjText) ObjText->show(row.objective);
    LevelState& shared = LevelState::of(*this);
    shared.targetTime = row.targetTime;
    shared.a = shared.targetTime;
  }
}

void MainScript::update() {
  // Escape goes back one scene in the build list for as long as it is held; with no scene before
  // this one there is nowhere to go. Over the pause or settings panel it goes back to the game
  // instead (the panel's own button takes it), so a player who paused does not lose the level.
  const bool panel = (PauseScreen && PauseScreen->activeSelf()) || (settingsScreen && settingsScreen->activeSelf());
  if (engine().input().action("Back") && !panel && scene().buildIndex() > 0)
    engine().loadScene(scene().buildIndex() - 1);
  if (!IsComplete) TotalTime += engine().time().deltaTime;
  const int mode = CameraState::of(*this).PivotChange;
  // Set again every frame, so the button follows the shared camera mode whoever changes it, and
  // code elsewhere that shows or hides the button is overruled at the next update.
  setActive(camerabutton.get(), mode >= 0 && mode <= 3);
}

void MainScript::click() {
  if (mAudioScript) mAudioScript->playButtonClickSound();
}

void MainScript::PauseButton() {
  // A reference into the run-wide state, so the increment is seen by SettingsButton, which
  // advances the same count. Starting from 0, a first pause makes it 1 and takes the odd branch; a
  // settings visit makes it 2, so the next pause makes it 3 and takes the odd branch again.
  int& count = LevelState::of(*this).count;
  ++count;
  click();
  AdManager* ads = AdState::of(*this).instence.get();
  // A missing manager costs only its ad: the panel still opens and time still stops below.
  if (!ads) reportMissing(*this, "no AdManager in this run (AdManager.instence is empty); no pause ad");
  if (count % 2 == 0) {
    log().info("1");
    if (ads) ads->ShowInterstitial();
  } else {
    log().info("2");
    adNetworks(*this).bannerInterstitial().loadInterstitial();
    if (ads) ads->ShowLocationInterstitial();
  }
  setActive(Gameplaybuttons.get(), false);
  setActive(PauseScreen.get(), true);
  engine().time().timeScale = 0;
}

// No ad here: the pause button's ad cadence belongs to the player's own pauses, and a player coming
// back to the game should find it, not an ad. A panel that already stopped time stays as it is.
void MainScript::onAppPause(bool paused) {
  // Coming back to the foreground changes nothing, so the panel waits for the player to resume.
  // Without a pause panel time is left running, since stopping it would leave no resume button on
  // screen.
  if (!paused || engine().time().timeScale == 0 || !PauseScreen) return;
  // Read before the next line hides the buttons; afterwards the answer would be true for any
  // button group that is set.
  buttonsHiddenAtPause_ = Gameplaybuttons && !Gameplaybuttons->activeSelf();
  setActive(Gameplaybuttons.get(), false);
  setActive(PauseScreen.get(), true);
  engine().time().timeScale = 0;
}

void MainScript::SettingsButton() {
  ++LevelState::of(*this).count;
  click();
  setActive(Gameplaybuttons.get(), false);
  setActive(settingsScreen.get(), true);
  engine().time().timeScale = 0;
}

void MainScript::resume() {
  click();
  // The exchange reads the flag and clears it in one step. If the buttons were hidden when the app
  // was paused they stay hidden this once, and the next ordinary pause and resume shows them
  // again.
  setActive(Gameplaybuttons.get(), !std::exchange(buttonsHiddenAtPause_, false));
  setActive(PauseScreen.get(), false);
  // Both panels are closed because resume serves either one, and hiding a hidden panel does no
  // harm.
  setActive(settingsScreen.get(), false);
  engine().time().timeScale = 1;
}

// Only the music is switched: it is the first audio source of "Main Camera".
void MainScript::SoundOn() {
  click();
  // The parity of a shared press count is the switch: an odd count turns the music off, an even
  // one turns it on. The count lives outside this component, so the state does not depend on the
  // audio source's own flag.
  const bool musicOn = ++StaticVariables::of(*this).MenCount % 2 == 0;
  if (GameObject* camera = findNamed(*this, "Main Camera")) {
    if (auto* music = camera->getComponent<AudioSource>())
      music->setEnabled(musicOn);
    else
      reportMissing(*this, "'Main Camera' has no audio source");
  }
  Image* image = Sound ? Sound->gameObject().getComponent<Image>() : nullptr;
  if (image) image->sprite = musicOn ? soundoff : soundon;
}

void MainScript::setImageEnabled(const char* objectName, bool on) {
  GameObject* o = findNamed(*this, objectName);
  // An absent object is passed over silently, whereas one that exists without an image is reported
  // below.
  if (!o) return;
  if (auto* image = o->getComponent<Image>())
    image->setEnabled(on);
  else
    reportMissing(*this, "'" + o->path() + "' has no image");
}

void MainScript::Steering() {
  click();
  setImageEnabled("SteeringGlow", true);
  // The setting is written whether or not the glow images are found, so the choice of steering
  // does not depend on the panel's artwork.
  engine().settings().steering = SteeringMode::Wheel;
  setImageEnabled("ArrowGlow", false);
}

void MainScript::Buttons() {
  click();
  setImageEnabled("SteeringGlow", false);
  setImageEnabled("ArrowGlow", true);
  engine().settings().steering = SteeringMode::Arrows;
}

void MainScript::horn() {
  // The one button handler that skips click(), so the horn is not mixed with the click sound.
  if (mAudioScript && mAudioScript->HornClickSource) mAudioScript->HornClickSource->play();
}

void MainScript::CameraChange() {
  click();
  int& mode = CameraState::of(*this).PivotChange;
  ++mode;
  // Wraps within the same call, so the modes run 0, 1, 2, 3, 0 and update does not see a 4, which
  // would hide the camera button.
  if (mode == 4) mode = 0;
}

void MainScript::HomeButton() {
  click();
  engine().loadScene(scenes::MainMenu);
}

void MainScript::Restart() {
  click();
  // Loads the current scene again and leaves LevelCounter alone, so the same level is set up by
  // awake and start.
  engine().loadScene(scene().buildIndex());
}

void MainScript::nextlevel() {
  click();
  // Opens the level selection and does not advance LevelCounter itself.
  engine().loadScene(scenes::LevelSelection);
}

void MainScript::OkButton() {
  click();
  setActive(Objective.get(), false);
}

std::string MainScript::ToDualDigit(int value) {
  // Pads but does not cut: 9 gives "09", 10 gives "10" and 125 stays "125".
  return value <= 9 ? "0" + std::to_string(value) : std::to_string(value);
}

namespace {
struct MinutesSeconds {
  std::string minutes, seconds;
};
// Fractions are dropped, not rounded: 125.7 gives 125 whole seconds, hence minutes "02", and a
// remainder of 5.7, hence seconds "05".
MinutesSeconds split(float seconds) {
  const int whole = truncToInt(seconds);
  const int minutes = whole / 60;
  const int rest = truncToInt(std::fmod(static_cast<double>(seconds), 60.0));
  return {MainScript::ToDualDigit(minutes), MainScript::ToDualDigit(rest)};
}
}  // namespace

std::string MainScript::ToHourseMinutesSeconds(float seconds) {
  // For example, 3725 seconds gives "62:05".
  auto [m, s] = split(seconds);
  return m + ":" + s;
}

std::string MainScript::ToMinutesSeconds(float seconds) {
  auto [m, s] = split(seconds);
  // The test is on the truncated text, so 60.4 seconds counts as a full minute and gives
  // "01Minutes", while 125.7 gives "02Min, 05Sec".
  return s == "00" ? m + "Minutes" : m + "Min, " + s + "Sec";
}

}  // namespace furrow::game
