#include "game/menus/SettingButton.h"

#include <algorithm>
#include <iterator>

#include "engine/host.h"
#include "engine/settings.h"
#include "engine/texts.h"
#include "engine/ui.h"
#include "game/state/Lookup.h"

namespace furrow::game {

namespace {

// One row: how many choices it has, which is in use, how a choice is made, and the label saying it.
struct Row {
  const char* setting;
  int (*count)(const Host&);
  int (*current)(const Host&);
  void (*choose)(Host&, int);
  void (*say)(Text&, const Host&, int);
};

int languageIndex(const Host& e) {
  const auto& all = e.texts().languages();
  auto it = std::find_if(all.begin(), all.end(), [&](const Language& l) { return l.code == e.texts().language(); });
  return it == all.end() ? 0 : static_cast<int>(it - all.begin());
}

int sizeIndex(const Host& e) {
  const int* sizes = Settings::kTextSizes;
  const int* end = sizes + std::size(Settings::kTextSizes);
  const int* it = std::find(sizes, end, e.settings().textSize);
  return it == end ? 0 : static_cast<int>(it - sizes);
}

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
    {"waypoint", [](const Host&) { return 2; }, [](const Host& e) { return e.settings().waypoint ? 0 : 1; },
     [](Host& e, int i) { e.settings().waypoint = i == 0; },
     [](Text& t, const Host&, int i) { t.show(i == 0 ? "settings.waypointOn" : "settings.waypointOff"); }},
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
  if (!rowOf(setting))
    reportMissing(*this, "no setting named '" + setting + "' (the rows are quality, language, textSize and waypoint)");
  show();
}

void SettingButton::Next() {
  const Row* row = rowOf(setting);
  if (!row || row->count(engine()) == 0) return;
  row->choose(engine(), (row->current(engine()) + 1) % row->count(engine()));
  show();
}

void SettingButton::show() {
  const Row* row = rowOf(setting);
  if (row && label && row->count(engine()) > 0) row->say(*label, engine(), row->current(engine()));
}

}  // namespace furrow::game
