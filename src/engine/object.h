// Scene objects: a name, a tag, a place in the hierarchy, an active flag, a transform and an ordered
// list of components. Objects are owned by their parent (roots by their scene) and die at the end of
// the frame in which they are destroyed, or with their scene.
#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>
#include <vector>

#include "engine/handle.h"
#include "engine/math.h"

namespace furrow {

class Component;
class GameObject;
class Scene;
struct TypeInfo;

namespace detail {
// `dynamic_cast<T*>(c)` for a component, without the cast's search of the class tree (and its
// failures' name compares) after the first time: whether a component's own class is a T is a fact
// of the two classes, so it is decided once by the cast and kept, per T, in a small table keyed by
// the class (its type_info's address, with the answer in the low bit). A class that misses the table
// is simply cast again; a T reached from the component by anything but a plain downcast is never kept.
template <class T, class C>
T* componentAs(C* c) {
  if constexpr (!std::is_base_of_v<C, T>) {
    return dynamic_cast<T*>(c);
  } else {
    static std::atomic<uintptr_t> table[64];
    const uintptr_t key = reinterpret_cast<uintptr_t>(&typeid(*c));
    std::atomic<uintptr_t>& slot = table[((key >> 4) ^ (key >> 10)) & 63];
    const uintptr_t kept = slot.load(std::memory_order_relaxed);
    if ((kept & ~uintptr_t(1)) == key) return kept & 1 ? static_cast<T*>(c) : nullptr;
    T* t = dynamic_cast<T*>(c);
    if (!t || t == static_cast<T*>(c)) slot.store(key | (t ? 1 : 0), std::memory_order_relaxed);
    return t;
  }
}
}  // namespace detail

class Transform {
 public:
  explicit Transform(GameObject& owner) : owner_(owner) {}

  Vec3 localPosition() const { return localPosition_; }
  Quat localRotation() const { return localRotation_; }
  Vec3 localScale() const { return localScale_; }
  Vec3 localEulerAngles() const { return toEuler(localRotation_); }
  void setLocalPosition(Vec3 p);
  void setLocalRotation(Quat q);
  void setLocalEulerAngles(Vec3 e) { setLocalRotation(fromEuler(e)); }
  void setLocalScale(Vec3 s);

  Vec3 position() const;
  Quat rotation() const;
  Vec3 eulerAngles() const { return toEuler(rotation()); }
  Vec3 lossyScale() const;
  void setPosition(Vec3 world);
  void setRotation(Quat world);
  void setEulerAngles(Vec3 e) { setRotation(fromEuler(e)); }

  // Turns about the object's own axes by Euler angles (z, then x, then y).
  void rotate(Vec3 eulerDeg);
  // Turns about a world axis through the object's position.
  void rotateAround(Vec3 point, Vec3 axis, float deg);
  void translate(Vec3 delta) { setPosition(position() + delta); }
  void lookAt(Vec3 target, Vec3 up = Vec3(0, 1, 0));

  Vec3 forward() const { return rotation() * Vec3(0, 0, 1); }
  Vec3 right() const { return rotation() * Vec3(1, 0, 0); }
  Vec3 up() const { return rotation() * Vec3(0, 1, 0); }

  Vec3 transformPoint(Vec3 local) const;
  Vec3 inverseTransformPoint(Vec3 world) const;
  Vec3 transformDirection(Vec3 local) const { return rotation() * local; }
  const Mat4& localToWorld() const;

  GameObject& gameObject() const { return owner_; }
  // Bumped at every change of this transform or one of its parents; the renderer and physics use it
  // to skip unchanged objects.
  unsigned version() const { return version_; }

 private:
  friend class GameObject;
  void markDirty();

  GameObject& owner_;
  Vec3 localPosition_{0, 0, 0};
  Quat localRotation_ = identityQuat();
  Vec3 localScale_{1, 1, 1};
  mutable Mat4 world_{1.0f};
  mutable bool dirty_ = true;
  unsigned version_ = 0;
  // The inverse of world_ as of inverseVersion_, made when first asked for (most objects never are).
  mutable unsigned inverseVersion_ = 0;
  mutable std::unique_ptr<Mat4> inverse_;
};

class GameObject {
 public:
  GameObject(Scene& scene, std::string name);
  ~GameObject();
  GameObject(const GameObject&) = delete;
  GameObject& operator=(const GameObject&) = delete;

  const std::string& name() const { return name_; }
  // Renaming and retagging keep the scene's name and tag index (find, findWithTag) up to date.
  void setName(std::string n);
  const std::string& tag() const { return tag_; }
  void setTag(std::string t);
  bool compareTag(std::string_view t) const { return tag_ == t; }

  bool activeSelf() const { return activeSelf_; }
  bool activeInHierarchy() const { return activeInHierarchy_; }
  // Activating runs the awake (first time) and enable hooks of the objects that become active in
  // hierarchy, inside this call; deactivating runs their disable hooks, takes their colliders out
  // of the physics world and cancels their routines.
  void setActive(bool on);

  GameObject* parent() const { return parent_; }
  // Moves the object under `parent` (null: a root of its scene), keeping its world pose if asked.
  void setParent(GameObject* parent, bool keepWorldPose = true);
  size_t childCount() const { return children_.size(); }
  // The child at `index`, active or not; null when out of range.
  GameObject* child(size_t index) const;
  // A descendant by relative path "A/B/C" (any activation); null if absent.
  GameObject* findChild(std::string_view path) const;
  const std::vector<std::unique_ptr<GameObject>>& children() const { return children_; }
  // "/Root/Child/Name": the path used in messages and scene references.
  std::string path() const;

  Transform& transform() { return transform_; }
  const Transform& transform() const { return transform_; }
  Scene& scene() const { return scene_; }

  template <class T>
  T* getComponent() const {
    for (auto& c : components_)
      if (auto* t = detail::componentAs<T>(c.get())) return t;
    return nullptr;
  }
  template <class T>
  std::vector<T*> getComponents() const {
    std::vector<T*> out;
    for (auto& c : components_)
      if (auto* t = detail::componentAs<T>(c.get())) out.push_back(t);
    return out;
  }
  template <class T>
  T* getComponentInChildren() const {
    if (auto* t = getComponent<T>()) return t;
    for (auto& ch : children_)
      if (auto* t = ch->getComponentInChildren<T>()) return t;
    return nullptr;
  }
  template <class T>
  T* getComponentInParent() const {
    for (const GameObject* o = this; o; o = o->parent_)
      if (auto* t = o->getComponent<T>()) return t;
    return nullptr;
  }
  // Adds a component made in code. Its awake and enable hooks run at once if the object is active.
  template <class T, class... Args>
  T& addComponent(Args&&... args) {
    auto c = std::make_unique<T>(std::forward<Args>(args)...);
    T& ref = *c;
    attach(std::move(c));
    return ref;
  }
  // Adds a component by its registered type name; null if there is no such type.
  Component* addComponent(std::string_view typeName);
  const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

  bool destroyed() const { return destroyed_; }
  unsigned id() const { return id_; }
  // What `Weak<GameObject>` remembers: null once this object is freed.
  HandleId handleId() const { return handle_.id(); }
  // Liveness token for weak references (`Weak<GameObject>`), made on first use so that objects
  // nobody refers to weakly (marks, crops) carry no allocation for it.
  const std::shared_ptr<char>& aliveToken() const {
    if (!alive_) alive_ = std::make_shared<char>(0);
    return alive_;
  }

 private:
  friend class Scene;
  friend class Transform;
  friend class SceneBuild;
  // `type`, when the caller knows it, saves looking the class up.
  void attach(std::unique_ptr<Component> c, const TypeInfo* type = nullptr);
  void updateActiveInHierarchy(bool parentActive, std::vector<GameObject*>& changed);
  void markDestroyed();

  HandleSlot handle_{this};
  Scene& scene_;
  std::string name_;
  std::string tag_ = "Untagged";
  unsigned id_;
  bool activeSelf_ = true;
  bool activeInHierarchy_ = false;
  bool destroyed_ = false;
  GameObject* parent_ = nullptr;
  // The scene's index of names and tags: this object's place in its parent's children (or the
  // scene's roots), which orders the index's answers as a walk of the tree would, and its slots in
  // the index's lists (kNoSlot when not listed).
  static constexpr uint32_t kNoSlot = UINT32_MAX;
  uint32_t siblingIndex_ = 0;
  uint32_t nameSlot_ = kNoSlot, tagSlot_ = kNoSlot;
  bool indexed_ = false;  // in its scene's tree, and so in the name index
  std::vector<std::unique_ptr<GameObject>> children_;
  std::vector<std::unique_ptr<Component>> components_;
  Transform transform_;
  mutable std::shared_ptr<char> alive_;
};

// The referenced object if it still exists and is not being destroyed at the end of this frame.
inline GameObject* live(const Weak<GameObject>& ref) {
  GameObject* o = ref.get();
  return o && !o->destroyed() ? o : nullptr;
}

}  // namespace furrow
