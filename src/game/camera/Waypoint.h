// The waypoint: an arrow on the HUD that points the driver to where the level asks them to go next.
// One sits in each level's objects with the places of its driving phase in order (the implement to
// hitch, the field, the destination); the first of them still active is the target, so hitching an
// implement (which hides the free-standing one) moves it on. While the target is on screen the
// arrow hovers over the vehicle pointing at it; when it is off screen the arrow stands at the edge
// of the view's middle on the way to it, clear of the HUD's controls. It is hidden on foot and on the camel (which have
// arrows of their own), while a guidance arrow rides on the vehicle, and when the player has switched it off in the
// settings.
#pragma once

#include <vector>

#include "engine/component.h"
#include "engine/math.h"
#include "engine/registry.h"

namespace furrow::game {

class Waypoint : public Component {
 public:
  std::vector<Weak<GameObject>> legs;  // where to go, in order
  Weak<GameObject> arrow;              // the HUD image, drawn pointing up when not turned
  float lift = 6;                      // metres over the vehicle where the arrow hovers
  // Where the arrow's centre may go, in canvas units about the screen's centre: the middle of the
  // view, clear of the HUD's columns at the sides, the bar at the top and the pedals and work
  // buttons at the bottom on every screen shape. A target beyond it has the arrow at its edge.
  float halfWidth = 220, above = 90, below = 40;

  static void describe(Type<Waypoint>& t);
  void lateUpdate() override;
  void onDisable() override;

  // The place pointed at now; null while the arrow is hidden.
  GameObject* target() const { return shown_ ? current_.get() : nullptr; }

 private:
  // The first active leg; null when every one is done.
  GameObject* nextLeg() const;
  // The vehicle being driven: the active one tagged "Player" with a vehicle controller.
  GameObject* drivenVehicle() const;
  bool guidedAlready(GameObject& vehicle) const;
  void show(bool on);

  Weak<GameObject> current_;
  bool shown_ = false;
};

}  // namespace furrow::game
