// On the player's vehicle (beside its rigid body and trigger volume). Reaching the destination parks
// the vehicle and hands over to the on-foot character in the odd levels, and passes the level in the
// even ones. Any collision of the vehicle's body is a crash: it offers the watch-ad second chance
// while that button is interactable, and fails the level otherwise. The crash that offered the
// second chance goes on for as long as the vehicle touches anything (the rebound off what it hit,
// sliding along it into the next bush): only a crash after it has come free counts again.
#pragma once

#include <vector>

#include "engine/component.h"
#include "engine/registry.h"

namespace furrow::game {

class MainScript;

class TractorScript : public Component {
 public:
  Weak<MainScript> _main;

  static void describe(Type<TractorScript>& t);

  void onTriggerEnter(Collider& other) override;
  void onCollisionEnter(const Collision& collision) override;
  void onCollisionExit(const Collision& collision) override;

  // How long the vehicle must have touched nothing before a touch is a new crash.
  static constexpr double kFreeSeconds = 1.5;

 private:
  struct Contact {
    Weak<GameObject> other;
    int touching = 0;  // contacts with it going on now
  };
  void park(GameObject& destinationTrigger);
  bool touchingAnything() const;
  Contact& contactWith(GameObject& other);

  std::vector<Contact> contacts_;
  bool forgiving_ = false;  // a second chance was offered, and no crash has come since
  double freeSince_ = 0;    // scaled seconds: when the vehicle last stopped touching anything
};

}  // namespace furrow::game
