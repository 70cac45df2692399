#include "content/Content.h"

#include "engine/engine.h"
#include "engine/types.h"
#include "game/Game.h"

namespace furrow::content {

void registerAllTypes() {
  registerEngineTypes();
  game::registerTypes();
}

void makeAssets(Engine&) {}

}  // namespace furrow::content
