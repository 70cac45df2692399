/*
 * Keeps the object tree: world poses worked out from local ones, ownership of children and
 * components, and the spread of the active state down the hierarchy. A pose change marks the whole
 * subtree dirty, and matrices are rebuilt only when read. Renaming, retagging and moving an object
 * also update the scene's index or sibling numbers, so those fields must not be set directly.
 * Activation first settles the flags of the whole subtree, collecting the objects that changed,
 * and only then hands that list to the engine.
 */
#include "engine/object.h"

#include <algorithm>

#include "engine/component.h"
#include "engine/host.h"
#include "engine/registry.h"
#include "engine/scene.h"

namespace furrow {

// ---- Transform ------------------------------------------------------------------------------

void Transform::markDirty() {
  dirty_ = true;
  ++version_;
  // No early exit for an object that is already dirty: version_ must rise at each change, since
  // the cached inverse is checked against it.
  for (auto& c : owner_.children_) c->transform_.markDirty();
}

void Transform::setLocalPosition(Vec3 p) {
  localPosition_ = p;
  markDirty();
}
void Transform::setLocalRotation(Quat q) {
  localRotation_ = glm::normalize(q);
  markDirty();
}
void Transform::setLocalScale(Vec3 s) {
  localScale_ = s;
  markDirty();
}

const Mat4& Transform::localToWorld() const {
  if (dirty_) {
    // Scale applies first, then rotation, then translation: with scale 2, no rotation and position
    // (5, 0, 0), the local point (1, 0, 0) lands at (7, 0, 0).
    Mat4 local = glm::translate(Mat4(1.0f), localPosition_) * glm::mat4_cast(localRotation_) *
                 glm::scale(Mat4(1.0f), localScale_);
    world_ = owner_.parent_ ? owner_.parent_->transform_.localToWorld() * local : local;
    dirty_ = false;
  }
  return world_;
}

Vec3 Transform::position() const { return Vec3(localToWorld()[3]); }

Quat Transform::rotation() const {
  // Built from the local rotations, not from world_, whose axes also carry scale.
  Quat q = localRotation_;
  for (GameObject* p = owner_.parent_; p; p = p->parent_) q = p->transform_.localRotation_ * q;
  return q;
}

Vec3 Transform::lossyScale() const {
  Vec3 s = localScale_;
  // A plain product per axis that ignores rotation: under a parent scaled (2, 1, 1), a child
  // turned 90 degrees about y still reports 2 on x, though its z is what gets stretched.
  for (GameObject* p = owner_.parent_; p; p = p->parent_) s *= p->transform_.localScale_;
  return s;
}

void Transform::setPosition(Vec3 world) {
  if (owner_.parent_) {
    Mat4 inv = glm::inverse(owner_.parent_->transform_.localToWorld());
    setLocalPosition(Vec3(inv * Vec4(world, 1.0f)));
  } else {
    setLocalPosition(world);
  }
}

void Transform::setRotation(Quat world) {
  if (owner_.parent_)
    setLocalRotation(glm::inverse(owner_.parent_->transform_.rotation()) * world);
  else
    setLocalRotation(world);
}

void Transform::rotate(Vec3 eulerDeg) { setLocalRotation(localRotation_ * fromEuler(eulerDeg)); }

// The object orbits `point` and turns with it: 90 degrees about y around the origin takes (0, 0,
// 1) to (1, 0, 0).
void Transform::rotateAround(Vec3 point, Vec3 axis, float deg) {
  Quat q = angleAxis(deg, axis);
  Vec3 pos = position();
  setPosition(point + q * (pos - point));
  setRotation(q * rotation());
}

void Transform::lookAt(Vec3 target, Vec3 up) { setRotation(lookRotation(target - position(), up)); }

Vec3 Transform::transformPoint(Vec3 local) const { return Vec3(localToWorld() * Vec4(local, 1.0f)); }

Vec3 Transform::inverseTransformPoint(Vec3 world) const {
  // What stands still and is asked again and again (a field, for every stamp of the implement)
  // keeps its inverse until it moves.
  if (!inverse_ || inverseVersion_ != version_) {
    // Both versions start at 0, so the null check is what forces the first build.
    if (!inverse_) inverse_ = std::make_unique<Mat4>();
    *inverse_ = glm::inverse(localToWorld());
    inverseVersion_ = version_;
  }
  return Vec3(*inverse_ * Vec4(world, 1.0f));
}

// ---- GameObject -----------------------------------------------------------------------------

GameObject::GameObject(Scene& scene, std::string name)
    : scene_(scene), name_(std::move(name)), id_(scene.nextId()), transform_(*this) {
  ++scene_.objectCount_;
}

GameObject::~GameObject() {
  // Handles read null from here on: nothing may reach this object or its components while they
  // come apart.
  handle_.release();
  for (auto& c : components_) c->handle_.release();
  children_.clear();
  components_.clear();
  --scene_.objectCount_;
}

void GameObject::setName(std::string n) {
  if (!indexed_) {
    name_ = std::move(n);
    return;
  }
  // The old entry comes out while name_ still holds the name it was filed under.
  scene_.unindexName(*this);
  name_ = std::move(n);
  scene_.indexName(*this);
}

void GameObject::setTag(std::string t) {
  if (!indexed_) {
    tag_ = std::move(t);
    return;
  }
  scene_.unindexTag(*this);
  tag_ = std::move(t);
  scene_.indexTag(*this);
}

GameObject* GameObject::child(size_t index) const {
  return index < children_.size() ? children_[index].get() : nullptr;
}

// Takes the first child of each name and never backtracks: with two children "A", "A/B" looks only
// in the first. An empty path gives null, and "A/" gives the same as "A".
GameObject* GameObject::findChild(std::string_view path) const {
  const GameObject* cur = this;
  while (!path.empty() && cur) {
    size_t slash = path.find('/');
    std::string_view part = path.substr(0, slash);
    const GameObject* next = nullptr;
    for (auto& c : cur->children_)
      if (c->name_ == part) {
        next = c.get();
        break;
      }
    cur = next;
    path = slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
  }
  return const_cast<GameObject*>(cur == this ? nullptr : cur);
}

std::string GameObject::path() const {
  std::string p = parent_ ? parent_->path() : std::string();
  return p + "/" + name_;
}

void GameObject::updateActiveInHierarchy(bool parentActive, std::vector<GameObject*>& changed) {
  // A destroyed object counts as inactive, so setActive(true) cannot wake it again.
  bool now = parentActive && activeSelf_ && !destroyed_;
  if (now != activeInHierarchy_) {
    activeInHierarchy_ = now;
    changed.push_back(this);
    if (now)
      for (auto& c : components_) scene_.mayBeLive(*c);
  }
  for (auto& c : children_) c->updateActiveInHierarchy(now, changed);
}

void GameObject::setActive(bool on) {
  if (activeSelf_ == on) return;
  activeSelf_ = on;
  if (!scene_.active_) return;  // a scene being built wakes in activate()
  std::vector<GameObject*> changed;
  updateActiveInHierarchy(parent_ ? parent_->activeInHierarchy_ : true, changed);
  scene_.engine().notifyActivation(changed);
}

void GameObject::setParent(GameObject* parent, bool keepWorldPose) {
  if (parent == parent_) return;
  for (GameObject* p = parent; p; p = p->parent_)
    if (p == this) return;  // cannot move under its own descendant
  // Read before the move, because both go through parent_.
  Vec3 pos = transform_.position();
  Quat rot = transform_.rotation();
  std::unique_ptr<GameObject> self;
  if (parent_) {
    auto& sib = parent_->children_;
    auto it = std::find_if(sib.begin(), sib.end(), [&](auto& c) { return c.get() == this; });
    // Ownership moves out first; otherwise the erase below would delete this object.
    self = std::move(*it);
    Scene::renumber(sib, static_cast<size_t>(sib.erase(it) - sib.begin()));
  } else {
    self = scene_.release(*this);
  }
  parent_ = parent;
  if (parent) {
    siblingIndex_ = static_cast<uint32_t>(parent->children_.size());
    parent->children_.push_back(std::move(self));
  } else {
    scene_.adopt(std::move(self), scene_.roots_.size());
  }
  // Only position and rotation are kept. The local scale stays as it was, so the world size can
  // change under a scaled parent.
  if (keepWorldPose) {
    transform_.setPosition(pos);
    transform_.setRotation(rot);
  } else {
    // The local values are unchanged, but the world matrix now depends on another parent.
    transform_.markDirty();
  }
  if (scene_.active_) {
    std::vector<GameObject*> changed;
    updateActiveInHierarchy(parent_ ? parent_->activeInHierarchy_ : true, changed);
    scene_.engine().notifyActivation(changed);
  }
}

void GameObject::attach(std::unique_ptr<Component> c, const TypeInfo* type) {
  Component* raw = c.get();
  // Owner and type are set before the component is registered and woken, so its hooks can already
  // use them.
  raw->object_ = this;
  raw->type_ = type ? type : registry().find(std::type_index(typeid(*raw)));
  components_.push_back(std::move(c));
  scene_.registerComponent(raw);
  if (activeInHierarchy_) scene_.engine().wake(*raw);
}

Component* GameObject::addComponent(std::string_view typeName) {
  const TypeInfo* type = registry().find(typeName);
  if (!type) return nullptr;
  auto c = type->make();
  Component* raw = c.get();
  attach(std::move(c), type);
  return raw;
}

void GameObject::markDestroyed() {
  destroyed_ = true;
  for (auto& c : children_) c->markDestroyed();
}

}  // namespace furrow
