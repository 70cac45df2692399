#include "game/camera/Waypoint.h"

#include <algorithm>
#include <cmath>

#include "engine/host.h"
#include "engine/physics/physics.h"
#include "engine/render_components.h"
#include "engine/scene.h"
#include "engine/settings.h"
#include "engine/ui.h"
#include "game/camera/CameraState.h"
#include "game/camera/GuidanceArrow.h"

namespace furrow::game {

namespace {
// Camera modes from which the player is on foot or on the camel.
constexpr int kOnFootModes = 5;
// Closer than this on screen, the target is as good as reached: the arrow keeps its last turn
// rather than spinning about a point under it.
constexpr float kSteadyPixels = 12;

// The point where the ray from the rectangle's centre along `d` leaves it.
Vec2 edgeOf(const Rect& r, Vec2 d) {
  const Vec2 c = r.center(), half = r.size() * 0.5f;
  const float sx = std::abs(d.x) > 1e-6f ? half.x / std::abs(d.x) : 1e9f;
  const float sy = std::abs(d.y) > 1e-6f ? half.y / std::abs(d.y) : 1e9f;
  return c + d * std::min(sx, sy);
}
}  // namespace

void Waypoint::describe(Type<Waypoint>& t) {
  t.field("legs", &Waypoint::legs)
      .field("arrow", &Waypoint::arrow)
      .field("lift", &Waypoint::lift)
      .field("halfWidth", &Waypoint::halfWidth)
      .field("above", &Waypoint::above)
      .field("below", &Waypoint::below);
}

GameObject* Waypoint::nextLeg() const {
  for (const Weak<GameObject>& leg : legs)
    if (leg && leg.get()->activeInHierarchy()) return leg.get();
  return nullptr;
}

GameObject* Waypoint::drivenVehicle() const {
  for (GameObject* o : scene().findAllWithTag("Player"))
    if (auto* controller = o->getComponent<VehicleController>(); controller && controller->isActiveAndEnabled())
      return o;
  return nullptr;
}

bool Waypoint::guidedAlready(GameObject& vehicle) const {
  bool guided = false;
  scene().eachComponent<GuidanceArrow>([&](GuidanceArrow& a) {
    if (guided || !a.isActiveAndEnabled()) return;
    for (GameObject* o = &a.gameObject(); o && !guided; o = o->parent()) guided = o == &vehicle;
  });
  return guided;
}

void Waypoint::show(bool on) {
  shown_ = on;
  if (GameObject* a = arrow.get(); a && a->activeSelf() != on) a->setActive(on);
}

void Waypoint::onDisable() { show(false); }

void Waypoint::lateUpdate() {
  GameObject* vehicle = drivenVehicle();
  GameObject* goal = nextLeg();
  current_ = goal;
  Camera* camera = Camera::viewOf(scene());
  GameObject* a = arrow.get();
  auto* rect = a ? a->getComponent<RectTransform>() : nullptr;
  Canvas* canvas = rect ? rect->canvas() : nullptr;
  if (!engine().settings().waypoint || !vehicle || !goal || !camera || !canvas ||
      CameraState::of(*this).PivotChange >= kOnFootModes || guidedAlready(*vehicle)) {
    show(false);
    return;
  }
  // In screen pixels from here on; the arrow is anchored at its canvas's centre.
  const Vec2 screen = engine().ui().screen();
  const float pixels = canvas->scaleFor(screen);  // screen pixels to a canvas unit
  const Vec2 centre = screen * 0.5f;
  const Rect safe{centre - Vec2(halfWidth, below) * pixels, centre + Vec2(halfWidth, above) * pixels};
  const Vec3 over = camera->worldToScreen(vehicle->transform().position() + Vec3(0, lift, 0), screen);
  const Vec3 there = camera->worldToScreen(goal->transform().position(), screen);
  const Vec2 goalAt(there.x, there.y);

  Vec2 at, towards;
  if (there.z > 0 && Rect{Vec2(0, 0), screen}.contains(goalAt)) {
    at = glm::clamp(Vec2(over.x, over.y), safe.min, safe.max);
    towards = goalAt - at;
  } else {
    // Behind the camera the projection is mirrored through the centre: turn it back.
    towards = (goalAt - safe.center()) * (there.z > 0 ? 1.0f : -1.0f);
    if (glm::length(towards) < 1e-3f) towards = Vec2(0, -1);
    at = edgeOf(safe, glm::normalize(towards));
  }
  rect->anchoredPosition = (at - screen * 0.5f) / pixels;
  if (glm::length(towards) > kSteadyPixels) {
    // The image points up; a turn is counterclockwise.
    const float degrees = std::atan2(-towards.x, towards.y) * kRadToDeg;
    a->transform().setLocalRotation(fromEuler(Vec3(0, 0, degrees)));
  }
  show(true);
}

}  // namespace furrow::game
