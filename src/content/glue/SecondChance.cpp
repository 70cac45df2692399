#include "content/glue/SecondChance.h"

#include "engine/engine.h"
#include "engine/physics/physics.h"
#include "game/ads/AdManager.h"
#include "game/ads/AdState.h"
#include "game/level/MainScript.h"
#include "game/level/NeedleRotation.h"
#include "game/state/LevelHandOff.h"

namespace furrow::content {

void SecondChance::describe(Type<SecondChance>& t) {
  t.method("Watch", &SecondChance::Watch).method("GiveUp", &SecondChance::GiveUp);
}

void SecondChance::onEnable() { engine().time().timeScale = 0; }

void SecondChance::close() {
  engine().time().timeScale = 1;
  gameObject().setActive(false);
}

void SecondChance::Watch() {
  if (auto* ads = game::AdState::of(*this).instence.get()) ads->ShowRewardedVideo();
  GameObject* camera = scene().find("Main Camera");
  if (auto* main = camera ? camera->getComponent<game::MainScript>() : nullptr; main && main->watchadd)
    main->watchadd->interactable = false;  // one second chance a level
  for (auto* gauge : scene().findComponents<game::NeedleRotation>()) {
    gauge->angle = 0;
    if (gauge->needle) gauge->needle->transform().setLocalRotation(identityQuat());
  }
  // A crash that left the vehicle on its side or roof: the level goes on with it on its wheels.
  for (auto* vehicle : scene().findComponents<VehicleController>())
    if (vehicle->isActiveAndEnabled() && vehicle->isTipped()) vehicle->setUpright();
  close();
}

void SecondChance::GiveUp() {
  // Closed first, so the failure does not begin with the clock stopped.
  close();
  game::handoff::fail(*this);
}

}  // namespace furrow::content
