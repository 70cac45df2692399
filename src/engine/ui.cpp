#include "engine/ui.h"

#include <algorithm>
#include <cmath>

#include "engine/engine.h"
#include "engine/input.h"
#include "engine/scene.h"

namespace furrow {

void Canvas::describe(Type<Canvas>& t) {
  t.field("referenceResolution", &Canvas::referenceResolution)
      .field("matchWidthOrHeight", &Canvas::matchWidthOrHeight)
      .field("sortOrder", &Canvas::sortOrder)
      .passive();
}

float Canvas::scaleFor(Vec2 screen) const {
  // Screen pixels per canvas unit, blending the width and height ratios logarithmically.
  float w = std::log2(screen.x / referenceResolution.x);
  float h = std::log2(screen.y / referenceResolution.y);
  return std::exp2(w + (h - w) * matchWidthOrHeight);
}

void RectTransform::describe(Type<RectTransform>& t) {
  t.field("anchorMin", &RectTransform::anchorMin)
      .field("anchorMax", &RectTransform::anchorMax)
      .field("pivot", &RectTransform::pivot)
      .field("anchoredPosition", &RectTransform::anchoredPosition)
      .field("sizeDelta", &RectTransform::sizeDelta)
      .passive();
}

Canvas* RectTransform::canvas() const { return gameObject().getComponentInParent<Canvas>(); }

Rect RectTransform::screenRect(Vec2 screen) const {
  Rect parent{{0, 0}, screen};
  float scale = 1;
  if (Canvas* c = canvas()) scale = c->scaleFor(screen);
  GameObject* p = gameObject().parent();
  if (p && !p->getComponent<Canvas>())
    if (auto* pr = p->getComponent<RectTransform>()) parent = pr->screenRect(screen);
  Vec2 aMin = parent.min + parent.size() * anchorMin;
  Vec2 aMax = parent.min + parent.size() * anchorMax;
  Vec2 size = (aMax - aMin) + sizeDelta * scale;
  Vec3 s = transform().localScale();
  size *= Vec2(s.x, s.y);
  Vec2 pivotPos = aMin + (aMax - aMin) * pivot + anchoredPosition * scale;
  return Rect{pivotPos - size * pivot, pivotPos + size * (Vec2(1, 1) - pivot)};
}

void Image::describe(Type<Image>& t) {
  t.asset("sprite", &Image::sprite, AssetKind::Sprite)
      .field("color", &Image::color)
      .field("raycastTarget", &Image::raycastTarget)
      .custom(FieldInfo{"fillAmount", "float",
                        [](Component& c, const Json& j, FieldContext&, std::string& e) {
                          if (!j.is_number()) return e = "expected a number", false;
                          static_cast<Image&>(c).setFillAmount(j.get<float>());
                          return true;
                        },
                        [](const Component& c) { return Json(static_cast<const Image&>(c).fillAmount()); }})
      .custom(FieldInfo{"fillMethod", "text",
                        [](Component& c, const Json& j, FieldContext&, std::string& e) {
                          static const char* names[] = {"none", "horizontal", "vertical", "radial"};
                          for (int i = 0; i < 4; ++i)
                            if (j == names[i]) return static_cast<Image&>(c).fillMethod = Fill(i), true;
                          return e = "expected none, horizontal, vertical or radial", false;
                        },
                        [](const Component& c) { return Json(static_cast<int>(static_cast<const Image&>(c).fillMethod)); }})
      .passive();
}

void Image::setFillAmount(float v) { fillAmount_ = std::clamp(v, 0.0f, 1.0f); }

void Text::describe(Type<Text>& t) {
  t.field("text", &Text::text)
      .field("fontSize", &Text::fontSize)
      .field("color", &Text::color)
      .custom(FieldInfo{"alignment", "text",
                        [](Component& c, const Json& j, FieldContext&, std::string& e) {
                          static const char* names[] = {"left", "center", "right"};
                          for (int i = 0; i < 3; ++i)
                            if (j == names[i]) return static_cast<Text&>(c).alignment = Align(i), true;
                          return e = "expected left, center or right", false;
                        },
                        [](const Component& c) { return Json(static_cast<int>(static_cast<const Text&>(c).alignment)); }})
      .passive();
}

void Button::describe(Type<Button>& t) {
  t.field("interactable", &Button::interactable)
      .field("onClick", &Button::onClick)
      .field("onPress", &Button::onPress)
      .field("onRelease", &Button::onRelease)
      .passive();
}

void Button::press() {
  pressed_ = true;
  for (size_t i = 0; i < onPress.size(); ++i) onPress[i].call();
}

void Button::release(bool click) {
  pressed_ = false;
  for (size_t i = 0; i < onRelease.size(); ++i) onRelease[i].call();
  if (click && interactable && isActiveAndEnabled())
    for (size_t i = 0; i < onClick.size(); ++i) onClick[i].call();
}

// ---- Dispatch -----------------------------------------------------------------------------------

namespace {
void collect(GameObject& o, std::vector<Image*>& out) {
  if (!o.activeInHierarchy()) return;
  if (auto* img = o.getComponent<Image>(); img && img->enabled()) out.push_back(img);
  for (auto& c : o.children()) collect(*c, out);
}
}  // namespace

std::vector<Image*> UiSystem::drawOrder(Scene& scene) const {
  std::vector<std::pair<int, GameObject*>> canvases;
  for (auto& r : scene.roots()) {
    std::vector<Canvas*> found;
    std::vector<GameObject*> stack{r.get()};
    while (!stack.empty()) {
      GameObject* o = stack.back();
      stack.pop_back();
      if (!o->activeInHierarchy()) continue;
      if (auto* c = o->getComponent<Canvas>(); c && c->enabled()) {
        canvases.emplace_back(c->sortOrder, o);
        continue;  // a canvas draws its own subtree
      }
      for (auto it = o->children().rbegin(); it != o->children().rend(); ++it) stack.push_back(it->get());
    }
  }
  std::stable_sort(canvases.begin(), canvases.end(), [](auto& a, auto& b) { return a.first < b.first; });
  std::vector<Image*> out;
  for (auto& [_, o] : canvases) collect(*o, out);
  return out;
}

Image* UiSystem::hitTest(Scene& scene, Vec2 p) const {
  auto images = drawOrder(scene);
  for (auto it = images.rbegin(); it != images.rend(); ++it) {
    Image* img = *it;
    if (!img->raycastTarget) continue;
    auto* rect = img->gameObject().getComponent<RectTransform>();
    if (!rect) continue;
    Rect r = rect->screenRect(screen_);
    if (!r.contains(p)) continue;
    Vec2 size = r.size();
    Vec2 uv = {size.x > 0 ? (p.x - r.min.x) / size.x : 0, size.y > 0 ? (p.y - r.min.y) / size.y : 0};
    bool refused = false;
    for (auto& c : img->gameObject().components())
      if (auto* f = dynamic_cast<HitFilter*>(c.get()); f && c->enabled() && !f->acceptsHit(uv)) refused = true;
    if (!refused) return img;
  }
  return nullptr;
}

void UiSystem::dispatch(Scene& scene, const std::vector<PointerEvent>& events) {
  for (auto& e : events) {
    if (e.kind == PointerEvent::Kind::Down) {
      Image* hit = hitTest(scene, e.screen);
      Button* b = hit ? hit->gameObject().getComponentInParent<Button>() : nullptr;
      if (b && b->isActiveAndEnabled() && b->interactable) {
        pressed_.emplace_back(e.id, Weak<Button>(b));
        b->press();
      }
    } else if (e.kind == PointerEvent::Kind::Up) {
      for (auto it = pressed_.begin(); it != pressed_.end();) {
        if (it->first != e.id) {
          ++it;
          continue;
        }
        Button* b = it->second.get();
        it = pressed_.erase(it);
        if (!b) continue;
        Image* hit = hitTest(scene, e.screen);
        bool over = hit && hit->gameObject().getComponentInParent<Button>() == b;
        b->release(over);
      }
    }
  }
}

}  // namespace furrow
