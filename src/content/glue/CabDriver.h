// The farmer at the wheel: a figure in the cab, drawn while the player drives. Once the vehicle is
// parked and the farmer has stepped out (the on-foot camera modes), the cab stays empty for the
// rest of the level; nothing puts him back in.
#pragma once

#include "engine/component.h"
#include "engine/registry.h"

namespace furrow::content {

class CabDriver : public Component {
 public:
  static void describe(Type<CabDriver>& t);
  void start() override { check(); }
  void update() override { check(); }

 private:
  void check();
};

}  // namespace furrow::content
