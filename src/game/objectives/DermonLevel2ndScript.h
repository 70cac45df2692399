// The camel of the delivery levels. Each arrival at an object tagged "Destination" is counted: the
// first lets the camel lie down and the character step off, the last unloads the goods and passes
// the level, and in level 10 a stop on the way between them unloads the child and lets the camel
// stand up again. Hazards fail the level.
#pragma once

#include <vector>

#include "engine/component.h"
#include "engine/registry.h"
#include "game/objectives/SceneLinks.h"

namespace furrow {
class Animation;
}

namespace furrow::game {

class DermonLevel2ndScript : public Component {
 public:
  Weak<GameObject> Fadingbg;
  Weak<GameObject> CamViews;                          // the camel's camera views; off when the character steps off
  Weak<GameObject> camelArrow;                        // carries an Arrow, re-pointed at the next destination
  std::vector<Weak<GameObject>> NextTarget;           // [0]: shown at the first arrival; [1]: at level 10's stop
  std::vector<Weak<GameObject>> Character;            // [0]: the walking character, shown when it steps off
  std::vector<Weak<GameObject>> things;               // [0]: the goods on the camel's back
  std::vector<Weak<GameObject>> thingsOnDestination;  // [0]: the goods as delivered
  int parked = 0;                                     // arrivals counted by this camel
  Weak<Animation> ObjAnim;

  static void describe(Type<DermonLevel2ndScript>& t);

  void demochar();
  void screenOn();
  void fail();
  void success();
  void Level10StandUp();

  void onTriggerEnter(Collider& other) override;
  void onCollisionEnter(const Collision& collision) override;

 private:
  void arrive(GameObject& destination);
  void firstArrival(GameObject& destination);
  void stopOnTheWay(GameObject& destination);
  void delivery(GameObject& destination);
  void unload(GameObject& destination);
  void pointArrowAtNextDestination();
  void fadeOverlay(float alpha, float seconds);
  void setOwnController(bool on);

  SceneLinks links_{*this};
};

}  // namespace furrow::game
