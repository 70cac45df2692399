#include "game/camera/Waypoint.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/assets.h"
#include "engine/engine.h"
#include "engine/physics/physics.h"
#include "engine/render_components.h"
#include "engine/scene.h"
#include "engine/settings.h"
#include "game/camera/CameraState.h"
#include "game/camera/GuidanceArrow.h"

namespace furrow::game {

namespace {
// Camera modes from which the player is on foot or on the camel.
constexpr int kOnFootModes = 5;
// Closer than this on screen, the target is as good as reached: the arrow keeps its last turn
// rather than spinning about a point under it.
constexpr float kSteadyPixels = 12;
// Points this close to the camera, or behind it, have no place on the screen.
constexpr float kNearest = 0.3f;

constexpr float kFar = std::numeric_limits<float>::max();

// Where along the ray from `from` along `way` it enters the box, or kFar when it misses it; a ray
// that starts inside enters at once (0).
float entry(Vec2 from, Vec2 way, const Rect& box) {
  float enter = 0, leave = kFar;
  for (int axis = 0; axis < 2; ++axis) {
    if (std::abs(way[axis]) < 1e-6f) {
      if (from[axis] <= box.min[axis] || from[axis] >= box.max[axis]) return kFar;
      continue;
    }
    float a = (box.min[axis] - from[axis]) / way[axis], b = (box.max[axis] - from[axis]) / way[axis];
    enter = std::max(enter, std::min(a, b));
    leave = std::min(leave, std::max(a, b));
  }
  return enter < leave ? enter : kFar;
}

bool wholeScreen(const Rect& r, Vec2 screen) {
  return r.min.x <= 1 && r.min.y <= 1 && r.max.x >= screen.x - 1 && r.max.y >= screen.y - 1;
}
}  // namespace

void Waypoint::describe(Type<Waypoint>& t) {
  t.field("legs", &Waypoint::legs)
      .field("arrow", &Waypoint::arrow)
      .field("area", &Waypoint::area)
      .field("gap", &Waypoint::gap);
}

float Waypoint::reach(Vec2 from, Vec2 way, Vec2 half, const Rect& bounds, const std::vector<Rect>& obstacles) {
  float t = kFar;
  for (int axis = 0; axis < 2; ++axis) {
    if (way[axis] > 1e-6f) t = std::min(t, (bounds.max[axis] - half[axis] - from[axis]) / way[axis]);
    if (way[axis] < -1e-6f) t = std::min(t, (bounds.min[axis] + half[axis] - from[axis]) / way[axis]);
  }
  for (const Rect& o : obstacles) {
    const Rect grown{o.min - half, o.max + half};
    if (grown.min.x < from.x && from.x < grown.max.x && grown.min.y < from.y && from.y < grown.max.y) continue;
    t = std::min(t, entry(from, way, grown));
  }
  return std::max(t, 0.0f);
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

std::vector<Rect> Waypoint::drawnBeside(GameObject& canvas, Vec2 screen) const {
  std::vector<Rect> out;
  const GameObject* own = arrow.get();
  const Rect whole{Vec2(0, 0), screen};
  const Rect safe = engine().ui().safeArea().inside(screen);
  // Down the tree with each rectangle worked out once from its parent's, as screenRect lays it out
  // (a rectangle under a canvas, or under an object without one, is laid out in the whole screen).
  auto walk = [&](auto& self, const GameObject& o, const Rect& within, float scale) -> void {
    if (!o.activeInHierarchy() || &o == own) return;
    const auto* canvasHere = o.getComponent<Canvas>();
    if (canvasHere) scale = canvasHere->scaleFor(screen);
    Rect inside = whole;
    if (auto* r = o.getComponent<RectTransform>()) {
      const Rect at = r->rectWithin(within, scale, safe);
      const auto* image = o.getComponent<Image>();
      const auto* text = o.getComponent<Text>();
      const bool drawn = (image && image->enabled() && image->color.a > 0) ||
                         (text && text->enabled() && !text->text.empty() && text->color.a > 0);
      // Layers over the whole screen (a fade) lie under everything; they are no obstacle.
      if (drawn && at.size().x > 0 && at.size().y > 0 && !wholeScreen(at, screen)) out.push_back(at);
      if (!canvasHere) inside = at;
    }
    for (const auto& child : o.children()) self(self, *child, inside, scale);
  };
  Rect within = whole;
  if (const GameObject* p = canvas.parent(); p && !p->getComponent<Canvas>())
    if (const auto* pr = p->getComponent<RectTransform>()) within = pr->screenRect(screen);
  const Canvas* above = canvas.getComponentInParent<Canvas>();
  walk(walk, canvas, within, above ? above->scaleFor(screen) : 1.0f);
  return out;
}

bool Waypoint::vehicleOnScreen(GameObject& vehicle, const Camera& camera, Vec2 screen, Rect& out) {
  // The meshes where they are made (a run that draws nothing makes none: its colliders stand in).
  const Assets& assets = engine().assets();
  bool any = false, seen = true;
  out = Rect{Vec2(kFar), Vec2(-kFar)};
  auto take = [&](const Transform& t, Vec3 lo, Vec3 hi) {
    for (int k = 0; k < 8; ++k) {
      const Vec3 corner(k & 1 ? hi.x : lo.x, k & 2 ? hi.y : lo.y, k & 4 ? hi.z : lo.z);
      const Vec3 p = camera.worldToScreen(t.transformPoint(corner), screen);
      seen = seen && p.z > kNearest;
      out = Rect{glm::min(out.min, Vec2(p.x, p.y)), glm::max(out.max, Vec2(p.x, p.y))};
      any = true;
    }
  };
  auto walk = [&](auto& self, GameObject& o) -> void {
    if (!o.activeInHierarchy()) return;
    if (auto* r = o.getComponent<MeshRenderer>(); r && r->enabled())
      if (const Mesh* m = assets.drawn() ? assets.mesh(r->mesh) : nullptr)
        take(o.transform(), m->boundsMin, m->boundsMax);
    for (const auto& child : o.children()) self(self, *child);
  };
  walk(walk, vehicle);
  if (!any)
    for (auto* box : vehicle.getComponents<BoxCollider>())
      if (!box->isTrigger) take(vehicle.transform(), box->center - box->size * 0.5f, box->center + box->size * 0.5f);
  return any && seen;
}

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
  // In screen pixels from here on.
  const Vec2 screen = engine().ui().screen();
  const float pixels = canvas->scaleFor(screen);  // screen pixels to a canvas unit
  const Rect bounds = area ? area->screenRect(screen) : Rect{Vec2(0, 0), screen};
  const Vec2 half = rect->sizeDelta * pixels * 0.5f;
  const std::vector<Rect> obstacles = drawnBeside(canvas->gameObject(), screen);
  const Vec2 middle = bounds.center();
  const Vec3 there = camera->worldToScreen(goal->transform().position(), screen);
  const Vec2 goalAt(there.x, there.y);

  Vec2 at, towards;
  if (there.z > kNearest && Rect{Vec2(0, 0), screen}.contains(goalAt)) {
    // Just above the vehicle. Where the free part of the screen ends before that (a readout at the
    // top, the banner's strip), beside the vehicle's top, on the target's side first; failing all,
    // as near to above it as the free part lets it.
    Rect body;
    std::vector<Vec2> wanted{middle};
    if (vehicleOnScreen(*vehicle, *camera, screen, body)) {
      const float aside = (body.size().x * 0.5f + gap * pixels + half.x) * (goalAt.x < body.center().x ? -1 : 1);
      const float c = body.center().x, y = body.max.y - half.y;
      wanted = {Vec2(c, body.max.y + gap * pixels + half.y), Vec2(c + aside, y), Vec2(c - aside, y)};
    }
    for (size_t i = 0; i < wanted.size(); ++i) {
      const float distance = glm::length(wanted[i] - middle);
      const Vec2 way = distance > 1e-3f ? (wanted[i] - middle) / distance : Vec2(0, 1);
      const float free = reach(middle, way, half, bounds, obstacles);
      if (i == 0) at = middle + way * std::min(distance, free);
      if (free >= distance) {
        at = wanted[i];
        break;
      }
    }
    // The way from the vehicle, which the arrow stands for: a target just ahead of it shows lower
    // on the screen than an arrow over its roof.
    const Vec3 from = camera->worldToScreen(vehicle->transform().position(), screen);
    towards = goalAt - (from.z > kNearest ? Vec2(from.x, from.y) : at);
  } else {
    // Off the screen's edge the arrow stands at the free part's edge on the way there, pointing at
    // it. Behind the camera the projection is mirrored through the screen's centre: turn it back.
    const bool behind = there.z <= kNearest;
    Vec2 way = behind ? screen * 0.5f - goalAt : goalAt - middle;
    way = glm::length(way) > 1e-3f ? glm::normalize(way) : Vec2(0, -1);
    at = middle + way * reach(middle, way, half, bounds, obstacles);
    towards = behind ? way * kFar : goalAt - at;
  }
  // The arrow's place in its parent: where it stands with no offset, moved on to `at`.
  rect->anchoredPosition = Vec2(0, 0);
  rect->anchoredPosition = (at - rect->screenRect(screen).center()) / pixels;
  if (glm::length(towards) > kSteadyPixels) {
    // The image points up; a turn is counterclockwise.
    const float degrees = std::atan2(-towards.x, towards.y) * kRadToDeg;
    a->transform().setLocalRotation(fromEuler(Vec3(0, 0, degrees)));
  }
  show(true);
}

}  // namespace furrow::game
