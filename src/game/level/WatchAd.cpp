/*
 * Turns the state of the HUD's watch-ad button into a yes or no; a missing dialogue still counts
 * as yes.
 */
#include "game/level/WatchAd.h"

#include "engine/ui.h"
#include "game/level/MainScript.h"

namespace furrow::game {

bool offerWatchAd(MainScript* hud) {
  if (!hud || !hud->watchadd || !hud->watchadd->interactable) return false;
  if (hud->watchaddialogue) hud->watchaddialogue->setActive(true);
  return true;
}

}  // namespace furrow::game
