#include "support/SceneFixture.h"

#include "content/Content.h"
#include "engine/physics/physics.h"
#include "engine/trace.h"
#include "game/Game.h"

namespace furrow::test {

SceneFixture::SceneFixture(std::string dataDir, int fps) {
  content::registerAllTypes();
  game::restoreRunStartState();
  EngineConfig config;
  config.dataDir = std::move(dataDir);
  config.fps = fps;
  config.headless = true;
  engine_ = std::make_unique<Engine>(config);
  engine_->log().setEcho(false);
  engine_->trace().keepInMemory(true);
  engine_->setPhysics(makePhysics(*engine_));
  content::makeAssets(*engine_);
}

SceneFixture::~SceneFixture() = default;

void SceneFixture::load(std::string_view json, std::string_view name) {
  std::string error;
  ASSERT_TRUE(engine_->loadSceneFromText(json, name, error)) << error;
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

GameObject& SceneFixture::object(std::string_view nameOrPath) {
  GameObject* o = engine_->scene().findAny(nameOrPath);
  if (!o) {
    ADD_FAILURE() << "no object '" << nameOrPath << "' in the scene";
    static Scene* dummyScene = nullptr;
    (void)dummyScene;
    std::abort();
  }
  return *o;
}

}  // namespace furrow::test
