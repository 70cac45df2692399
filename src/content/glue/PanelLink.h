// A button that goes from one panel to another (the settings to the controls, the controls to the
// keys, and back), or opens or closes one: it hides `close` and shows `open`, with the click sound.
#pragma once

#include "engine/component.h"
#include "engine/registry.h"

namespace furrow::content {

class PanelLink : public Component {
 public:
  Weak<GameObject> open;   // shown by the click; none to only close
  Weak<GameObject> close;  // hidden by the click; none to only open
  static void describe(Type<PanelLink>& t);
  void Go();
};

}  // namespace furrow::content
