// The follow view with the on-foot modes: modes 0 to 3 while driving (a close view in mode 0 of
// level 1), 5 after the tractor's arrival and 6 after the character reaches its target.
#pragma once

#include "game/camera/FollowCamera.h"

namespace furrow::game {

class UtilitySmoothFollow : public FollowCamera {
 public:
  static void describe(Type<UtilitySmoothFollow>& t);

 protected:
  std::span<const View> views() const override;
};

}  // namespace furrow::game
