#include "engine/scene.h"

#include <algorithm>
#include <utility>

#include "engine/component.h"
#include "engine/host.h"
#include "engine/registry.h"
#include "engine/tween.h"

namespace furrow {

namespace {
uint64_t gLastSceneSerial = 0;
}

Scene::Scene(Host& engine, std::string name, int buildIndex)
    : engine_(engine), name_(std::move(name)), buildIndex_(buildIndex), serial_(++gLastSceneSerial) {}

Scene::~Scene() {
  if (!unloading_) unload();
}

GameObject& Scene::createObject(std::string name, GameObject* parent) {
  auto obj = std::make_unique<GameObject>(*this, std::move(name));
  GameObject& ref = *obj;
  if (parent) {
    ref.parent_ = parent;
    ref.siblingIndex_ = static_cast<uint32_t>(parent->children_.size());
    parent->children_.push_back(std::move(obj));
  } else {
    ref.siblingIndex_ = static_cast<uint32_t>(roots_.size());
    roots_.push_back(std::move(obj));
  }
  if (indexing_) {
    ref.indexed_ = true;
    indexName(ref);
    indexTag(ref);
  }
  if (active_) {
    std::vector<GameObject*> changed;
    ref.updateActiveInHierarchy(parent ? parent->activeInHierarchy_ : true, changed);
    engine_.notifyActivation(changed);
  }
  return ref;
}

void Scene::destroy(GameObject& object) {
  if (object.destroyed_) return;
  object.markDestroyed();
  pendingDestroy_.push_back(&object);
}

namespace {
// Depth-first, file order; `activeOnly` skips inactive subtrees.
template <class Pred>
GameObject* walk(const std::vector<std::unique_ptr<GameObject>>& list, bool activeOnly, Pred& pred) {
  for (auto& o : list) {
    if (activeOnly && !o->activeInHierarchy()) continue;
    if (pred(*o)) return o.get();
    if (GameObject* hit = walk(o->children(), activeOnly, pred)) return hit;
  }
  return nullptr;
}

GameObject* byPath(const std::vector<std::unique_ptr<GameObject>>& roots, std::string_view path, bool activeOnly) {
  if (!path.empty() && path.front() == '/') path.remove_prefix(1);
  size_t slash = path.find('/');
  std::string_view head = path.substr(0, slash);
  std::string_view rest = slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
  for (auto& r : roots) {
    if (r->name() != head) continue;
    GameObject* hit = rest.empty() ? r.get() : r->findChild(rest);
    if (hit && (!activeOnly || hit->activeInHierarchy())) return hit;
  }
  return nullptr;
}
}  // namespace

// ---- The index of names and tags ------------------------------------------------------------

namespace {
template <class Index>
const std::vector<GameObject*>* listOf(const Index& index, std::string_view key) {
  auto it = index.find(key);
  return it == index.end() ? nullptr : &it->second;
}

void addTo(std::vector<GameObject*>& list, GameObject& o, uint32_t& slot) {
  slot = static_cast<uint32_t>(list.size());
  list.push_back(&o);
}

// Swaps the last of the list into the slot, so that taking an object out costs no search.
void takeFrom(std::vector<GameObject*>& list, uint32_t& slot, uint32_t GameObject::*slotOf) {
  GameObject* last = list.back();
  list[slot] = last;
  last->*slotOf = slot;
  list.pop_back();
}

size_t depthOf(const GameObject& o) {
  size_t d = 0;
  for (const GameObject* p = o.parent(); p; p = p->parent()) ++d;
  return d;
}

// Reached by a walk that skips inactive subtrees: the object and all its parents active in hierarchy
// (while a subtree is torn down a parent is marked inactive before its children).
bool reached(const GameObject& o) {
  for (const GameObject* p = &o; p; p = p->parent())
    if (!p->activeInHierarchy()) return false;
  return true;
}
}  // namespace

void Scene::indexName(GameObject& o) const {
  if (!indexBuilt_ || !indexing_) return;
  auto it = names_.find(std::string_view(o.name_));
  if (it == names_.end()) it = names_.emplace(o.name_, std::vector<GameObject*>()).first;
  addTo(it->second, o, o.nameSlot_);
}

void Scene::unindexName(GameObject& o) {
  if (o.nameSlot_ == GameObject::kNoSlot) return;
  takeFrom(names_.find(std::string_view(o.name_))->second, o.nameSlot_, &GameObject::nameSlot_);
  o.nameSlot_ = GameObject::kNoSlot;
}

void Scene::indexTag(GameObject& o) const {
  if (!indexBuilt_ || !indexing_ || o.tag_ == "Untagged") return;
  auto it = tags_.find(std::string_view(o.tag_));
  if (it == tags_.end()) it = tags_.emplace(o.tag_, std::vector<GameObject*>()).first;
  addTo(it->second, o, o.tagSlot_);
}

void Scene::unindexTag(GameObject& o) {
  if (o.tagSlot_ == GameObject::kNoSlot) return;
  takeFrom(tags_.find(std::string_view(o.tag_))->second, o.tagSlot_, &GameObject::tagSlot_);
  o.tagSlot_ = GameObject::kNoSlot;
}

void Scene::buildIndex(const std::vector<std::unique_ptr<GameObject>>& list) const {
  for (auto& o : list) {
    indexName(*o);
    indexTag(*o);
    buildIndex(o->children_);
  }
}

void Scene::ensureIndex() const {
  if (indexBuilt_ || !indexing_) return;
  indexBuilt_ = true;
  buildIndex(roots_);
}

void Scene::unindexTree(GameObject& o) {
  unindexName(o);
  unindexTag(o);
  o.indexed_ = false;
  for (auto& c : o.children_) unindexTree(*c);
}

void Scene::renumber(std::vector<std::unique_ptr<GameObject>>& list, size_t from) {
  for (size_t i = from; i < list.size(); ++i) list[i]->siblingIndex_ = static_cast<uint32_t>(i);
}

GameObject* Scene::firstInTreeOrder(const std::vector<GameObject*>* list, bool activeOnly) {
  if (!list) return nullptr;
  GameObject* best = nullptr;
  size_t bestDepth = 0;
  for (GameObject* o : *list) {
    if (activeOnly && !reached(*o)) continue;
    size_t depth = depthOf(*o);
    if (best) {
      // Which comes first in a depth-first walk: lift the deeper of the two to the other's depth;
      // an ancestor comes before its descendants, else the places of the two branches under their
      // common parent decide.
      const GameObject* a = o;
      const GameObject* b = best;
      for (size_t d = depth; d > bestDepth; --d) a = a->parent_;
      for (size_t d = bestDepth; d > depth; --d) b = b->parent_;
      bool first;
      if (a == b) {
        first = depth < bestDepth;
      } else {
        while (a->parent_ != b->parent_) {
          a = a->parent_;
          b = b->parent_;
        }
        first = a->siblingIndex_ < b->siblingIndex_;
      }
      if (!first) continue;
    }
    best = o;
    bestDepth = depth;
  }
  return best;
}

GameObject* Scene::find(std::string_view nameOrPath) const {
  if (nameOrPath.find('/') != std::string_view::npos) return byPath(roots_, nameOrPath, true);
  ensureIndex();
  return firstInTreeOrder(listOf(names_, nameOrPath), true);
}

GameObject* Scene::findAny(std::string_view nameOrPath) const {
  if (nameOrPath.find('/') != std::string_view::npos) return byPath(roots_, nameOrPath, false);
  ensureIndex();
  return firstInTreeOrder(listOf(names_, nameOrPath), false);
}

namespace {
size_t countPath(const std::vector<std::unique_ptr<GameObject>>& list, std::string_view path) {
  size_t slash = path.find('/');
  std::string_view head = path.substr(0, slash);
  std::string_view rest = slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
  size_t n = 0;
  for (auto& o : list)
    if (o->name() == head) n += rest.empty() ? 1 : countPath(o->children(), rest);
  return n;
}
}  // namespace

size_t Scene::countAtPath(std::string_view path) const {
  if (!path.empty() && path.front() == '/') path.remove_prefix(1);
  return countPath(roots_, path);
}

GameObject* Scene::findWithTag(std::string_view tag) const {
  if (tag != "Untagged") {
    ensureIndex();
    return firstInTreeOrder(listOf(tags_, tag), true);
  }
  auto pred = [&](const GameObject& o) { return o.tag() == tag; };
  return walk(roots_, true, pred);
}

std::vector<GameObject*> Scene::findAllWithTag(std::string_view tag) const {
  std::vector<GameObject*> out;
  if (tag != "Untagged") {
    // Few objects share a tag: take the first in tree order from what is left, one at a time.
    ensureIndex();
    const std::vector<GameObject*>* list = listOf(tags_, tag);
    if (!list) return out;
    std::vector<GameObject*> left;
    for (GameObject* o : *list)
      if (reached(*o)) left.push_back(o);
    out.reserve(left.size());
    while (!left.empty()) {
      GameObject* next = firstInTreeOrder(&left, false);
      out.push_back(next);
      *std::find(left.begin(), left.end(), next) = left.back();
      left.pop_back();
    }
    return out;
  }
  auto pred = [&](const GameObject& o) {
    if (o.tag() == tag) out.push_back(const_cast<GameObject*>(&o));
    return false;
  };
  walk(roots_, true, pred);
  return out;
}

void Scene::adopt(std::unique_ptr<GameObject> root, size_t index) {
  root->parent_ = nullptr;
  index = std::min(index, roots_.size());
  roots_.insert(roots_.begin() + static_cast<long>(index), std::move(root));
  renumber(roots_, index);
}

std::unique_ptr<GameObject> Scene::release(GameObject& root) {
  auto it = std::find_if(roots_.begin(), roots_.end(), [&](auto& r) { return r.get() == &root; });
  std::unique_ptr<GameObject> out = std::move(*it);
  renumber(roots_, static_cast<size_t>(roots_.erase(it) - roots_.begin()));
  return out;
}

void Scene::registerComponent(Component* c) {
  c->order_ = ++lastOrder_;
  c->slot_ = static_cast<uint32_t>(components_.size());
  components_.push_back(c);
  if (!c->type() || c->type()->ticks) {
    c->tickSlot_ = static_cast<uint32_t>(ticking_.size());
    ticking_.push_back(c);
    tickMaybeLive_.push_back(1);
  }
  // A registered type's list is found by the type's number (a scene file adds thousands of
  // components, and hashing the class's name for each showed); a class made in code alone, by name.
  const TypeInfo* info = c->type();
  ComponentList** known = nullptr;
  if (info) {
    if (listsByType_.size() <= info->index) listsByType_.resize(info->index + 1, nullptr);
    known = &listsByType_[info->index];
  }
  ComponentList* list = known ? *known : nullptr;
  if (!list) {
    std::unique_ptr<ComponentList>& slot = types_[info ? info->cppType : std::type_index(typeid(*c))];
    if (!slot) {
      static uint64_t lastListId = 0;
      slot = std::make_unique<ComponentList>();
      slot->id = ++lastListId;
    }
    list = slot.get();
    if (known) *known = list;
  }
  c->typeList_ = list;
  c->typeSlot_ = static_cast<uint32_t>(list->items.size());
  list->items.push_back(c);
  if (list->decided < queryOrder_.size()) decide(*list, *c);
}

void Scene::unregisterComponent(Component* c) {
  // Slots are nulled now and swept at the end of a frame, so passes walking the lists stay valid.
  if (c->slot_ < components_.size() && components_[c->slot_] == c) {
    components_[c->slot_] = nullptr;
    ++nullSlots_;
  }
  if (c->tickSlot_ < ticking_.size() && ticking_[c->tickSlot_] == c) {
    ticking_[c->tickSlot_] = nullptr;
    ++tickNullSlots_;
  }
  if (ComponentList* list = c->typeList_; list && c->typeSlot_ < list->items.size() && list->items[c->typeSlot_] == c) {
    list->items[c->typeSlot_] = nullptr;
    ++list->nulls;
    ++list->removals;
  }
  c->slot_ = c->tickSlot_ = c->typeSlot_ = Component::kNoSlot;
  removedSinceSweep_ = true;
}

void Scene::decide(ComponentList& list, const Component& sample) const {
  // Whether a type answers a query is a fact of the two types, so one live component tells.
  for (; list.decided < queryOrder_.size(); ++list.decided) {
    Query& q = *queryOrder_[list.decided];
    if (q.matches(sample)) q.lists.push_back(&list);
  }
}

const std::vector<ComponentList*>& Scene::listsFor(std::type_index type, Matcher matches) const {
  std::unique_ptr<Query>& q = queries_[type];
  if (q) return q->lists;
  q = std::make_unique<Query>(Query{matches, {}});
  queryOrder_.push_back(q.get());
  // Types with no component now are matched when their next one arrives.
  for (auto& [_, list] : types_)
    for (Component* c : list->items)
      if (c) {
        decide(*list, *c);
        break;
      }
  return q->lists;
}

namespace {
// Drops the null slots of a list and renumbers the slots of the rest. A list is swept only once a
// quarter of it is empty, so that removing components one by one from a long list costs no more
// than a constant per removal.
bool sweepDue(size_t nulls, size_t size) { return nulls > 0 && nulls * 4 >= size; }
void sweep(std::vector<Component*>& list, size_t& nulls, uint32_t Component::*slot) {
  size_t kept = 0;
  for (Component* c : list)
    if (c) {
      c->*slot = static_cast<uint32_t>(kept);
      list[kept++] = c;
    }
  list.resize(kept);
  nulls = 0;
}
}  // namespace

void Scene::activate() {
  active_ = true;
  std::vector<GameObject*> changed;
  for (size_t i = 0; i < roots_.size(); ++i) roots_[i]->updateActiveInHierarchy(true, changed);
  engine_.notifyActivation(changed);
}

void Scene::tearDown(GameObject& o) {
  for (size_t i = 0; i < o.components_.size(); ++i) {
    Component* c = o.components_[i].get();
    if (c->destroyed_) continue;
    engine_.sendDisable(*c);
    c->destroyed_ = true;
    c->onDestroy();
    engine_.forget(*c);
    if (!unloading_) unregisterComponent(c);
  }
  o.activeInHierarchy_ = false;
  for (size_t i = 0; i < o.children_.size(); ++i) tearDown(*o.children_[i]);
}

void Scene::flushDestroyed() {
  while (!pendingDestroy_.empty()) {
    auto batch = std::exchange(pendingDestroy_, {});
    // An object under another destroyed object goes with it.
    std::erase_if(batch, [](GameObject* o) {
      for (GameObject* p = o->parent_; p; p = p->parent_)
        if (p->destroyed_) return true;
      return false;
    });
    for (GameObject* o : batch) tearDown(*o);
    for (GameObject* o : batch) {
      engine_.tweens().dropObject(*o);
      unindexTree(*o);
      auto& sib = o->parent_ ? o->parent_->children_ : roots_;
      auto it = std::find_if(sib.begin(), sib.end(), [&](auto& c) { return c.get() == o; });
      if (it != sib.end()) renumber(sib, static_cast<size_t>(sib.erase(it) - sib.begin()));
    }
  }
  if (!removedSinceSweep_) return;
  removedSinceSweep_ = false;
  if (sweepDue(nullSlots_, components_.size())) sweep(components_, nullSlots_, &Component::slot_);
  if (sweepDue(tickNullSlots_, ticking_.size())) {
    sweep(ticking_, tickNullSlots_, &Component::tickSlot_);
    tickMaybeLive_.assign(ticking_.size(), 1);  // the next passes find out again
  }
  for (auto& [_, list] : types_)
    if (sweepDue(list->nulls, list->items.size())) sweep(list->items, list->nulls, &Component::typeSlot_);
}

void Scene::unload() {
  if (unloading_) return;
  unloading_ = true;
  for (size_t i = 0; i < roots_.size(); ++i) tearDown(*roots_[i]);
  engine_.tweens().dropScene(*this);
  indexing_ = indexBuilt_ = false;
  names_.clear();
  tags_.clear();
  roots_.clear();
  components_.clear();
  ticking_.clear();
  tickMaybeLive_.clear();
  queries_.clear();
  queryOrder_.clear();
  types_.clear();
  listsByType_.clear();
  nullSlots_ = tickNullSlots_ = 0;
  pendingDestroy_.clear();
  active_ = false;
}

}  // namespace furrow
