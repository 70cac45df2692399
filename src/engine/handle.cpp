/*
 * Hands out numbered slots from one process-wide table, reusing the most recently freed first, and
 * answers whether a handle still matches its slot.
 */
#include "engine/handle.h"

#include <vector>

namespace furrow::handles {

namespace {
struct Slot {
  void* holder = nullptr;
  uint32_t generation = 1;
};
struct Table {
  // Never shrinks, so an index once given stays in range; free lists the indices that have no
  // holder now.
  std::vector<Slot> slots;
  std::vector<uint32_t> free;
  size_t live = 0;
};
Table& table() {
  // Never freed: objects of static engines may die after every other static.
  static Table* t = new Table();
  return *t;
}
}  // namespace

HandleId acquire(void* holder) {
  Table& t = table();
  uint32_t index;
  if (!t.free.empty()) {
    index = t.free.back();
    t.free.pop_back();
  } else {
    index = static_cast<uint32_t>(t.slots.size());
    t.slots.emplace_back();
  }
  t.slots[index].holder = holder;
  ++t.live;
  return HandleId{index, t.slots[index].generation};
}

void release(HandleId id) {
  Table& t = table();
  if (!FURROW_ASSERT(id.index < t.slots.size() && t.slots[id.index].generation == id.generation,
                     "handle slot released twice"))
    return;
  Slot& s = t.slots[id.index];
  s.holder = nullptr;
  // A handle taken at generation 3 stops matching once the slot moves to 4. On wrap-around 0 is
  // skipped, as a default HandleId carries 0 and must not match.
  if (++s.generation == 0) s.generation = 1;
  t.free.push_back(id.index);
  --t.live;
}

void* resolve(HandleId id) {
  Table& t = table();
  if (id.index >= t.slots.size()) return nullptr;
  const Slot& s = t.slots[id.index];
  return s.generation == id.generation ? s.holder : nullptr;
}

size_t liveCount() { return table().live; }

}  // namespace furrow::handles
