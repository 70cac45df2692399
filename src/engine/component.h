// The base of every component. The engine calls the hooks; a disabled component, or one whose object
// is inactive in hierarchy, gets none (a delayed call it scheduled still runs).
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "engine/handle.h"
#include "engine/object.h"
#include "engine/routine.h"

namespace furrow {

class Collider;
struct ComponentList;
class Host;
class Log;
struct Collision;
struct TypeInfo;

class Component {
 public:
  Component();
  virtual ~Component();
  Component(const Component&) = delete;
  Component& operator=(const Component&) = delete;

  GameObject& gameObject() const { return *object_; }
  Transform& transform() const { return object_->transform(); }
  Scene& scene() const { return object_->scene(); }
  // What the component sees of the engine (engine/host.h).
  Host& engine() const;
  Log& log() const;

  bool enabled() const { return enabled_; }
  void setEnabled(bool on);
  bool isActiveAndEnabled() const { return enabled_ && object_ && object_->activeInHierarchy(); }

  template <class T>
  T* getComponent() const {
    return object_->getComponent<T>();
  }

  // The registered type of this component (set when it is attached); null for an unregistered class.
  const TypeInfo* type() const { return type_; }
  std::string typeName() const;

  // Calls a registered method of this component by name after `delay` scaled seconds. An unknown
  // name is logged as an error naming the class and method, and nothing is scheduled.
  void invoke(std::string_view method, float delay);
  void cancelInvoke();
  bool isInvoking(std::string_view method) const;

  // Starts a routine on this component: it runs at once up to its first wait.
  void startRoutine(Routine routine);
  void stopAllRoutines();

  // Lifecycle hooks.
  virtual void awake() {}
  virtual void start() {}
  virtual void update() {}
  virtual void fixedUpdate() {}
  virtual void lateUpdate() {}
  virtual void onEnable() {}
  virtual void onDisable() {}
  virtual void onDestroy() {}
  // Physics events, with the other collider.
  virtual void onTriggerEnter(Collider&) {}
  virtual void onTriggerStay(Collider&) {}
  virtual void onTriggerExit(Collider&) {}
  virtual void onCollisionEnter(const Collision&) {}
  virtual void onCollisionStay(const Collision&) {}
  virtual void onCollisionExit(const Collision&) {}
  // The game went to the background (a hidden page, a phone's other app) or came back from it.
  // While it is away no frames run; what it should look like on coming back is set up here.
  virtual void onAppPause(bool /*paused*/) {}

  // What `Weak<T>` remembers: null once this component is freed.
  HandleId handleId() const { return handle_.id(); }
  // Liveness token for code that keeps a shared token instead of a handle; made on first use.
  const std::shared_ptr<char>& aliveToken() const {
    if (!alive_) alive_ = std::make_shared<char>(0);
    return alive_;
  }

 private:
  friend class GameObject;
  friend class Scene;
  friend class Engine;
  friend class Registry;
  friend class SceneBuild;
  HandleSlot handle_{this};
  GameObject* object_ = nullptr;
  const TypeInfo* type_ = nullptr;
  bool enabled_ = true;
  bool awoken_ = false;
  bool started_ = false;
  bool enableSent_ = false;  // onEnable delivered and not yet matched by onDisable
  bool destroyed_ = false;
  mutable std::shared_ptr<char> alive_;
  // Where the scene keeps this component (its place in the scene's add order, and its slots in the
  // scene's lists), so that removing it or finding components by type costs no search.
  static constexpr uint32_t kNoSlot = UINT32_MAX;
  ComponentList* typeList_ = nullptr;
  uint64_t order_ = 0;
  uint32_t slot_ = kNoSlot, tickSlot_ = kNoSlot, typeSlot_ = kNoSlot;
};

}  // namespace furrow
