// References that may outlive what they point at. Every object and component holds a slot in one
// table for its whole life; a slot carries a generation that goes up when its holder dies, and a
// handle remembers the slot and the generation it saw. A handle to something that has gone reads
// as null, even when the memory has been reused by a new object, and costs no allocation.
//
// Hold a `Weak<T>` (T: `GameObject` or a component class) wherever a reference lives across frames:
// scene fields, bindings, follow targets, cached lookups. Objects and components are made and
// destroyed on the engine's thread only.
#pragma once

#include <cstdint>
#include <type_traits>

#include "engine/check.h"

namespace furrow {

class Component;
class GameObject;

struct HandleId {
  uint32_t index = 0;
  uint32_t generation = 0;  // 0 never matches a live slot
};

namespace handles {
HandleId acquire(void* holder);
void release(HandleId id);
// The holder of a live slot, else null.
void* resolve(HandleId id);
// Live slots, for tests and the soak.
size_t liveCount();
}  // namespace handles

// Owned by each object and component: takes a slot when made, frees it when destroyed (or
// earlier, when the holder starts to come apart).
class HandleSlot {
 public:
  explicit HandleSlot(void* holder) : id_(handles::acquire(holder)) {}
  ~HandleSlot() { release(); }
  HandleSlot(const HandleSlot&) = delete;
  HandleSlot& operator=(const HandleSlot&) = delete;
  HandleId id() const { return id_; }
  void release() {
    if (id_.generation == 0) return;
    handles::release(id_);
    id_ = {};
  }

 private:
  HandleId id_;
};

// A checked reference to an object or component: null once it is gone. get() gives the plain
// pointer for the moment of use; calling through a handle whose target is gone is a programmer
// error (FURROW_ASSERT) rather than a read of freed memory.
template <class T>
class Weak {
 public:
  Weak() = default;
  Weak(std::nullptr_t) {}                              // NOLINT: implicit on purpose, like a pointer
  Weak(T* p) : id_(p ? p->handleId() : HandleId{}) {}  // NOLINT: implicit on purpose, like a pointer
  template <class U>
  requires(std::is_convertible_v<U*, T*>) Weak(const Weak<U>& other) : id_(other.id()) {}  // NOLINT

  // The target if it still exists, else null.
  T* get() const {
    void* holder = handles::resolve(id_);
    if (!holder) return nullptr;
    if constexpr (std::is_same_v<std::remove_cv_t<T>, GameObject>)
      return static_cast<T*>(holder);
    else
      return static_cast<T*>(static_cast<Component*>(holder));
  }
  // Whether the target still exists. A handle does not turn into a plain pointer by itself: a
  // pointer that outlives the moment of use is what a handle is there to avoid, so take one with
  // get() (or `live()` for an object) where it is used.
  explicit operator bool() const { return get() != nullptr; }
  friend bool operator==(const Weak& a, const T* b) { return a.get() == b; }
  friend bool operator==(const Weak& a, std::nullptr_t) { return a.get() == nullptr; }
  T* operator->() const {
    T* p = get();
    FURROW_ASSERT(p, "call through a handle whose target is gone");
    return p;
  }
  T& operator*() const { return *operator->(); }
  void reset() { id_ = {}; }
  // True when the handle was set to something (alive or not).
  bool assigned() const { return id_.generation != 0; }
  HandleId id() const { return id_; }

 private:
  HandleId id_;
};

}  // namespace furrow
