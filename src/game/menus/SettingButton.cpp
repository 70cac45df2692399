#include "game/menus/SettingButton.h"

#include <algorithm>
#include <iterator>

#include "engine/engine.h"
#include "engine/settings.h"
#include "engine/texts.h"
#include "engine/ui.h"
#include "game/state/Lookup.h"

namespace furrow::game {

namespace {

// One row: how many choices it has, which is in use, how a choice is made, and the label saying it.
struct Row {
  const char* setting;
  int (*count)(const Engine&);
  int (*current)(const Engine&);
  void (*choose)(Engine&, int);
  void (*say)(Text&, const Engine&, int);
};

int languageIndex(const Engine& e) {
  const auto& all = e.texts().languages();
  auto it = std::find_if(all.begin(), all.end(), [&](const Language& l) { return l.code == e.texts().language(); });
  return it == all.end() ? 0 : static_cast<int>(it - all.begin());
}

int sizeIndex(const Engine& e) {
  const int* sizes = Settings::kTextSizes;
  const int* end = sizes + std::size(Settings::kTextSizes);
  const int* it = std::find(sizes, end, e.settings().textSize);
  return it == end ? 0 : static_cast<int>(it - sizes);
}

const Row kRows[] = {
    // Low, medium (the first start's choice, kind to a cheap phone), high.
    {"quality", [](const Engine&) { return 3; }, [](const Engine& e) { return static_cast<int>(e.settings().quality); },
     [](Engine& e, int i) { e.settings().quality = static_cast<GraphicsQuality>(i); },
     [](Text& t, const Engine&, int i) {
       static const char* const kKeys[] = {"settings.graphicsLow", "settings.graphicsMedium", "settings.graphicsHigh"};
       t.show(kKeys[i]);
     }},
    // Picking a language ends following the system's.
    {"language", [](const Engine& e) { return static_cast<int>(e.texts().languages().size()); }, languageIndex,
     [](Engine& e, int i) {
       e.settings().language = e.texts().languages()[static_cast<size_t>(i)].code;
       e.applyTextSettings();
     },
     [](Text& t, const Engine& e, int i) {
       t.show("settings.language", {e.texts().languages()[static_cast<size_t>(i)].name});
     }},
    {"textSize", [](const Engine&) { return static_cast<int>(std::size(Settings::kTextSizes)); }, sizeIndex,
     [](Engine& e, int i) {
       e.settings().textSize = Settings::kTextSizes[i];
       e.applyTextSettings();
     },
     [](Text& t, const Engine&, int i) { t.show("settings.textSize", {std::to_string(Settings::kTextSizes[i])}); }},
    // The arrow to where the level asks the player to go next: on, off.
    {"waypoint", [](const Engine&) { return 2; }, [](const Engine& e) { return e.settings().waypoint ? 0 : 1; },
     [](Engine& e, int i) { e.settings().waypoint = i == 0; },
     [](Text& t, const Engine&, int i) { t.show(i == 0 ? "settings.waypointOn" : "settings.waypointOff"); }},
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
