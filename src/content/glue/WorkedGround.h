// The field shows the work: the field's soil is one mesh, a grid of vertices whose colours blend
// from the ground still to work to worked ground where the hitched implement has passed while the
// work counted (the field's work grew), with a soft edge a cell wide; and the implement lays its
// furrows (or seed rows) behind it as marks along its own path, painted into the soil's picture by
// the renderer. The soil mesh is edited in place and drawn in the soil's own draw call.
#pragma once

#include <array>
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
  // The material of the lines the implement leaves along its path (a furrows or seed-rows
  // texture); empty leaves none. Drawn only where something draws.
  std::string lineMaterial;

  static void describe(Type<WorkedGround>& t);
  void start() override;
  void update() override;

  // Share of the field's cells worked, 0 to 1.
  float workedShare() const;
  bool worked(Vec3 worldPoint) const;
  // The lines laid so far (one mark each metre or so of worked path).
  size_t lines() const { return lines_; }

  // Marks of the lines are made under this name.
  static constexpr const char* kLineName = "Furrow";
  // The longest stretch of worked path one line mark covers, metres.
  static constexpr float kLineStep = 1.2f;

 private:
  void stamp(Vec3 centre, Vec3 right, Vec3 forward);
  void paintVertex(size_t i, size_t j, Mesh& m) const;
  void paintAround(size_t cell);
  void layLine(Vec3 centre, Vec3 right);
  Color unworkedColour(size_t i, size_t j) const;
  Color workedColour(size_t i, size_t j) const;
  Mesh* mesh();

  game::Farming* farming_ = nullptr;
  std::string meshName_;
  std::vector<bool> worked_;
  size_t workedCount_ = 0;
  int lastWorked_ = 0;  // the field's work steps at the last frame
  bool havePose_ = false;
  Vec3 lastCentre_{0};
  // The line's edge where its last mark ended (left, right, world), while a line is being laid.
  bool lineOpen_ = false;
  std::array<Vec3, 2> lineEdge_{};
  Vec3 lastWorkedAt_{0};  // the working line's middle when the work last counted
  size_t lines_ = 0;
};

}  // namespace furrow::content
