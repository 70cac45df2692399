// The walking character of level 1: reaching the destination passes the level; hazards fail it.
#pragma once

#include "engine/component.h"
#include "engine/registry.h"
#include "game/objectives/SceneLinks.h"

namespace furrow::game {

class charcterDestinition : public Component {
 public:
  Weak<GameObject> Fadingbg;  // set in the scene

  static void describe(Type<charcterDestinition>& t);

  void failDia();
  void success();

  void onTriggerEnter(Collider& other) override;
  void onCollisionEnter(const Collision& collision) override;

 private:
  SceneLinks links_{*this};
};

}  // namespace furrow::game
