/*
 * Finds UI buttons and sends them pointer events. A press or click first tests that the button
 * would take it, then uses a fresh pointer id, so several fingers can be down at once. A held
 * finger's id and last position are kept under the caller's key, which lets later frames drag or
 * release that same finger.
 */
#include "content/automation/UiDriver.h"

#include "engine/input.h"
#include "engine/ui.h"

namespace furrow::content {

Button* UiDriver::find(const std::string& target, bool& exists) const {
  Scene& scene = engine_.scene();
  exists = false;
  if (!target.empty() && target[0] == '@') {
    Button* fallback = nullptr;
    // Without an argument, "@A.Play" also matches "@A.Play(1)" but not "@A.PlayAll", because the
    // "(" is part of the prefix compared.
    for (Button* b : scene.findComponents<Button>())
      for (auto& binding : b->onClick)
        if (binding.label() == target ||
            (target.find('(') == std::string::npos && binding.label().rfind(target + "(", 0) == 0)) {
          exists = true;
          // A usable button wins at once; otherwise the first match is returned.
          if (b->isActiveAndEnabled() && b->interactable) return b;
          if (!fallback) fallback = b;
        }
    return fallback;
  }
  GameObject* o = scene.find(target);
  if (!o) o = scene.findAny(target);
  if (!o) return nullptr;
  exists = true;
  // May be null while `exists` is true: the object is there but has no Button.
  return o->getComponent<Button>();
}

Vec2 UiDriver::centre(Button* button) const {
  auto* rect = button->getComponent<RectTransform>();
  return rect ? rect->screenRect(engine_.ui().screen()).center() : Vec2(0, 0);
}

bool UiDriver::reachable(Button* b) const {
  if (!b || !b->isActiveAndEnabled() || !b->interactable || !b->getComponent<RectTransform>()) return false;
  Image* hit = engine_.ui().hitTest(engine_.scene(), centre(b));
  // The image hit may belong to a child of the button, so the button is looked up through its
  // parents.
  return hit && hit->gameObject().getComponentInParent<Button>() == b;
}

bool UiDriver::click(Button* b) {
  if (!reachable(b)) return false;
  int id = nextPointer_++;
  Vec2 at = centre(b);
  engine_.input().pushPointer({PointerEvent::Kind::Down, id, at});
  engine_.input().pushPointer({PointerEvent::Kind::Up, id, at});
  return true;
}

bool UiDriver::press(const std::string& key, Button* b) {
  // A second press under a held key would overwrite the first finger's id, and that finger could
  // no longer be lifted.
  if (held_.count(key) || !reachable(b)) return false;
  int id = nextPointer_++;
  Vec2 at = centre(b);
  engine_.input().pushPointer({PointerEvent::Kind::Down, id, at});
  held_[key] = {id, at};
  return true;
}

// Reachability is not tested, so a finger can be lifted after its button was hidden or covered.
bool UiDriver::release(const std::string& key) {
  auto it = held_.find(key);
  if (it == held_.end()) return false;
  engine_.input().pushPointer({PointerEvent::Kind::Up, it->second.first, it->second.second});
  held_.erase(it);
  return true;
}

bool UiDriver::drag(const std::string& key, Vec2 to) {
  auto it = held_.find(key);
  if (it == held_.end()) return false;
  // Stored so that release lifts the finger where it was dragged to.
  it->second.second = to;
  engine_.input().pushPointer({PointerEvent::Kind::Move, it->second.first, to});
  return true;
}

// The key passed to release lives in the entry that release erases, so release must not read it
// after the erase.
void UiDriver::releaseAll() {
  while (!held_.empty()) release(held_.begin()->first);
}

}  // namespace furrow::content
