// The rope-pull mini game: while the pull button is held the two ropes stretch each frame toward a
// fixed scale; once the first rope's height scale reaches 0.19 the level is passed at once.
#pragma once

#include "engine/component.h"
#include "engine/math.h"
#include "engine/registry.h"
#include "game/objectives/SceneLinks.h"

namespace furrow::game {

class RopePull : public Component {
 public:
  Weak<GameObject> rope1;  // its height scale ends the game
  Weak<GameObject> rope2;  // stretched alongside
  float duration = 0;      // pull rate: each frame closes duration × frame time of the way
  Vec3 scale{0, 0, 0};     // the target, set in every pulling frame

  static void describe(Type<RopePull>& t);

  void RopePullDown();
  void RopePullup();

  void update() override;

 private:
  static constexpr float kPullUpTo = 0.2f;  // pulling stops above this height scale
  static constexpr float kFinish = 0.19f;

  bool start = false;  // the pull button is held
  SceneLinks links_{*this};
};

}  // namespace furrow::game
