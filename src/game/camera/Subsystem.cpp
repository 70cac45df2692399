/*
 * Enters the camera component types in the engine's registry, each under a fixed string.
 */
#include "engine/registry.h"
#include "game/Game.h"
#include "game/camera/Arrow.h"
#include "game/camera/Arrow2.h"
#include "game/camera/CameraShake.h"
#include "game/camera/SmoothFollow.h"
#include "game/camera/TrafficChild.h"
#include "game/camera/TransformObject.h"
#include "game/camera/UtilitySmoothFollow.h"
#include "game/camera/Waypoint.h"

namespace furrow::game::camera {

// `GuidanceArrow` has no entry: its protected constructor needs a tag, so only the arrows derived
// from it can be created. A new camera component needs its own line here.
void registerTypes() {
  Registry& r = registry();
  r.add<SmoothFollow>("SmoothFollow");
  r.add<UtilitySmoothFollow>("UtilitySmoothFollow");
  r.add<Arrow>("Arrow");
  r.add<Arrow2>("Arrow2");
  r.add<TransformObject>("TransformObject");
  r.add<TrafficChild>("TrafficChild");
  r.add<CameraShake>("CameraShake");
  r.add<Waypoint>("Waypoint");
}

// The camera components keep no class-wide values.

}  // namespace furrow::game::camera
