// The walking character of the delivery levels. Reaching the drop point at the camel loads the
// goods onto the camel's back and hands control to it: the character leaves the scene, the view
// fades out and back, and the camel's on-foot controller comes on. A second drop by the same
// character (shown again by the camel's arrival) passes the level.
#pragma once

#include <vector>

#include "engine/component.h"
#include "engine/registry.h"
#include "game/objectives/SceneLinks.h"

namespace furrow::game {

class DropCharacterSystem : public Component {
 public:
  Weak<GameObject> Fadingbg;
  Weak<GameObject> CamelCamViews;               // on at the first drop
  Weak<GameObject> CharCamViews;                // off 0.1 s after it
  std::vector<Weak<GameObject>> Dermonder;      // [0]: the camel, whose controller comes on
  std::vector<Weak<GameObject>> things;         // [0]: the goods carried by the character
  std::vector<Weak<GameObject>> thingsOnCamel;  // [0]: the goods on the camel's back
  int parked = 0;                               // drops made by this character

  static void describe(Type<DropCharacterSystem>& t);

  void demochar();
  void screenOn();
  void failDia();
  void success();

  void onTriggerEnter(Collider& other) override;
  void onCollisionEnter(const Collision& collision) override;

 private:
  void drop(GameObject& dropPoint);
  void firstDrop(GameObject& dropPoint);
  void fadeOverlay(float alpha, float seconds);

  SceneLinks links_{*this};
};

}  // namespace furrow::game
