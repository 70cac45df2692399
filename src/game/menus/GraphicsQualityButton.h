// The settings screen's graphics choice: each press steps round low quality (blob shadows, no
// particles: the cheapest frames), medium (a small shadow map from the sun, particles) and high (a
// large one, smoothed edges), and the label says which is in use. The choice is the engine's
// settings' `quality`; the windowed game hands it to the renderer and keeps it in the settings file.
#pragma once

#include "engine/component.h"
#include "engine/registry.h"

namespace furrow {
class Text;
}

namespace furrow::game {

class GraphicsQualityButton : public Component {
 public:
  Weak<Text> label;  // shows "Graphics: low", "Graphics: medium" or "Graphics: high"

  static void describe(Type<GraphicsQualityButton>& t);
  void start() override;
  void Toggle();

 private:
  void show();
};

}  // namespace furrow::game
