#include "content/glue/FollowByLevel.h"

#include <algorithm>

#include "engine/render_components.h"

#include "game/camera/SmoothFollow.h"
#include "game/camera/UtilitySmoothFollow.h"
#include "game/state/StaticVariables.h"

namespace furrow::content {

void FollowByLevel::describe(Type<FollowByLevel>& t) { t.field("levels", &FollowByLevel::levels); }

void FollowByLevel::start() {
  const bool driving = std::find(levels.begin(), levels.end(), game::StaticVariables::LevelCounter) != levels.end();
  // A component enabled here starts in this same pass, so it finds its pivot before the first frame.
  if (auto* follow = getComponent<game::SmoothFollow>()) follow->setEnabled(driving);
  if (auto* follow = getComponent<game::UtilitySmoothFollow>()) follow->setEnabled(!driving);
}

void FollowByLevel::lateUpdate() {
  auto* camera = getComponent<Camera>();
  if (!camera) return;
  camera->hasFocus = false;
  for (game::FollowCamera* follow : {static_cast<game::FollowCamera*>(getComponent<game::SmoothFollow>()),
                                     static_cast<game::FollowCamera*>(getComponent<game::UtilitySmoothFollow>())})
    if (follow && follow->isActiveAndEnabled())
      if (GameObject* target = follow->target.get()) {
        camera->hasFocus = true;
        camera->focus = target->transform().position();
      }
}

}  // namespace furrow::content
