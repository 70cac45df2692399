#include "content/glue/WorkedGround.h"

#include <algorithm>
#include <cmath>

#include "engine/assets.h"
#include "engine/engine.h"
#include "engine/log.h"
#include "engine/marks.h"
#include "engine/render_components.h"
#include "engine/scene.h"
#include "engine/ui.h"
#include "game/objectives/Farming.h"

namespace furrow::content {

namespace {

Color tone(Color c, float k) { return Color{c.r * k, c.g * k, c.b * k, 1}; }
Color mixed(Color a, Color b, float t) {
  return Color{a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, 1};
}

float hash(int x, int z, uint32_t seed) {
  uint32_t h = static_cast<uint32_t>(x) * 374761393u + static_cast<uint32_t>(z) * 668265263u + seed * 2246822519u;
  h = (h ^ (h >> 13)) * 1274126177u;
  return static_cast<float>((h ^ (h >> 16)) & 0xffffff) / static_cast<float>(0xffffff);
}

// Smooth value noise over the ground, 0..1: patches some metres across, so a large field varies
// softly instead of cell by cell.
float patches(float x, float z, uint32_t seed) {
  float sum = 0, weight = 0, cell = 5.0f, amp = 1;
  for (int octave = 0; octave < 3; ++octave, cell *= 0.45f, amp *= 0.5f) {
    const float u = x / cell, v = z / cell;
    const int i = static_cast<int>(std::floor(u)), j = static_cast<int>(std::floor(v));
    float fu = u - static_cast<float>(i), fv = v - static_cast<float>(j);
    fu = fu * fu * (3 - 2 * fu), fv = fv * fv * (3 - 2 * fv);
    const uint32_t s = seed + static_cast<uint32_t>(octave) * 31u;
    const float a = hash(i, j, s) + (hash(i + 1, j, s) - hash(i, j, s)) * fu;
    const float b = hash(i, j + 1, s) + (hash(i + 1, j + 1, s) - hash(i, j + 1, s)) * fu;
    sum += amp * (a + (b - a) * fv);
    weight += amp;
  }
  return sum / weight;
}

}  // namespace

void WorkedGround::describe(Type<WorkedGround>& t) {
  t.field("look", &WorkedGround::look)
      .field("soil", &WorkedGround::soil)
      .field("cells", &WorkedGround::cells)
      .field("width", &WorkedGround::width)
      .field("behind", &WorkedGround::behind)
      .field("depth", &WorkedGround::depth)
      .asset("lineMaterial", &WorkedGround::lineMaterial, AssetKind::Material);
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
  // One vertex at every corner of the cells, shared by the cells round it, so that colours blend
  // smoothly across the field and a worked strip's edge is soft.
  Mesh m;
  m.vertices.reserve((n + 1) * (n + 1));
  m.indices.reserve(n * n * 6);
  const float step = 1.0f / static_cast<float>(n);
  for (size_t j = 0; j <= n; ++j)
    for (size_t i = 0; i <= n; ++i)
      m.vertices.push_back(Vertex{Vec3(-0.5f + step * static_cast<float>(i), 0, -0.5f + step * static_cast<float>(j)),
                                  Vec3(0, 1, 0), Color{1, 1, 1, 1}});
  const auto at = [n](size_t i, size_t j) { return static_cast<uint32_t>(j * (n + 1) + i); };
  for (size_t j = 0; j < n; ++j)
    for (size_t i = 0; i < n; ++i)
      m.indices.insert(m.indices.end(),
                       {at(i, j), at(i, j + 1), at(i + 1, j + 1), at(i + 1, j + 1), at(i + 1, j), at(i, j)});
  for (size_t j = 0; j <= n; ++j)
    for (size_t i = 0; i <= n; ++i) paintVertex(i, j, m);
  meshName_ = "worked ground " + gameObject().path();
  engine().assets().addMesh(meshName_, std::move(m));
  renderer->mesh = meshName_;
  renderer->isStatic = false;   // edited as the work goes on
  renderer->takesMarks = true;  // the wheels' marks and the implement's lines are painted into the soil
}

Color WorkedGround::unworkedColour(size_t i, size_t j) const {
  const Vec3 size = soil->transform().lossyScale() / static_cast<float>(cells);
  const float x = static_cast<float>(i) * size.x, z = static_cast<float>(j) * size.z;
  const float shade = 0.94f + 0.12f * patches(x, z, 11), ripe = patches(x + 40, z, 23);
  if (look == "sprayed")  // the young crop, pale before the spray: paler and greener in patches
    return tone(mixed(Color{0.68f, 0.76f, 0.38f, 1}, Color{0.6f, 0.74f, 0.34f, 1}, ripe), shade);
  // Light stubble, paler where it dried.
  return tone(mixed(Color{0.66f, 0.52f, 0.32f, 1}, Color{0.74f, 0.62f, 0.4f, 1}, ripe), shade);
}

Color WorkedGround::workedColour(size_t i, size_t j) const {
  const Vec3 size = soil->transform().lossyScale() / static_cast<float>(cells);
  const float x = static_cast<float>(i) * size.x, z = static_cast<float>(j) * size.z;
  const float shade = 0.9f + 0.2f * patches(x, z, 37);
  // Worked ground is far darker than the ground still to work (well under half as bright), so that
  // the thin strip seen past the implement from the chase view reads at once in sunlight.
  if (look == "sprayed") return tone(Color{0.1f, 0.27f, 0.09f, 1}, shade);  // the crop, wet and deep green
  if (look == "sown") return tone(Color{0.18f, 0.25f, 0.07f, 1}, shade);    // seedlings over dark earth
  return tone(Color{0.2f, 0.13f, 0.075f, 1}, shade);                        // turned earth
}

// A vertex takes the worked colour by the share of the cells round it that are worked.
void WorkedGround::paintVertex(size_t i, size_t j, Mesh& m) const {
  const size_t n = static_cast<size_t>(cells);
  int round = 0, done = 0;
  for (size_t cj = j > 0 ? j - 1 : 0; cj <= std::min(j, n - 1); ++cj)
    for (size_t ci = i > 0 ? i - 1 : 0; ci <= std::min(i, n - 1); ++ci) {
      ++round;
      done += worked_[cj * n + ci] ? 1 : 0;
    }
  const float share = round > 0 ? static_cast<float>(done) / static_cast<float>(round) : 0.0f;
  m.vertices[j * (n + 1) + i].color =
      share <= 0 ? unworkedColour(i, j) : mixed(unworkedColour(i, j), workedColour(i, j), share);
}

void WorkedGround::paintAround(size_t cell) {
  Mesh* m = mesh();
  const size_t n = static_cast<size_t>(cells);
  if (!m || m->vertices.size() != (n + 1) * (n + 1)) return;
  const size_t i = cell % n, j = cell / n;
  for (size_t vj = j; vj <= j + 1; ++vj) {
    for (size_t vi = i; vi <= i + 1; ++vi) paintVertex(vi, vj, *m);
    m->markDirty(vj * (n + 1) + i, vj * (n + 1) + i + 2);
  }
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
    layLine(centre, right);
    lastWorkedAt_ = centre;
  } else if (glm::length(centre - lastWorkedAt_) > kLineStep) {
    // The work counts every few frames; once the implement has gone on a step without working,
    // the work stopped, and the next line starts afresh where it goes on.
    lineOpen_ = false;
  }
  lastWorked_ = work;
  lastCentre_ = centre;
  havePose_ = true;
}

void WorkedGround::layLine(Vec3 centre, Vec3 right) {
  if (lineMaterial.empty() || !engine().assets().drawn()) return;
  // The working line's two ends, kept on the field: a line never reaches onto the grass.
  const Transform& t = soil->transform();
  const float top = t.position().y + 0.008f;
  auto onField = [&](Vec3 p) {
    Vec3 local = t.inverseTransformPoint(p);
    local.x = std::clamp(local.x, -0.499f, 0.499f), local.z = std::clamp(local.z, -0.499f, 0.499f);
    Vec3 world = t.transformPoint(Vec3(local.x, 0, local.z));
    return Vec3(world.x, top, world.z);
  };
  const std::array<Vec3, 2> edge = {onField(centre - right * (width * 0.5f)), onField(centre + right * (width * 0.5f))};
  const float travelled = glm::length((edge[0] + edge[1] - lineEdge_[0] - lineEdge_[1]) * 0.5f);
  if (!lineOpen_ || travelled > 5) {
    lineEdge_ = edge;
    lineOpen_ = true;
    return;
  }
  if (travelled < kLineStep * 0.6f) return;
  auto& quad = scene().createObject(kLineName).addComponent<MarkQuad>();
  quad.corners = {lineEdge_[1], lineEdge_[0], edge[0], edge[1]};
  quad.setMaterial(lineMaterial);
  lineEdge_ = edge;
  ++lines_;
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
      paintAround(cell);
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
