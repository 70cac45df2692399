// The guidance arrow that faces the camel's drop point (the object tagged "DropBoxChar").
#pragma once

#include "game/camera/GuidanceArrow.h"

namespace furrow::game {

class Arrow2 : public GuidanceArrow {
 public:
  Arrow2() : GuidanceArrow("DropBoxChar") {}
  static void describe(Type<Arrow2>& t) { describeArrow(t); }
};

}  // namespace furrow::game
