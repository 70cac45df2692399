/*
 * Builds a headless engine from the test program's own types and assets and hands tests its scene
 * objects.
 */
#include "support/SceneFixture.h"

#include "content/Content.h"
#include "engine/physics/physics.h"
#include "engine/trace.h"

namespace furrow::test {

SceneFixture::SceneFixture(std::string dataDir, int fps) {
  prepareTypes();
  EngineConfig config;
  config.dataDir = std::move(dataDir);
  config.fps = fps;
  config.headless = true;
  config.fontFile = FURROW_FONT_FILE;  // for a renderer made over this engine (RenderFixture)
  engine_ = std::make_unique<Engine>(config);
  engine_->log().setEcho(false);
  engine_->trace().keepInMemory(true);
  engine_->setPhysics(makePhysics(*engine_));
  prepareAssets(*engine_);
}

SceneFixture::~SceneFixture() = default;

void SceneFixture::load(std::string_view json, std::string_view name) {
  std::string error;
  // A failed ASSERT_TRUE only returns from load(); the calling test carries on unless it checks
  // for the failure.
  ASSERT_TRUE(engine_->loadSceneFromText(json, name, error)) << error;
}

GameObject& SceneFixture::object(std::string_view nameOrPath) {
  GameObject* o = engine_->scene().findAny(nameOrPath);
  // ASSERT_TRUE needs a void function, so a miss here has to throw.
  if (!o) throw LookupFailed("no object '" + std::string(nameOrPath) + "' in the scene");
  return *o;
}

}  // namespace furrow::test
