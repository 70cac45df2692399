// A vehicle's body in the paint the player chose in the garage: on its first frame the mesh of the
// MeshRenderer on the same object becomes the chosen scheme's. The garage shows a scheme before it
// is bought through `show`.
#pragma once

#include <string>

#include "engine/component.h"
#include "engine/registry.h"

namespace furrow::game {

class Paintwork : public Component {
 public:
  std::string vehicle;  // "tractor" or "harvester": whose schemes

  static void describe(Type<Paintwork>& t);
  void start() override;
  // Draws the body in scheme `scheme` of the vehicle (an unknown one draws the vehicle's own).
  void show(int scheme);
  // The body in the scheme in use.
  void showChosen();
};

}  // namespace furrow::game
