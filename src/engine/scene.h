// A scene: the objects loaded from one scene file (or made in code), in file order.
#pragma once

#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "engine/component.h"
#include "engine/object.h"

namespace furrow {

class Component;
class Host;

// The components of one exact type in a scene, in the order they were added. A removed component
// leaves a null slot until the list is swept. The counters let a pass that follows the list from
// frame to frame (the renderer's mark trails) tell that nothing but additions happened since.
struct ComponentList {
  std::vector<Component*> items;
  size_t nulls = 0;
  uint64_t enables = 0;   // enable hooks delivered to its components
  uint64_t disables = 0;  // disable hooks delivered to its components
  uint64_t removals = 0;  // components taken out (their slots nulled)
  size_t decided = 0;     // the scene's queries already matched against this type
  uint64_t id = 0;        // unique in the process, so that a list at a freed list's address is told apart
};

class Scene {
 public:
  Scene(Host& engine, std::string name, int buildIndex);
  ~Scene();
  Scene(const Scene&) = delete;
  Scene& operator=(const Scene&) = delete;

  Host& engine() const { return engine_; }
  const std::string& name() const { return name_; }
  int buildIndex() const { return buildIndex_; }
  // Different for every scene the process makes: a new scene may take the memory of the one it
  // replaces, so code that notices scene changes compares serials, not addresses.
  uint64_t serial() const { return serial_; }

  // Makes an object (a root when `parent` is null). It is active; components added to it wake at once.
  GameObject& createObject(std::string name, GameObject* parent = nullptr);
  // Destroys an object and its children at the end of the frame.
  void destroy(GameObject& object);

  // The first active object in scene order with this name; a name with '/' is a path from a root
  // ("HUD/Pause", or "/HUD/Pause"), whose last object must be active in hierarchy. Null if none.
  GameObject* find(std::string_view nameOrPath) const;
  // Like find, but also finds inactive objects; used by scene references and scripts.
  GameObject* findAny(std::string_view nameOrPath) const;
  // How many objects, active or not, answer to this absolute path (scene references must be unique).
  size_t countAtPath(std::string_view path) const;
  GameObject* findWithTag(std::string_view tag) const;
  std::vector<GameObject*> findAllWithTag(std::string_view tag) const;
  // The first active and enabled component of type T (or a type derived from it) in add order.
  template <class T>
  T* findComponent() const {
    T* found = nullptr;
    visit<T>([&](T& t) {
      if (t.isActiveAndEnabled()) found = &t;
      return found != nullptr;
    });
    return found;
  }
  // Every component of type T (or derived from it), active or not, in add order. The cost grows
  // with the answer, not with the scene: the scene keeps one list per type.
  template <class T>
  std::vector<T*> findComponents() const {
    std::vector<T*> out;
    visit<T>([&](T& t) {
      out.push_back(&t);
      return false;
    });
    return out;
  }
  // Calls `fn` with each component of type T (or derived from it) in add order, without a copy.
  // Components `fn` adds are not visited.
  template <class T, class Fn>
  void eachComponent(Fn&& fn) const {
    visit<T>([&](T& t) {
      fn(t);
      return false;
    });
  }
  // The lists of exact types whose components are T or derived from it (usually one).
  template <class T>
  const std::vector<ComponentList*>& typeLists() const {
    static_assert(std::is_base_of_v<Component, T>);
    return listsFor(std::type_index(typeid(T)),
                    [](const Component& c) { return dynamic_cast<const T*>(&c) != nullptr; });
  }

  const std::vector<std::unique_ptr<GameObject>>& roots() const { return roots_; }
  size_t objectCount() const { return objectCount_; }
  // Every component of the scene in the order it was added. A removed component leaves a null slot,
  // swept at the end of a frame once enough of them gather.
  const std::vector<Component*>& components() const { return components_; }
  // How many components the scene holds (the lists less their null slots).
  size_t componentCount() const { return components_.size() - nullSlots_; }
  const std::vector<Component*>& tickingComponents() const { return ticking_; }
  // Calls `fn` with each ticking component that is active and enabled, in add order, as a walk of
  // tickingComponents() checking each would; components added during the pass wait for the next.
  // Most ticking components of a scene are switched off at any time (panels, vehicles of other
  // levels), so the scene keeps a flag per slot, "may be live", set whenever a component may have
  // come on and cleared by the pass when it finds the component off; the pass reads the flags and
  // looks at a component only when its flag is set.
  template <class Fn>
  void eachLiveTicking(Fn&& fn) {
    const size_t n = ticking_.size();
    for (size_t i = 0; i < n && i < ticking_.size(); ++i) {
      // Most flags are clear: eight at a time are passed over while all eight are. They are read
      // as they are reached, as one by one, so a flag that `fn` sets further on is still seen.
      while (i + 8 <= n && i + 8 <= tickMaybeLive_.size() && clearFlags8(i)) i += 8;
      if (i >= n || i >= ticking_.size()) break;
      if (!tickMaybeLive_[i]) continue;
      Component* c = ticking_[i];
      if (c && c->isActiveAndEnabled())
        fn(*c);
      else
        tickMaybeLive_[i] = 0;
    }
  }

  // Called by the engine: wakes the scene's active objects in file order.
  void activate();
  // Called by the engine: runs disable and destroy hooks of every object, then frees them.
  void unload();
  // End of frame: frees objects destroyed this frame.
  void flushDestroyed();

 private:
  friend class GameObject;
  friend class SceneBuild;
  friend class Component;
  // True if the eight flags for eachLiveTicking from slot `i` are all clear.
  bool clearFlags8(size_t i) const {
    uint64_t eight;
    std::memcpy(&eight, tickMaybeLive_.data() + i, sizeof eight);
    return eight == 0;
  }
  // A component may have come on: its flag for eachLiveTicking is set.
  void mayBeLive(const Component& c) {
    if (c.tickSlot_ < tickMaybeLive_.size()) tickMaybeLive_[c.tickSlot_] = 1;
  }
  void adopt(std::unique_ptr<GameObject> root, size_t index);
  std::unique_ptr<GameObject> release(GameObject& root);
  // The index of names and tags: every object of the tree in the list of its name, and in the list
  // of its tag unless it is untagged (untagged objects are many and never asked for by tag), each
  // list in no order. A query orders what it finds as the walk of the tree would. It is built by the
  // first query, so that loading a scene costs nothing for it, and kept up to date from then on.
  struct StringHash {
    using is_transparent = void;
    size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
  };
  using ObjectIndex = std::unordered_map<std::string, std::vector<GameObject*>, StringHash, std::equal_to<>>;
  void indexName(GameObject& o) const;
  void unindexName(GameObject& o);
  void indexTag(GameObject& o) const;
  void unindexTag(GameObject& o);
  void buildIndex(const std::vector<std::unique_ptr<GameObject>>& list) const;
  void ensureIndex() const;
  void unindexTree(GameObject& o);
  // The first of `list` in tree order (depth first, children in order) that is active in hierarchy
  // (when `activeOnly`), or null.
  static GameObject* firstInTreeOrder(const std::vector<GameObject*>* list, bool activeOnly);
  // Renumbers the sibling places of list[from] onwards after an insertion or removal there.
  static void renumber(std::vector<std::unique_ptr<GameObject>>& list, size_t from);
  void registerComponent(Component* c);
  void unregisterComponent(Component* c);
  using Matcher = bool (*)(const Component&);
  struct Query {
    Matcher matches;
    std::vector<ComponentList*> lists;
  };
  const std::vector<ComponentList*>& listsFor(std::type_index type, Matcher matches) const;
  void decide(ComponentList& list, const Component& sample) const;
  // Visits the components of T in add order until `fn` returns true.
  template <class T, class Fn>
  void visit(Fn&& fn) const {
    const std::vector<ComponentList*>& lists = typeLists<T>();
    if (lists.empty()) return;
    if (lists.size() == 1) {
      const std::vector<Component*>& items = lists.front()->items;
      for (size_t i = 0, n = items.size(); i < n; ++i)
        if (Component* c = items[i])
          if (fn(*static_cast<T*>(c))) return;
      return;
    }
    // Several types answer: merge their lists by add order.
    std::vector<ComponentList*> copy = lists;
    std::vector<size_t> at(copy.size(), 0), end(copy.size());
    for (size_t k = 0; k < copy.size(); ++k) end[k] = copy[k]->items.size();
    for (;;) {
      Component* next = nullptr;
      size_t from = 0;
      for (size_t k = 0; k < copy.size(); ++k) {
        while (at[k] < end[k] && !copy[k]->items[at[k]]) ++at[k];
        if (at[k] < end[k] && (!next || copy[k]->items[at[k]]->order_ < next->order_)) {
          next = copy[k]->items[at[k]];
          from = k;
        }
      }
      if (!next) return;
      ++at[from];
      if (fn(*static_cast<T*>(next))) return;
    }
  }
  unsigned nextId() { return ++lastId_; }
  void tearDown(GameObject& o);

  Host& engine_;
  std::string name_;
  int buildIndex_;
  uint64_t serial_;
  std::vector<std::unique_ptr<GameObject>> roots_;
  std::vector<Component*> components_;
  std::vector<Component*> ticking_;
  std::vector<uint8_t> tickMaybeLive_;  // per slot of ticking_
  std::unordered_map<std::type_index, std::unique_ptr<ComponentList>> types_;
  std::vector<ComponentList*> listsByType_;  // types_'s lists by registered type number
  mutable std::unordered_map<std::type_index, std::unique_ptr<Query>> queries_;
  mutable std::vector<Query*> queryOrder_;  // in the order they were first asked
  std::vector<GameObject*> pendingDestroy_;
  mutable ObjectIndex names_, tags_;
  mutable bool indexBuilt_ = false;
  bool indexing_ = true;  // false once unload has let go of the tree
  size_t objectCount_ = 0;
  size_t nullSlots_ = 0;
  size_t tickNullSlots_ = 0;
  bool removedSinceSweep_ = false;  // a sweep can only fall due after a removal
  uint64_t lastOrder_ = 0;
  unsigned lastId_ = 0;
  bool active_ = false;
  bool unloading_ = false;
};

}  // namespace furrow
