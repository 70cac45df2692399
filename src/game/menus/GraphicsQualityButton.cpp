#include "game/menus/GraphicsQualityButton.h"

#include "engine/settings.h"
#include "engine/ui.h"

namespace furrow::game {

void GraphicsQualityButton::describe(Type<GraphicsQualityButton>& t) {
  t.field("label", &GraphicsQualityButton::label).method("Toggle", &GraphicsQualityButton::Toggle);
}

void GraphicsQualityButton::start() { show(); }

void GraphicsQualityButton::Toggle() {
  // Medium (an older settings file's choice) counts as not low, so the first press gives low.
  GraphicsQuality& q = Settings::chosenQuality;
  q = q == GraphicsQuality::Low ? GraphicsQuality::High : GraphicsQuality::Low;
  show();
}

void GraphicsQualityButton::show() {
  if (label) label->text = Settings::chosenQuality == GraphicsQuality::Low ? "Graphics: low" : "Graphics: high";
}

}  // namespace furrow::game
