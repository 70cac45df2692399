// The start-up scene's controller: it shows for 2 s, then loads the main menu.
#pragma once

#include "engine/component.h"
#include "engine/registry.h"
#include "engine/ui.h"

namespace furrow {
class Image;
}

namespace furrow::game {

class LoadingScene : public Component {
 public:
  static constexpr float kShowSeconds = 2;

  Weak<Image> fill;
  bool loadlevel = false;

  static void describe(Type<LoadingScene>& t);
  void start() override;
  void LoadingUp();
};

}  // namespace furrow::game
