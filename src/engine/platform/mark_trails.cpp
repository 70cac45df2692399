#include "engine/platform/mark_trails.h"

#include <algorithm>
#include <bit>
#include <cmath>

namespace furrow::platform {

namespace {
MarkTrails::Edge edge(Vec3 left, Vec3 right) {
  return {{std::bit_cast<uint32_t>(left.x), std::bit_cast<uint32_t>(left.y), std::bit_cast<uint32_t>(left.z),
           std::bit_cast<uint32_t>(right.x), std::bit_cast<uint32_t>(right.y), std::bit_cast<uint32_t>(right.z)}};
}

// Whether point `p`, the `j`th of `n` joints along the side from `a` to `b`, lies on it: within
// `within` of the side, and of where the side's texture puts that joint (the tread must not slip).
bool onSide(Vec3 p, Vec3 a, Vec3 b, float j, float n, float within) {
  Vec3 side = b - a;
  float length2 = glm::dot(side, side);
  if (length2 <= 0) return false;
  float t = glm::dot(p - a, side) / length2;
  if (t <= 0 || t >= 1) return false;
  float length = std::sqrt(length2);
  return glm::length(p - (a + side * t)) <= within && std::fabs(t * n - j) * length / n <= within;
}
}  // namespace

bool MarkTrails::fits(const MarkVertex* quad, const Open& open, uint32_t marks, const MarkQuad& q, float within) {
  // The quad stretched to the new mark's far edge must pass by every joint it would span (where
  // two of its marks meet, the quad's far edge now among them) as the marks do, so that the one
  // long quad looks like the row of marks it stands for: a curve is followed to within `within`.
  if (marks >= kMostMarksPerQuad) return false;
  Vec3 nearLeft = quad[1].position, nearRight = quad[0].position;
  Vec3 farLeft = q.corners[2], farRight = q.corners[3];
  auto n = static_cast<float>(marks + 1);
  auto joint = [&](Vec3 left, Vec3 right, float j) {
    return onSide(left, nearLeft, farLeft, j, n, within) && onSide(right, nearRight, farRight, j, n, within);
  };
  if (!joint(quad[2].position, quad[3].position, static_cast<float>(marks))) return false;
  for (size_t k = 0; k < open.joints.size(); ++k)
    if (!joint(open.joints[k][0], open.joints[k][1], static_cast<float>(k + 1))) return false;
  return true;
}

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

void MarkTrails::lengthen(Quads& set, std::unordered_map<Edge, Open, EdgeHash>::iterator end, const MarkQuad& q) {
  Open open = std::move(end->second);
  uint32_t quad = open.quad;
  set.ends.erase(end);
  MarkVertex* far = &set.vertices[size_t{quad} * 4];
  open.joints.push_back({far[2].position, far[3].position});
  auto v = static_cast<float>(++set.quadMarks[quad]);
  far[2] = MarkVertex{q.corners[2], far[2].normal, Vec2(MarkQuad::kUv[2].x, v)};
  far[3] = MarkVertex{q.corners[3], far[3].normal, Vec2(MarkQuad::kUv[3].x, v)};
  set.ends[edge(q.corners[2], q.corners[3])] = std::move(open);
  set.dirty = std::min<size_t>(set.dirty, quad);
}

void MarkTrails::join(Quads& set, const MarkQuad& q, float within, uint32_t block) {
  auto end = set.ends.find(edge(q.corners[1], q.corners[0]));
  if (end != set.ends.end() && end->second.block == block &&
      fits(&set.vertices[size_t{end->second.quad} * 4], end->second, set.quadMarks[end->second.quad], q, within)) {
    lengthen(set, end, q);
  } else {
    auto quad = static_cast<uint32_t>(set.quads());
    set.quadMarks.push_back(1);
    Vec3 n = q.normal();
    for (size_t k = 0; k < 4; ++k) set.vertices.push_back(MarkVertex{q.corners[k], n, MarkQuad::kUv[k]});
    set.ends[edge(q.corners[2], q.corners[3])] = Open{quad, block, {}};
  }
}

void MarkTrails::carryTwins(Trail& t) {
  std::array<std::unordered_map<Edge, Open, EdgeHash>, kSets> carried;
  for (auto& [key, open] : t.ends) {
    std::array<Open*, kSets> twins{&open};
    const MarkVertex* a = &t.vertices[size_t{open.quad} * 4];
    bool same = true;
    for (size_t k = 1; k < kSets && same; ++k) {
      Quads& set = t.set(k);
      auto c = set.ends.find(key);
      same = c != set.ends.end() && set.quadMarks[c->second.quad] == t.quadMarks[open.quad] &&
             set.vertices[size_t{c->second.quad} * 4].position == a[0].position &&
             set.vertices[size_t{c->second.quad} * 4 + 1].position == a[1].position;
      if (same) twins[k] = &c->second;
    }
    if (!same) continue;
    for (size_t k = 0; k < kSets; ++k) carried[k].emplace(key, std::move(*twins[k]));
  }
  for (size_t k = 0; k < kSets; ++k) t.set(k).ends = std::move(carried[k]);
}

void MarkTrails::append(Trail& t, const MarkQuad& q) {
  if (t.marks.size() % kBlockMarks == 0) {
    Block b{{}, q.corners[0], q.corners[0]};
    for (size_t k = 0; k < kSets; ++k) b.first[k] = static_cast<uint32_t>(t.set(k).quads());
    t.blocks.push_back(b);
    carryTwins(t);
  }
  if (takes && takes(q))
    toPaint_.push_back(&q);
  else
    addQuads(t, q);
  t.marks.push_back(&q);
  t.alive.emplace_back(q.aliveToken());
  ++written_;
}

void MarkTrails::addQuads(Trail& t, const MarkQuad& q) {
  auto block = static_cast<uint32_t>(t.blocks.size() - 1);
  Block* owner = &t.blocks.back();
  Edge start = edge(q.corners[1], q.corners[0]);
  auto f = t.ends.find(start);
  if (f != t.ends.end() && f->second.block != block) {
    // A row from an earlier block: its quad is the same in every set, and must stay so. What the
    // fine set takes, the coarser ones would.
    uint32_t from = f->second.block;
    std::array<std::unordered_map<Edge, Open, EdgeHash>::iterator, kSets> ends{f};
    bool twins = true;
    for (size_t k = 1; k < kSets; ++k) {
      ends[k] = t.set(k).ends.find(start);
      twins = twins && ends[k] != t.set(k).ends.end() && ends[k]->second.block == from;
    }
    if (twins && fits(&t.vertices[size_t{f->second.quad} * 4], f->second, t.quadMarks[f->second.quad], q, kInLine)) {
      owner = &t.blocks[from];
      for (size_t k = 0; k < kSets; ++k) lengthen(t.set(k), ends[k], q);
    } else {
      for (size_t k = 0; k < kSets; ++k)
        if (ends[k] != t.set(k).ends.end() && ends[k]->second.block != block) t.set(k).ends.erase(ends[k]);
      for (size_t k = 0; k < kSets; ++k) join(t.set(k), q, kReach[k], block);
    }
  } else {
    for (size_t k = 0; k < kSets; ++k) join(t.set(k), q, kReach[k], block);
  }
  for (Vec3 c : q.corners) owner->lo = glm::min(owner->lo, c), owner->hi = glm::max(owner->hi, c);
}

std::pair<size_t, size_t> MarkTrails::Trail::blockQuads(size_t b, size_t k) const {
  auto first = [&](size_t i) -> size_t { return i < blocks.size() ? blocks[i].first[k] : set(k).quads(); };
  return {first(b), first(b + 1)};
}

void MarkTrails::rebuild(Trail& t, size_t keep) {
  ++rebuilds_;
  // The first `keep` marks were matched in this walk, so they are alive.
  std::vector<const MarkQuad*> kept(t.marks.begin(), t.marks.begin() + static_cast<std::ptrdiff_t>(keep));
  t.marks.clear();
  t.alive.clear();
  for (size_t k = 0; k < kSets; ++k) t.set(k) = Quads{};
  t.blocks.clear();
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

size_t MarkTrails::quadCount(size_t set) const {
  size_t n = 0;
  for (auto& t : trails_) n += t.set(set).quads();
  return n;
}

}  // namespace furrow::platform
