// Chooses the gameplay camera's follow view. Both follow components sit on the camera and would
// each place it every frame; only one runs. In the levels listed the vehicle is driven from the
// chase view whose mode 0 pulls back once the trolley is hitched; once the player is on foot (the
// arrival modes 5 and 6), and in the other levels, the view with the on-foot modes runs. It also
// tells the camera what it follows (the middle of the body its pivot rides on: the body's own
// "Pivot"), so that whatever stands in between is drawn see-through.
#pragma once

#include <vector>

#include "engine/component.h"
#include "engine/registry.h"

namespace furrow::content {

class FollowByLevel : public Component {
 public:
  std::vector<int> levels;
  static void describe(Type<FollowByLevel>& t);
  void start() override { choose(); }
  void update() override { choose(); }
  void lateUpdate() override;

 private:
  void choose();
};

}  // namespace furrow::content
