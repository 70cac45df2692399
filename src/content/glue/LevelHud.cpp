/*
 * Fills the HUD's texts that depend on the level and hides images it does not use. What depends on
 * the level number alone is settled once, in start. The percentage and the crop count are polled
 * in update from the game's state, and each remembers the number it last showed, so its text is
 * rewritten only on a change.
 */
#include "content/glue/LevelHud.h"

#include <algorithm>
#include <cmath>
#include <functional>

#include "engine/engine.h"
#include "engine/object.h"
#include "engine/scene.h"
#include "game/objectives/Farming.h"
#include "game/state/LevelChoice.h"
#include "game/state/StaticVariablestwo.h"

namespace furrow::content {

void LevelHint::describe(Type<LevelHint>& t) { t.field("texts", &LevelHint::texts); }

void LevelHint::start() {
  const int level = game::LevelChoice::of(*this).LevelCounter;
  auto* text = getComponent<Text>();
  if (!text) return;
  // Levels count from 1: with three texts, level 3 takes texts[2], while level 0 or 4 blanks the
  // line.
  if (level >= 1 && static_cast<size_t>(level) <= texts.size())
    text->show(texts[static_cast<size_t>(level - 1)]);
  else
    text->showPlain("");
}

void FillPercent::describe(Type<FillPercent>& t) { t.field("bar", &FillPercent::bar); }

game::Farming* FillPercent::field() {
  // The cached field serves until it is gone or inactive; then the scene is searched again, and of
  // several matches the last wins.
  if (game::Farming* f = field_.get(); f && f->isActiveAndEnabled()) return f;
  field_ = nullptr;
  for (game::Farming* f : scene().findComponents<game::Farming>())
    if (f->isActiveAndEnabled() && bar && f->Progressbar.get() == bar.get()) field_ = f;
  return field_.get();
}

void FillPercent::update() {
  auto* text = getComponent<Text>();
  if (!bar || !text) return;
  game::Farming* at = field();
  // Whole percents, rounded down: 100 % only once the field is worked.
  const int percent = at ? static_cast<int>(std::floor(at->progress() * 100)) : 0;
  // shown_ starts at -1, so even a first 0 is written.
  if (percent == shown_) return;
  shown_ = percent;
  text->show("hud.percent", {std::to_string(percent)});
}

void CropCount::describe(Type<CropCount>& t) { t.field("needed", &CropCount::needed); }

void CropCount::update() {
  auto* text = getComponent<Text>();
  const int count = game::StaticVariablestwo::of(*this).wheatcropscount;
  if (!text || count == shown_) return;
  shown_ = count;
  text->text = std::to_string(count) + " / " + std::to_string(needed);
}

void ImagesInLevels::describe(Type<ImagesInLevels>& t) { t.field("levels", &ImagesInLevels::levels); }

void ImagesInLevels::start() {
  const int level = game::LevelChoice::of(*this).LevelCounter;
  // An empty list matches no level, so everything is hidden.
  if (std::find(levels.begin(), levels.end(), level) != levels.end()) return;
  std::function<void(GameObject&)> hide = [&](GameObject& o) {
    if (auto* image = o.getComponent<Image>()) image->setEnabled(false);
    if (auto* text = o.getComponent<Text>()) text->setEnabled(false);
    for (auto& child : o.children()) hide(*child);
  };
  hide(gameObject());
}

}  // namespace furrow::content
