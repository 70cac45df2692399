// A volume slider of the settings panel: a button whose rectangle is the track. While it is held
// the pointer's place along the track sets the music or the effects volume, at once; the fill image
// shows the volume whatever set it (the settings file at start, or this slider). The platform keeps
// the volumes in the settings file. With the focus on it, a controller's left and right step it.
#pragma once

#include "engine/component.h"
#include "engine/registry.h"
#include "engine/ui.h"

namespace furrow {
class Image;
}

namespace furrow::game {

class VolumeSlider : public FocusAdjustable {
 public:
  bool music = false;  // the music volume; false: the effects volume
  Weak<Image> fill;    // a horizontally filled image showing the volume
  static void describe(Type<VolumeSlider>& t);

  // The volume this slider shows.
  float value() const;
  // Sets the volume this slider stands for (kept within 0..1).
  void setValue(float v);

  void update() override;
  void adjust(int direction) override;  // a tenth of the track a step
};

}  // namespace furrow::game
