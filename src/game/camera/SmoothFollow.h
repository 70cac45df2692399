// The gameplay camera's follow view for the driving modes 0 to 3; once the trolley is hitched
// (`LevelEnd`) mode 0 pulls back to 20 behind and 6 above.
#pragma once

#include <vector>

#include "game/camera/FollowCamera.h"

namespace furrow::game {

class SmoothFollow : public FollowCamera {
 public:
  std::vector<Weak<GameObject>> vehicle;  // the level's vehicles, for the scene's bookkeeping

  static void describe(Type<SmoothFollow>& t);

 protected:
  std::span<const View> views() const override;
};

}  // namespace furrow::game
