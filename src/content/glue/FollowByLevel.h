// Chooses the gameplay camera's follow view by level. Both follow components sit on the camera and
// would each place it every frame; only one may run. The levels listed (driving only, no on-foot
// phase) use the view whose mode 0 pulls back once the trolley is hitched; the others keep the view
// with the on-foot modes. It also tells the camera what it follows, so that whatever stands in
// between is drawn see-through.
#pragma once

#include <vector>

#include "engine/component.h"
#include "engine/registry.h"

namespace furrow::content {

class FollowByLevel : public Component {
 public:
  std::vector<int> levels;
  static void describe(Type<FollowByLevel>& t);
  void start() override;
  void lateUpdate() override;
};

}  // namespace furrow::content
