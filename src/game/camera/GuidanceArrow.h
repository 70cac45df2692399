// What Arrow and Arrow2 share: on its first frame the arrow takes the object carrying its tag as
// `target`, and every frame it turns to face it, world up kept up. Without a target (none tagged,
// or the target destroyed) it keeps its orientation. Other components may set `target` at any time.
#pragma once

#include "engine/component.h"
#include "engine/registry.h"

namespace furrow::game {

class GuidanceArrow : public Component {
 public:
  Weak<GameObject> target;

  void start() override;
  void update() override;

 protected:
  explicit GuidanceArrow(const char* tag) : tag_(tag) {}
  template <class T>
  static void describeArrow(Type<T>& t) {
    t.field("target", &T::target);
  }

 private:
  const char* tag_;
};

}  // namespace furrow::game
