/*
 * start() schedules LoadingUp() by name, so the string there must stay the same as the one
 * registered in describe().
 */
#include "game/menus/LoadingScene.h"

#include "engine/host.h"
#include "game/state/Progress.h"

namespace furrow::game {

void LoadingScene::describe(Type<LoadingScene>& t) {
  t.field("fill", &LoadingScene::fill)
      .field("loadlevel", &LoadingScene::loadlevel)
      .method("LoadingUp", &LoadingScene::LoadingUp);
}

void LoadingScene::start() { invoke("LoadingUp", kShowSeconds); }

void LoadingScene::LoadingUp() { engine().loadScene(scenes::MainMenu); }

}  // namespace furrow::game
