// A loading screen: 0.1 s after it starts it loads the gameplay scene in the background with the
// switch held, and every frame shows the load's progress in the bar. Once the scene is loaded (the
// bar stops at 0.9, the progress of a loaded scene waiting for its switch) the switch is allowed.
#pragma once

#include "engine/component.h"
#include "engine/registry.h"
#include "engine/routine.h"
#include "engine/ui.h"

namespace furrow {
class AsyncLoad;
class Image;
}  // namespace furrow

namespace furrow::game {

class FillingBaar : public Component {
 public:
  Weak<Image> LoadingBar;
  AsyncLoad* async = nullptr;  // the running load; null until it starts

  static void describe(Type<FillingBaar>& t);
  void start() override;
  void update() override;

 private:
  Routine startLoad();
};

}  // namespace furrow::game
