#include "engine/registry.h"
#include "game/Game.h"
#include "game/tools/AlphaButtonClickMask.h"
#include "game/tools/ScreenShot.h"

namespace furrow::game::tools {

void registerTypes() {
  Registry& r = registry();
  r.add<ScreenShot>("ScreenShot");
  r.add<AlphaButtonClickMask>("AlphaButtonClickMask");
}

// The tools keep no class-wide values: a capture count belongs to its component.

}  // namespace furrow::game::tools
