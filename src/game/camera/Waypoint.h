// The waypoint: an arrow on the HUD that points the driver to where the level asks them to go next.
// One sits in each level's objects with the places of its driving phase in order (the implement to
// hitch, the field, the destination); the first of them still active is the target, so hitching an
// implement (which hides the free-standing one) moves it on. While the target is on screen the
// arrow hovers just above the vehicle as the screen shows it, pointing the way from the vehicle to
// the target; when the
// target is off screen the arrow stands at the edge of the free part of the screen on the way to
// it: inside `area` (the screen below the ad banner's strip) and clear of everything else the HUD
// draws, its controls and readouts. It is hidden on foot and on the camel (which have arrows of
// their own), while a guidance arrow rides on the vehicle, and when the player has switched it off
// in the settings.
#pragma once

#include <vector>

#include "engine/component.h"
#include "engine/math.h"
#include "engine/registry.h"
#include "engine/ui.h"

namespace furrow {
class Camera;
}

namespace furrow::game {

class Waypoint : public Component {
 public:
  std::vector<Weak<GameObject>> legs;  // where to go, in order
  Weak<GameObject> arrow;              // the HUD image, drawn pointing up when not turned
  Weak<RectTransform> area;            // where on the HUD the arrow may stand; the whole screen without it
  float gap = 12;                      // canvas units between the vehicle's top on the screen and the arrow

  static void describe(Type<Waypoint>& t);
  void lateUpdate() override;
  void onDisable() override;

  // The place pointed at now; null while the arrow is hidden.
  GameObject* target() const { return shown_ ? current_.get() : nullptr; }

  // How far a box of half size `half` can move from `from` along the unit vector `way` before it
  // leaves `bounds` or touches one of `obstacles` (an obstacle it starts in does not stop it).
  static float reach(Vec2 from, Vec2 way, Vec2 half, const Rect& bounds, const std::vector<Rect>& obstacles);

 private:
  // The first active leg; null when every one is done.
  GameObject* nextLeg() const;
  // The vehicle being driven: the active one tagged "Player" with a vehicle controller.
  GameObject* drivenVehicle() const;
  bool guidedAlready(GameObject& vehicle) const;
  void show(bool on);
  // Everything else the arrow's canvas draws now, in screen pixels: what the arrow keeps clear of.
  std::vector<Rect> drawnBeside(GameObject& canvas, Vec2 screen) const;
  // The vehicle's meshes as the screen shows them; false when part of it is behind the camera.
  bool vehicleOnScreen(GameObject& vehicle, const Camera& camera, Vec2 screen, Rect& out);

  Weak<GameObject> current_;
  bool shown_ = false;
  // The box round the vehicle's meshes in its own space, made once per vehicle.
  Weak<GameObject> measured_;
  Vec3 boundsMin_{0}, boundsMax_{0};
};

}  // namespace furrow::game
