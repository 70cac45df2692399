#include "content/glue/WorkedGround.h"

#include <algorithm>
#include <cmath>

#include "engine/assets.h"
#include "engine/engine.h"
#include "engine/log.h"
#include "engine/render_components.h"
#include "engine/ui.h"
#include "game/objectives/Farming.h"

namespace furrow::content {

namespace {
Color tone(Color c, float k) { return Color{c.r * k, c.g * k, c.b * k, 1}; }

// A small fixed jitter per cell, so that a large field does not look like one flat colour.
float jitter(size_t i, size_t j) {
  uint32_t h = static_cast<uint32_t>(i * 73856093u) ^ static_cast<uint32_t>(j * 19349663u);
  h ^= h >> 13;
  h *= 0x5bd1e995u;
  return 0.97f + 0.06f * static_cast<float>(h % 1000) / 1000.0f;
}
}  // namespace

void WorkedGround::describe(Type<WorkedGround>& t) {
  t.field("look", &WorkedGround::look)
      .field("soil", &WorkedGround::soil)
      .field("cells", &WorkedGround::cells)
      .field("width", &WorkedGround::width)
      .field("behind", &WorkedGround::behind)
      .field("depth", &WorkedGround::depth);
}

Mesh* WorkedGround::mesh() { return meshName_.empty() ? nullptr : engine().assets().editMesh(meshName_); }

void WorkedGround::start() {
  farming_ = getComponent<game::Farming>();
  auto* renderer = soil ? soil->getComponent<MeshRenderer>() : nullptr;
  if (!renderer || cells < 1 || cells > 256) {
    log().error("WorkedGround on '" + gameObject().path() +
                "': needs a soil object with a mesh renderer and 1 to "
                "256 cells a side; the field is drawn as it is");
    return;
  }
  const size_t n = static_cast<size_t>(cells);
  worked_.assign(n * n, false);
  workedCount_ = 0;
  if (farming_) lastWorked_ = farming_->workedSteps();
  if (!engine().assets().drawn()) return;  // the worked cells are kept; their colours are only drawn
  Mesh m;
  m.vertices.reserve(n * n * 4);
  m.indices.reserve(n * n * 6);
  const float step = 1.0f / static_cast<float>(n);
  for (size_t j = 0; j < n; ++j)
    for (size_t i = 0; i < n; ++i) {
      const float x0 = -0.5f + step * static_cast<float>(i), z0 = -0.5f + step * static_cast<float>(j);
      const uint32_t base = static_cast<uint32_t>(m.vertices.size());
      for (Vec3 p : {Vec3(x0, 0, z0), Vec3(x0, 0, z0 + step), Vec3(x0 + step, 0, z0 + step), Vec3(x0 + step, 0, z0)})
        m.vertices.push_back(Vertex{p, Vec3(0, 1, 0), Color{1, 1, 1, 1}});
      m.indices.insert(m.indices.end(), {base, base + 1, base + 2, base + 2, base + 3, base});
    }
  meshName_ = "worked ground " + gameObject().path();
  engine().assets().addMesh(meshName_, std::move(m));
  for (size_t k = 0; k < n * n; ++k) paint(k, false);
  renderer->mesh = meshName_;
  renderer->isStatic = false;   // edited as the work goes on
  renderer->takesMarks = true;  // the wheels' marks are painted into the soil
}

void WorkedGround::paint(size_t cell, bool isWorked) {
  Mesh* m = mesh();
  if (!m || cell * 4 + 4 > m->vertices.size()) return;
  const size_t n = static_cast<size_t>(cells), i = cell % n, j = cell / n;
  const float k = jitter(i, j);
  // Worked ground is far darker than the ground still to work (well under half as bright), so that
  // the thin strip seen past the implement from the chase view reads at once in sunlight.
  Color c;
  if (look == "sprayed") {
    // The young crop, pale before the spray and deep wet green after it; pale enough to tell the
    // field from the grass around it.
    c = isWorked ? tone(Color{0.1f, 0.27f, 0.09f, 1}, k) : tone(Color{0.68f, 0.76f, 0.38f, 1}, k);
  } else if (!isWorked) {
    c = tone(Color{0.66f, 0.52f, 0.32f, 1}, k);  // light brown stubble
  } else if (look == "sown") {
    // Rows of seedlings in dark earth.
    c = i % 3 == 0 ? tone(Color{0.2f, 0.42f, 0.12f, 1}, k) : tone(Color{0.17f, 0.11f, 0.06f, 1}, k);
  } else {
    c = i % 2 == 0 ? tone(Color{0.22f, 0.14f, 0.08f, 1}, k) : tone(Color{0.11f, 0.07f, 0.04f, 1}, k);  // furrows
  }
  for (size_t v = 0; v < 4; ++v) m->vertices[cell * 4 + v].color = c;
  m->markDirty(cell * 4, cell * 4 + 4);
}

void WorkedGround::update() {
  if (!farming_ || !farming_->player || worked_.empty()) return;
  const Transform& vehicle = farming_->player->transform();
  Vec3 forward = vehicle.forward();
  forward.y = 0;
  if (glm::length(forward) < 1e-3f) return;
  forward = glm::normalize(forward);
  const Vec3 right(forward.z, 0, -forward.x);
  const Vec3 centre = vehicle.position() - forward * behind;
  const int work = farming_->workedSteps();
  if (work > lastWorked_) {
    // The work counted since the last frame: the implement worked the ground it passed over.
    const float cellSize = soil->transform().lossyScale().x / static_cast<float>(cells);
    Vec3 from = havePose_ ? lastCentre_ : centre;
    const float travelled = glm::length(centre - from);
    if (travelled > 5) from = centre;  // a jump, not a drive
    const int samples = 1 + static_cast<int>(travelled / std::max(0.05f, cellSize * 0.5f));
    for (int s = 0; s <= samples; ++s) stamp(glm::mix(from, centre, static_cast<float>(s) / samples), right, forward);
  }
  lastWorked_ = work;
  lastCentre_ = centre;
  havePose_ = true;
}

void WorkedGround::stamp(Vec3 centre, Vec3 right, Vec3 forward) {
  const Transform& t = soil->transform();
  const size_t n = static_cast<size_t>(cells);
  // The footprint's corners in the soil's unit square give the cells to test.
  float lo[2] = {1e9f, 1e9f}, hi[2] = {-1e9f, -1e9f};
  for (float a : {-0.5f, 0.5f})
    for (float b : {-0.5f, 0.5f}) {
      Vec3 local = t.inverseTransformPoint(centre + right * (a * width) + forward * (b * depth));
      lo[0] = std::min(lo[0], local.x), hi[0] = std::max(hi[0], local.x);
      lo[1] = std::min(lo[1], local.z), hi[1] = std::max(hi[1], local.z);
    }
  auto index = [n](float u) { return static_cast<long>(std::floor((u + 0.5f) * static_cast<float>(n))); };
  const long i0 = std::max(0L, index(lo[0])), i1 = std::min(static_cast<long>(n) - 1, index(hi[0]));
  const long j0 = std::max(0L, index(lo[1])), j1 = std::min(static_cast<long>(n) - 1, index(hi[1]));
  const float step = 1.0f / static_cast<float>(n);
  for (long j = j0; j <= j1; ++j)
    for (long i = i0; i <= i1; ++i) {
      const size_t cell = static_cast<size_t>(j) * n + static_cast<size_t>(i);
      if (worked_[cell]) continue;
      Vec3 mid = t.transformPoint(
          Vec3(-0.5f + step * (static_cast<float>(i) + 0.5f), 0, -0.5f + step * (static_cast<float>(j) + 0.5f)));
      Vec3 d = mid - centre;
      if (std::fabs(glm::dot(d, right)) > width * 0.5f || std::fabs(glm::dot(d, forward)) > depth * 0.5f) continue;
      worked_[cell] = true;
      ++workedCount_;
      paint(cell, true);
    }
}

float WorkedGround::workedShare() const {
  return worked_.empty() ? 0.0f : static_cast<float>(workedCount_) / static_cast<float>(worked_.size());
}

bool WorkedGround::worked(Vec3 worldPoint) const {
  if (worked_.empty() || !soil) return false;
  Vec3 local = soil->transform().inverseTransformPoint(worldPoint);
  const size_t n = static_cast<size_t>(cells);
  const long i = static_cast<long>(std::floor((local.x + 0.5f) * static_cast<float>(n)));
  const long j = static_cast<long>(std::floor((local.z + 0.5f) * static_cast<float>(n)));
  if (i < 0 || j < 0 || i >= static_cast<long>(n) || j >= static_cast<long>(n)) return false;
  return worked_[static_cast<size_t>(j) * n + static_cast<size_t>(i)];
}

}  // namespace furrow::content
