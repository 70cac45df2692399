// The field shows the work: the field's soil is one mesh of square cells whose vertex colours
// change where the hitched implement has passed while the work counted (the field's work grew), and
// stay changed. One mesh per field, edited in place and drawn in the soil's own draw call; nothing
// is added to the scene as the work goes on.
#pragma once

#include <string>
#include <vector>

#include "engine/component.h"
#include "engine/math.h"
#include "engine/registry.h"

namespace furrow {
struct Mesh;
}

namespace furrow::game {
class Farming;
}

namespace furrow::content {

class WorkedGround : public Component {
 public:
  // How worked ground looks: "cultivated" (furrowed dark earth), "sown" (dark earth in rows of
  // seedlings) or "sprayed" (the young crop darkened by the spray).
  std::string look = "cultivated";
  Weak<GameObject> soil;  // the field's soil object, a unit square scaled to the field
  int cells = 64;         // cells along each side
  float width = 4;        // the implement's working width, metres
  float behind = 2.8f;    // from the vehicle's root back to the implement's working line
  float depth = 1.2f;     // how long the implement's footprint is, metres

  static void describe(Type<WorkedGround>& t);
  void start() override;
  void update() override;

  // Share of the field's cells worked, 0 to 1.
  float workedShare() const;
  bool worked(Vec3 worldPoint) const;

 private:
  void stamp(Vec3 centre, Vec3 right, Vec3 forward);
  void paint(size_t cell, bool isWorked);
  Mesh* mesh();

  game::Farming* farming_ = nullptr;
  std::string meshName_;
  std::vector<bool> worked_;
  size_t workedCount_ = 0;
  int lastWorked_ = 0;  // the field's work steps at the last frame
  bool havePose_ = false;
  Vec3 lastCentre_{0};
};

}  // namespace furrow::content
