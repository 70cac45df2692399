// The world of the game's own test programs: every type of the game, its assets, and its shipped
// scenes. Each fixture's engine is a new run of the game (its run state starts afresh).
#include "content/Content.h"
#include "engine/texts.h"
#include "support/SceneFixture.h"

namespace furrow::test {

void prepareTypes() { content::registerAllTypes(); }

// The game's own words too: its components show the shipped text table's texts.
void prepareAssets(Engine& engine) {
  content::prepareEngine(engine);
  engine.texts().load(FURROW_SCENES_DIR);
}

void SceneFixture::loadShipped(std::string_view name) {
  if (engine_->buildList().entries().empty()) {
    std::string error;
    ASSERT_TRUE(engine_->buildList().load(std::string(FURROW_SCENES_DIR) + "/build", error)) << error;
  }
  bool loaded = engine_->loadSceneNow(name);
  auto& recent = engine_->log().recent();
  ASSERT_TRUE(loaded) << "could not load " << name << ": " << (recent.empty() ? "" : recent.back().second);
}

}  // namespace furrow::test
