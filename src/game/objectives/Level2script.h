// A crop: touched by the picker "polySurface27" it counts on the shared counter and vanishes. More
// than 240 picked crops pass the level.
#pragma once

#include "engine/component.h"
#include "engine/registry.h"
#include "game/objectives/SceneLinks.h"

namespace furrow::game {

class Level2script : public Component {
 public:
  Weak<GameObject> Fadingbg;  // filled when the scene starts

  static void describe(Type<Level2script>& t);

  void start() override;
  void onTriggerEnter(Collider& other) override;

 private:
  static constexpr int kCropsToPass = 240;  // the level needs more than this

  void LevelSuccess();

  SceneLinks links_{*this};
};

}  // namespace furrow::game
