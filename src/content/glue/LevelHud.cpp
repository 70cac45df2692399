#include "content/glue/LevelHud.h"

#include <algorithm>
#include <cmath>
#include <functional>

#include "engine/object.h"
#include "game/state/LevelChoice.h"
#include "game/state/StaticVariablestwo.h"

namespace furrow::content {

void LevelHint::describe(Type<LevelHint>& t) { t.field("texts", &LevelHint::texts); }

void LevelHint::start() {
  const int level = game::LevelChoice::of(*this).LevelCounter;
  auto* text = getComponent<Text>();
  if (!text) return;
  if (level >= 1 && static_cast<size_t>(level) <= texts.size())
    text->show(texts[static_cast<size_t>(level - 1)]);
  else
    text->showPlain("");
}

void FillPercent::describe(Type<FillPercent>& t) { t.field("bar", &FillPercent::bar); }

void FillPercent::update() {
  auto* text = getComponent<Text>();
  if (!bar || !text) return;
  // Whole percents, rounded down: the bar shows 100 % only when it is full.
  const int percent = static_cast<int>(std::floor(std::clamp(bar->fillAmount(), 0.0f, 1.0f) * 100));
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
  if (std::find(levels.begin(), levels.end(), level) != levels.end()) return;
  std::function<void(GameObject&)> hide = [&](GameObject& o) {
    if (auto* image = o.getComponent<Image>()) image->setEnabled(false);
    if (auto* text = o.getComponent<Text>()) text->setEnabled(false);
    for (auto& child : o.children()) hide(*child);
  };
  hide(gameObject());
}

}  // namespace furrow::content
