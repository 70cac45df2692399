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

namespace {
constexpr float kFocusShare = 0.35f;  // of the pivot's height above its body: where the focus is
}  // namespace

void FollowByLevel::lateUpdate() {
  auto* camera = getComponent<Camera>();
  if (!camera) return;
  camera->hasFocus = false;
  for (game::FollowCamera* follow : {static_cast<game::FollowCamera*>(getComponent<game::SmoothFollow>()),
                                     static_cast<game::FollowCamera*>(getComponent<game::UtilitySmoothFollow>())})
    if (follow && follow->isActiveAndEnabled())
      if (GameObject* target = follow->target.get()) {
        GameObject* body = target->parent();  // the pivot's body: a vehicle never fades itself
        // What is looked at is the body, low in its middle: its chase pivot stands in its middle
        // (wherever the pivot of the view stands: the close view's is beside the camera), and
        // whatever stands in the line to its lower part hides most of it.
        Vec3 focus = target->transform().position();
        float reach = 0;
        if (body) {
          for (auto& child : body->children())
            if (child->compareTag("Pivot")) focus = child->transform().position();
          const float ground = body->transform().position().y;
          reach = std::max(focus.y - ground, 0.0f);  // the body reaches about as far round as that
          focus.y = ground + kFocusShare * reach;
        }
        camera->hasFocus = true;
        camera->focus = focus;
        camera->focusRadius = reach;
        camera->focusBody = body;
      }
}

}  // namespace furrow::content
