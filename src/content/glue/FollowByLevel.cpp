#include "content/glue/FollowByLevel.h"

#include <algorithm>

#include "engine/render_components.h"
#include "game/camera/CameraState.h"
#include "game/camera/SmoothFollow.h"
#include "game/camera/UtilitySmoothFollow.h"
#include "game/state/LevelChoice.h"

namespace furrow::content {

void FollowByLevel::describe(Type<FollowByLevel>& t) { t.field("levels", &FollowByLevel::levels); }

void FollowByLevel::choose() {
  const int mode = game::CameraState::of(*this).PivotChange;
  const bool driving =
      std::find(levels.begin(), levels.end(), game::LevelChoice::of(*this).LevelCounter) != levels.end() && mode != 5 &&
      mode != 6;
  // A component enabled in the first frame starts in that same pass, so it finds its pivot before
  // it first places the camera.
  if (auto* follow = getComponent<game::SmoothFollow>(); follow && follow->enabled() != driving)
    follow->setEnabled(driving);
  if (auto* follow = getComponent<game::UtilitySmoothFollow>(); follow && follow->enabled() == driving)
    follow->setEnabled(!driving);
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
        camera->focusBody = target->parent();  // the pivot's body: a vehicle never fades itself
      }
}

}  // namespace furrow::content
