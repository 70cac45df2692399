// Stars and earnings of a level: cleared when a level starts, and on a pass set from the time
// played against the level's target time, so the results screen shows the level just played.
#pragma once

#include "engine/component.h"
#include "engine/registry.h"

namespace furrow::content {

class LevelScore : public Component {
 public:
  int earningPerStar = 100;
  static void describe(Type<LevelScore>& t);
  void start() override;
  void lateUpdate() override;
  // Three stars within half the target time, two within it, one beyond it.
  static int starsFor(float seconds, float targetSeconds);

 private:
  bool written_ = false;
};

}  // namespace furrow::content
