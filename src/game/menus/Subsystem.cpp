/*
 * Enters nine menu component types in the engine's registry, each under a string equal to its
 * class name; a further component type for the menus needs its own line here.
 */
#include "engine/registry.h"
#include "game/Game.h"
#include "game/menus/FillingBaar.h"
#include "game/menus/GameOverScript.h"
#include "game/menus/LevelSelection.h"
#include "game/menus/LoadingScene.h"
#include "game/menus/MainMenu.h"
#include "game/menus/PaintShop.h"
#include "game/menus/SettingButton.h"
#include "game/menus/StarBurst.h"
#include "game/menus/VehicleSelection.h"
#include "game/menus/WebLinks.h"

namespace furrow::game::menus {

void registerTypes() {
  // Held by reference, so the entries go into the registry itself and not into a local copy.
  Registry& r = registry();
  r.add<GameOverScript>("GameOverScript");
  r.add<LevelSelection>("LevelSelection");
  r.add<LoadingScene>("LoadingScene");
  r.add<MainMenu>("MainMenu");
  r.add<VehicleSelection>("VehicleSelection");
  r.add<FillingBaar>("FillingBaar");
  r.add<SettingButton>("SettingButton");
  r.add<PaintShop>("PaintShop");
  r.add<StarBurst>("StarBurst");
}

}  // namespace furrow::game::menus
