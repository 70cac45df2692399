/*
 * Steps the shared engine setting and redraws the label from it. The component keeps no copy of
 * the choice, so start() and Toggle() both go through show().
 */
#include "game/menus/GraphicsQualityButton.h"

#include "engine/engine.h"
#include "engine/settings.h"
#include "engine/ui.h"

namespace furrow::game {

void GraphicsQualityButton::describe(Type<GraphicsQualityButton>& t) {
  t.field("label", &GraphicsQualityButton::label).method("Toggle", &GraphicsQualityButton::Toggle);
}

void GraphicsQualityButton::start() { show(); }

void GraphicsQualityButton::Toggle() {
  // Low, medium (the first start's choice, kind to a cheap phone), high, and round again.
  GraphicsQuality& q = engine().settings().quality;
  // `q` is a reference, so this writes straight into the settings, before show() reads them back.
  q = q == GraphicsQuality::Low ? GraphicsQuality::Medium
                                : (q == GraphicsQuality::Medium ? GraphicsQuality::High : GraphicsQuality::Low);
  show();
}

void GraphicsQualityButton::show() {
  // Indexed by the enum's numeric value, so this order must match that of GraphicsQuality.
  static const char* const kLabels[] = {"settings.graphicsLow", "settings.graphicsMedium", "settings.graphicsHigh"};
  if (label) label->show(kLabels[static_cast<int>(engine().settings().quality)]);
}

}  // namespace furrow::game
