// A scene: the objects loaded from one scene file (or made in code), in file order.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/component.h"
#include "engine/object.h"

namespace furrow {

class Component;
class Engine;

class Scene {
 public:
  Scene(Engine& engine, std::string name, int buildIndex);
  ~Scene();
  Scene(const Scene&) = delete;
  Scene& operator=(const Scene&) = delete;

  Engine& engine() const { return engine_; }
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
  template <class T> T* findComponent() const {
    for (auto* c : components_)
      if (c)
        if (auto* t = dynamic_cast<T*>(c); t && c->isActiveAndEnabled()) return t;
    return nullptr;
  }
  template <class T> std::vector<T*> findComponents() const {
    std::vector<T*> out;
    for (auto* c : components_)
      if (c)
        if (auto* t = dynamic_cast<T*>(c)) out.push_back(t);
    return out;
  }

  const std::vector<std::unique_ptr<GameObject>>& roots() const { return roots_; }
  size_t objectCount() const { return objectCount_; }
  // Every component of the scene in the order it was added (null slots are swept at frame end).
  const std::vector<Component*>& components() const { return components_; }
  const std::vector<Component*>& tickingComponents() const { return ticking_; }

  // Called by the engine: wakes the scene's active objects in file order.
  void activate();
  // Called by the engine: runs disable and destroy hooks of every object, then frees them.
  void unload();
  // End of frame: frees objects destroyed this frame.
  void flushDestroyed();

 private:
  friend class GameObject;
  friend class SceneBuild;
  void adopt(std::unique_ptr<GameObject> root, size_t index);
  std::unique_ptr<GameObject> release(GameObject& root);
  void registerComponent(Component* c);
  void unregisterComponent(Component* c);
  unsigned nextId() { return ++lastId_; }
  void tearDown(GameObject& o);

  Engine& engine_;
  std::string name_;
  int buildIndex_;
  uint64_t serial_;
  std::vector<std::unique_ptr<GameObject>> roots_;
  std::vector<Component*> components_;
  std::vector<Component*> ticking_;
  std::vector<GameObject*> pendingDestroy_;
  size_t objectCount_ = 0;
  size_t nullSlots_ = 0;
  unsigned lastId_ = 0;
  bool active_ = false;
  bool unloading_ = false;
};

}  // namespace furrow
