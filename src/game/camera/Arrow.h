// The guidance arrow that faces the destination (the object tagged "Destination").
#pragma once

#include "game/camera/GuidanceArrow.h"

namespace furrow::game {

class Arrow : public GuidanceArrow {
 public:
  Arrow() : GuidanceArrow("Destination") {}
  static void describe(Type<Arrow>& t) { describeArrow(t); }
};

}  // namespace furrow::game
