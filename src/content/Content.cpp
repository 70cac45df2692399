/*
 * Registers component types once for the whole process, while assets and the action table are set
 * up on each engine passed in.
 */
#include "content/Content.h"

#include "content/assets/Assets.h"
#include "content/controls/Actions.h"
#include "content/glue/Types.h"
#include "engine/assets.h"
#include "engine/engine.h"
#include "engine/types.h"
#include "game/Game.h"

namespace furrow::content {

void registerAllTypes() {
  static bool done = false;
  // A repeat call returns here, so several callers can ask without registering the types again.
  if (done) return;
  done = true;
  registerEngineTypes();
  game::registerTypes();
  registerGlueTypes();
}

void makeAssets(Engine& engine) { assets::makeAll(engine.assets()); }

void prepareEngine(Engine& engine) {
  makeAssets(engine);
  useActionTable(engine);
}

}  // namespace furrow::content
