// The world of the engine's test program: the engine's own types only. The engine is tested without
// the game, so that its tests show what the engine itself promises.
#include "engine/types.h"
#include "support/SceneFixture.h"

namespace furrow::test {

void prepareTypes() { registerEngineTypes(); }

void prepareAssets(Engine&) {}

}  // namespace furrow::test
