// What a player sees of a scene's UI, as rectangles on the screen, and the faults a layout can
// have: a text that does not fit its box, two things drawn over one another, something under the
// ad banner or outside the safe area. Texts are measured by their letters, laid out with the
// game's own font as the renderer lays them out.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "engine/engine.h"
#include "engine/platform/font.h"
#include "engine/ui.h"

namespace furrow::test {

struct Shown {
  const GameObject* object = nullptr;
  Rect rect;  // where it shows: an image's rectangle, a text's letters
  Rect box;   // the object's own rectangle
  bool text = false;
  bool backdrop = false;  // a layer over the whole screen (a dimmer, a fade): drawn under what lies on it
};

class LayoutCheck {
 public:
  // Loads the game's font; `ready()` is false (with the reason) without it.
  LayoutCheck();
  bool ready() const { return font_.loaded(); }
  const std::string& whyNot() const { return error_; }

  // Everything the canvases of the active scene draw now, in drawing order.
  std::vector<Shown> shown(Engine& engine) const;

  // The faults of what `shown` holds: texts outside their boxes, things over one another (a thing
  // and what it holds, or what holds it, may share their place), things under the banner or
  // outside the safe rectangle. One line each, naming both sides.
  std::vector<std::string> faults(const std::vector<Shown>& shown, const std::optional<Rect>& banner, Rect safe) const;

 private:
  platform::Font font_;
  std::string error_;
};

bool overlap(Rect a, Rect b, float tolerance = 1);

}  // namespace furrow::test
