#include "game/menus/SettingButton.h"

#include <algorithm>
#include <iterator>

#include "engine/host.h"
#include "engine/input.h"
#include "engine/settings.h"
#include "engine/texts.h"
#include "engine/ui.h"
#include "game/state/Lookup.h"

namespace furrow::game {

namespace {

// One row: how many choices it has, which is in use, how a choice is made, the label saying it,
// and whether it can do anything here (null: everywhere); a row that cannot is shown greyed.
struct Row {
  const char* setting;
  int (*count)(const Host&);
  int (*current)(const Host&);
  void (*choose)(Host&, int);
  void (*say)(Text&, const Host&, int);
  bool (*available)(const Host&) = nullptr;
};

int languageIndex(const Host& e) {
  const auto& all = e.texts().languages();
  auto it = std::find_if(all.begin(), all.end(), [&](const Language& l) { return l.code == e.texts().language(); });
  return it == all.end() ? 0 : static_cast<int>(it - all.begin());
}

template <size_t N>
int indexOf(const int (&choices)[N], int value) {
  const int* it = std::find(std::begin(choices), std::end(choices), value);
  return it == std::end(choices) ? 0 : static_cast<int>(it - std::begin(choices));
}

int sizeIndex(const Host& e) { return indexOf(Settings::kTextSizes, e.settings().textSize); }

// An on/off row of one flag of the settings: its first choice is "on" when `onFirst`.
template <bool Settings::*Flag, bool OnFirst>
int flagIndex(const Host& e) {
  return (e.settings().*Flag) == OnFirst ? 0 : 1;
}
template <bool Settings::*Flag, bool OnFirst>
void chooseFlag(Host& e, int i) {
  e.settings().*Flag = (i == 0) == OnFirst;
}

bool hasTiltSensor(const Host& e) { return e.input().tiltSensor; }

constexpr int kSensitivityCount = static_cast<int>(std::size(Settings::kSensitivities));

const Row kRows[] = {
    // Low, medium (the first start's choice, kind to a cheap phone), high.
    {"quality", [](const Host&) { return 3; }, [](const Host& e) { return static_cast<int>(e.settings().quality); },
     [](Host& e, int i) { e.settings().quality = static_cast<GraphicsQuality>(i); },
     [](Text& t, const Host&, int i) {
       static const char* const kKeys[] = {"settings.graphicsLow", "settings.graphicsMedium", "settings.graphicsHigh"};
       t.show(kKeys[i]);
     }},
    // Picking a language ends following the system's.
    {"language", [](const Host& e) { return static_cast<int>(e.texts().languages().size()); }, languageIndex,
     [](Host& e, int i) {
       e.settings().language = e.texts().languages()[static_cast<size_t>(i)].code;
       e.applyTextSettings();
     },
     [](Text& t, const Host& e, int i) {
       t.show("settings.language", {e.texts().languages()[static_cast<size_t>(i)].name});
     }},
    {"textSize", [](const Host&) { return static_cast<int>(std::size(Settings::kTextSizes)); }, sizeIndex,
     [](Host& e, int i) {
       e.settings().textSize = Settings::kTextSizes[i];
       e.applyTextSettings();
     },
     [](Text& t, const Host&, int i) { t.show("settings.textSize", {std::to_string(Settings::kTextSizes[i])}); }},
    // The arrow to where the level asks the player to go next: on, off.
    {"waypoint", [](const Host&) { return 2; }, flagIndex<&Settings::waypoint, true>,
     chooseFlag<&Settings::waypoint, true>,
     [](Text& t, const Host&, int i) { t.show(i == 0 ? "settings.waypointOn" : "settings.waypointOff"); }},
    // The on-screen steering wheel or the arrow buttons (the level's own panel has its two icons).
    {"steering", [](const Host&) { return 2; },
     [](const Host& e) { return e.settings().steering == SteeringMode::Wheel ? 0 : 1; },
     [](Host& e, int i) { e.settings().steering = i == 0 ? SteeringMode::Wheel : SteeringMode::Arrows; },
     [](Text& t, const Host&, int i) { t.show(i == 0 ? "settings.steeringWheel" : "settings.steeringArrows"); }},
    // Steering by tilting the device: off, on; only where it has an accelerometer.
    {"tilt", [](const Host&) { return 2; }, flagIndex<&Settings::tilt, false>, chooseFlag<&Settings::tilt, false>,
     [](Text& t, const Host& e, int i) {
       t.show(!hasTiltSensor(e) ? "settings.tiltNone" : i == 0 ? "settings.tiltOff" : "settings.tiltOn");
     },
     hasTiltSensor},
    // How far the keys, the controller, the screen's wheel and arrows, and the tilt turn the wheels.
    {"steerSensitivity", [](const Host&) { return kSensitivityCount; },
     [](const Host& e) { return indexOf(Settings::kSensitivities, e.settings().steerSensitivity); },
     [](Host& e, int i) { e.settings().steerSensitivity = Settings::kSensitivities[i]; },
     [](Text& t, const Host&, int i) {
       t.show("settings.steerSensitivity", {std::to_string(Settings::kSensitivities[i])});
     }},
    {"tiltSensitivity", [](const Host&) { return kSensitivityCount; },
     [](const Host& e) { return indexOf(Settings::kSensitivities, e.settings().tiltSensitivity); },
     [](Host& e, int i) { e.settings().tiltSensitivity = Settings::kSensitivities[i]; },
     [](Text& t, const Host&, int i) {
       t.show("settings.tiltSensitivity", {std::to_string(Settings::kSensitivities[i])});
     },
     hasTiltSensor},
    // The saw, "Pull!" and running: held down, or pressed once to start and once more to stop.
    {"heldButtons", [](const Host&) { return 2; }, flagIndex<&Settings::toggleHeld, false>,
     chooseFlag<&Settings::toggleHeld, false>,
     [](Text& t, const Host&, int i) { t.show(i == 0 ? "settings.heldHold" : "settings.heldToggle"); }},
    // The window or the whole screen, where the platform has windows to switch.
    {"fullscreen", [](const Host&) { return 2; }, flagIndex<&Settings::fullscreen, false>,
     chooseFlag<&Settings::fullscreen, false>,
     [](Text& t, const Host&, int i) { t.show(i == 0 ? "settings.fullscreenOff" : "settings.fullscreenOn"); },
     [](const Host& e) { return e.canSwitchFullscreen(); }},
};

const Row* rowOf(const std::string& setting) {
  for (const Row& r : kRows)
    if (setting == r.setting) return &r;
  return nullptr;
}

}  // namespace

void SettingButton::describe(Type<SettingButton>& t) {
  t.field("setting", &SettingButton::setting)
      .field("label", &SettingButton::label)
      .method("Next", &SettingButton::Next);
}

void SettingButton::start() {
  if (!rowOf(setting)) {
    std::string names;
    for (const Row& r : kRows) names += std::string(names.empty() ? "" : ", ") + r.setting;
    reportMissing(*this, "no setting named '" + setting + "' (the rows are " + names + ")");
  }
  show();
}

void SettingButton::Next() {
  const Row* row = rowOf(setting);
  if (!row || row->count(engine()) == 0 || (row->available && !row->available(engine()))) return;
  row->choose(engine(), (row->current(engine()) + 1) % row->count(engine()));
  show();
}

// The setting may change elsewhere too (a key, the level's steering icons, a sensor found late).
void SettingButton::update() {
  const Row* row = rowOf(setting);
  if (!row || row->count(engine()) == 0) return;
  const int now = row->current(engine());
  const bool can = !row->available || row->available(engine());
  if (now != shown_ || can != available_) show();
}

void SettingButton::show() {
  const Row* row = rowOf(setting);
  if (!row || row->count(engine()) == 0) return;
  shown_ = row->current(engine());
  available_ = !row->available || row->available(engine());
  if (auto* button = getComponent<Button>()) button->interactable = available_;
  if (label) row->say(*label, engine(), shown_);
}

}  // namespace furrow::game
