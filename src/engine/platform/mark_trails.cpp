#include "engine/platform/mark_trails.h"

#include <algorithm>
#include <bit>

namespace furrow::platform {

namespace {
MarkTrails::Edge edge(Vec3 left, Vec3 right) {
  return {{std::bit_cast<uint32_t>(left.x), std::bit_cast<uint32_t>(left.y), std::bit_cast<uint32_t>(left.z),
           std::bit_cast<uint32_t>(right.x), std::bit_cast<uint32_t>(right.y), std::bit_cast<uint32_t>(right.z)}};
}

float distanceToLine(Vec3 p, Vec3 origin, Vec3 direction) {
  Vec3 d = p - origin;
  return glm::length(d - direction * glm::dot(d, direction));
}

// Whether mark `q`, joined to the far edge of `quad`, lies in line with it: its far edge on the
// quad's centre line, further along, as wide and turned the same way as the quad's near edge.
bool inLine(const MarkVertex* quad, const MarkQuad& q) {
  Vec3 nearMid = (quad[0].position + quad[1].position) * 0.5f;
  Vec3 farMid = (quad[2].position + quad[3].position) * 0.5f;
  Vec3 along = farMid - nearMid;
  float length = glm::length(along);
  if (length <= 0) return false;
  along /= length;
  Vec3 newMid = (q.corners[2] + q.corners[3]) * 0.5f;
  Vec3 nearEdge = quad[0].position - quad[1].position, newEdge = q.corners[3] - q.corners[2];
  return glm::dot(newMid - farMid, along) > 0 && distanceToLine(newMid, nearMid, along) <= MarkTrails::kInLine &&
         glm::length(nearEdge - newEdge) <= MarkTrails::kInLine;
}
}  // namespace

size_t MarkTrails::EdgeHash::operator()(const Edge& e) const {
  // In 64 bits whatever size_t is: on wasm32 it has 32, too few for the constants.
  uint64_t h = 1469598103934665603ull;
  for (uint32_t b : e.bits) h = (h ^ b) * 1099511628211ull;
  return static_cast<size_t>(h);
}

void MarkTrails::begin() {
  written_ = 0;
  for (Trail& t : trails_) {
    t.cursor = 0;
    // Marks are only ever added at the end of the scene's list, so a mark found at a place where a
    // dead one was is new only if every mark after that place died too: that tail is found here,
    // and any other change by comparing addresses in add().
    t.valid = t.marks.size();
    while (t.valid > 0 && t.alive[t.valid - 1].expired()) --t.valid;
  }
}

void MarkTrails::append(Trail& t, const MarkQuad& q) {
  auto end = t.ends.find(edge(q.corners[1], q.corners[0]));
  if (end != t.ends.end() && inLine(&t.vertices[end->second * 4], q)) {
    uint32_t quad = end->second;
    t.ends.erase(end);
    auto v = static_cast<float>(++t.quadMarks[quad]);
    MarkVertex* far = &t.vertices[quad * 4];
    far[2] = MarkVertex{q.corners[2], far[2].normal, Vec2(MarkQuad::kUv[2].x, v)};
    far[3] = MarkVertex{q.corners[3], far[3].normal, Vec2(MarkQuad::kUv[3].x, v)};
    t.ends[edge(q.corners[2], q.corners[3])] = quad;
    t.dirty = std::min<size_t>(t.dirty, quad);
  } else {
    auto quad = static_cast<uint32_t>(t.quads());
    t.quadMarks.push_back(1);
    Vec3 n = q.normal();
    for (size_t k = 0; k < 4; ++k) t.vertices.push_back(MarkVertex{q.corners[k], n, MarkQuad::kUv[k]});
    t.ends[edge(q.corners[2], q.corners[3])] = quad;
  }
  t.marks.push_back(&q);
  t.alive.emplace_back(q.aliveToken());
  ++written_;
}

void MarkTrails::rebuild(Trail& t, size_t keep) {
  // The first `keep` marks were matched in this walk, so they are alive.
  std::vector<const MarkQuad*> kept(t.marks.begin(), t.marks.begin() + static_cast<std::ptrdiff_t>(keep));
  t.marks.clear();
  t.alive.clear();
  t.quadMarks.clear();
  t.vertices.clear();
  t.ends.clear();
  t.dirty = 0;
  for (const MarkQuad* q : kept) append(t, *q);
}

MarkTrails::Trail& MarkTrails::trailOf(uint32_t m) {
  if (m >= slot_.size()) slot_.resize(m + 1, -1);
  if (slot_[m] < 0) {
    slot_[m] = static_cast<int>(trails_.size());
    trails_.push_back(Trail{});
    trails_.back().material = m;
  }
  return trails_[static_cast<size_t>(slot_[m])];
}

void MarkTrails::add(const MarkQuad& q) {
  Trail& t = trailOf(q.materialIndex());
  size_t i = t.cursor++;
  if (i < t.marks.size()) {
    if (i < t.valid && t.marks[i] == &q) return;
    rebuild(t, i);
  }
  append(t, q);
}

void MarkTrails::end() {
  for (Trail& t : trails_)
    if (t.cursor < t.marks.size()) rebuild(t, t.cursor);
}

void MarkTrails::sync(const Scene& scene) {
  const std::vector<ComponentList*>& lists = scene.typeLists<MarkQuad>();
  const ComponentList* list = lists.size() == 1 ? lists.front() : nullptr;
  if (list && list->id == listId_ && list->removals == removals_ && list->disables == disables_) {
    // Only additions since: read the new marks. Each active one has had exactly one enable; any
    // other enable means an older mark came back on, whose place only the walk finds.
    written_ = 0;
    uint64_t enables = enables_;
    size_t read = listRead_;
    for (; read < list->items.size(); ++read) {
      const auto* q = static_cast<const MarkQuad*>(list->items[read]);
      if (!q || !q->isActiveAndEnabled()) continue;
      append(trailOf(q->materialIndex()), *q);
      ++enables;
    }
    listRead_ = read;
    enables_ = enables;
    if (enables == list->enables) return;
  }
  begin();
  scene.eachComponent<MarkQuad>([&](const MarkQuad& q) {
    if (q.isActiveAndEnabled()) add(q);
  });
  end();
  listId_ = list ? list->id : 0;
  listRead_ = list ? list->items.size() : 0;
  enables_ = list ? list->enables : 0;
  disables_ = list ? list->disables : 0;
  removals_ = list ? list->removals : 0;
}

size_t MarkTrails::markCount() const {
  size_t n = 0;
  for (auto& t : trails_) n += t.marks.size();
  return n;
}

size_t MarkTrails::quadCount() const {
  size_t n = 0;
  for (auto& t : trails_) n += t.quads();
  return n;
}

}  // namespace furrow::platform
