/*
 * Shows and sets one of the audio system's two volumes without keeping a copy, so the fill cannot
 * drift from the real value. Pointer and controller input both end in setValue, which does the
 * clamping.
 */
#include "game/audio/VolumeSlider.h"

#include <algorithm>
#include <cmath>

#include "engine/audio.h"
#include "engine/host.h"
#include "engine/input.h"
#include "engine/ui.h"

namespace furrow::game {

void VolumeSlider::describe(Type<VolumeSlider>& t) {
  t.field("music", &VolumeSlider::music).field("fill", &VolumeSlider::fill);
}

float VolumeSlider::value() const {
  const AudioSystem& a = engine().audio();
  return music ? a.musicVolume() : a.effectsVolume();
}

void VolumeSlider::setValue(float v) {
  AudioSystem& a = engine().audio();
  v = std::clamp(v, 0.0f, 1.0f);
  // Both volumes are set together, so the other one is passed back as it stands.
  if (music)
    a.setVolumes(v, a.effectsVolume());
  else
    a.setVolumes(a.musicVolume(), v);
}

// From 0.34 a step up gives round(4.4) / 10 = 0.4; a step beyond either end is clamped by
// setValue.
void VolumeSlider::adjust(int direction) {
  // Rounded to the step so repeated presses land on 0 and 1 exactly.
  setValue(std::round(value() * 10.0f + static_cast<float>(direction)) / 10.0f);
}

void VolumeSlider::update() {
  auto* button = gameObject().getComponent<Button>();
  auto* rect = gameObject().getComponent<RectTransform>();
  if (button && rect && button->pressed()) {
    Rect r = rect->screenRect(engine().ui().screen());
    float width = r.size().x;
    // A track without width would divide by zero.
    if (width > 0) setValue((engine().input().pointerPosition().x - r.min.x) / width);
  }
  // Done after the pointer is handled, so the fill shows this frame's change.
  if (fill) fill->setFillAmount(value());
}

}  // namespace furrow::game
