#include "platform/LayoutCheck.h"

#include <algorithm>
#include <cmath>
#include <functional>

#include "engine/object.h"
#include "engine/scene.h"

namespace furrow::test {

namespace {
const char* kFontPath = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

bool holds(const GameObject& outer, const GameObject& inner) {
  for (const GameObject* o = inner.parent(); o; o = o->parent())
    if (o == &outer) return true;
  return false;
}

std::string describe(const Shown& s) { return s.object->path() + (s.text ? " (text)" : ""); }

// The canvases that draw, as the renderer finds them: enabled, on active objects, not inside
// another such canvas.
std::vector<Canvas*> drawingCanvases(Scene& scene) {
  std::vector<Canvas*> out;
  for (Canvas* c : scene.findComponents<Canvas>()) {
    if (!c->isActiveAndEnabled()) continue;
    bool nested = false;
    for (GameObject* p = c->gameObject().parent(); p; p = p->parent())
      if (auto* outer = p->getComponent<Canvas>(); outer && outer->enabled()) nested = true;
    if (!nested) out.push_back(c);
  }
  std::stable_sort(out.begin(), out.end(), [](Canvas* a, Canvas* b) { return a->sortOrder < b->sortOrder; });
  return out;
}
}  // namespace

bool overlap(Rect a, Rect b, float tolerance) {
  return std::min(a.max.x, b.max.x) - std::max(a.min.x, b.min.x) > tolerance &&
         std::min(a.max.y, b.max.y) - std::max(a.min.y, b.min.y) > tolerance;
}

LayoutCheck::LayoutCheck() { font_.load(kFontPath, error_); }

std::vector<Shown> LayoutCheck::shown(Engine& engine) const {
  const Vec2 screen = engine.ui().screen();
  std::vector<Shown> out;
  for (Canvas* canvas : drawingCanvases(engine.scene())) {
    const float scale = canvas->scaleFor(screen);
    std::function<void(const GameObject&)> walk = [&](const GameObject& o) {
      if (!o.activeInHierarchy()) return;
      if (auto* rt = o.getComponent<RectTransform>()) {
        const Rect r = rt->screenRect(screen);
        auto* img = o.getComponent<Image>();
        if (img && img->enabled() && img->color.a > 0 && r.size().x > 0 && r.size().y > 0) {
          Rect part = r;
          if (img->fillMethod == Image::Fill::Horizontal) part.max.x = r.min.x + r.size().x * img->fillAmount();
          if (img->fillMethod == Image::Fill::Vertical) part.max.y = r.min.y + r.size().y * img->fillAmount();
          const bool whole = r.min.x <= 1 && r.min.y <= 1 && r.max.x >= screen.x - 1 && r.max.y >= screen.y - 1;
          if (part.size().x > 0 && part.size().y > 0 && img->fillAmount() > 0)
            out.push_back({&o, part, r, false, whole});
        }
        auto* text = o.getComponent<Text>();
        if (text && text->enabled() && !text->text.empty() && text->color.a > 0) {
          const float size = static_cast<float>(text->fontSize) * scale * std::fabs(o.transform().localScale().y);
          auto quads = font_.layout(text->text, size, r, text->alignment);
          if (!quads.empty()) {
            Rect ink = quads.front().rect;
            for (auto& q : quads) ink = Rect{glm::min(ink.min, q.rect.min), glm::max(ink.max, q.rect.max)};
            out.push_back({&o, ink, r, true, false});
          }
        }
      }
      for (auto& child : o.children()) walk(*child);
    };
    walk(canvas->gameObject());
  }
  return out;
}

std::vector<std::string> LayoutCheck::faults(const std::vector<Shown>& shown, const std::optional<Rect>& banner,
                                             Rect safe) const {
  std::vector<std::string> out;
  auto px = [](float v) { return std::to_string(static_cast<int>(std::lround(v))); };
  for (const Shown& s : shown) {
    if (s.text) {
      const Rect& b = s.box;
      float over =
          std::max({b.min.x - s.rect.min.x, s.rect.max.x - b.max.x, b.min.y - s.rect.min.y, s.rect.max.y - b.max.y});
      if (over > 1.5f) out.push_back(describe(s) + " overflows its box by " + px(over) + " px");
    }
    if (s.backdrop) continue;
    if (banner && overlap(s.rect, *banner)) out.push_back(describe(s) + " lies under the ad banner");
    if (s.rect.min.x < safe.min.x - 0.5f || s.rect.min.y < safe.min.y - 0.5f || s.rect.max.x > safe.max.x + 0.5f ||
        s.rect.max.y > safe.max.y + 0.5f)
      out.push_back(describe(s) + " crosses the edge of the safe area");
  }
  for (size_t i = 0; i < shown.size(); ++i)
    for (size_t j = i + 1; j < shown.size(); ++j) {
      const Shown &a = shown[i], &b = shown[j];
      if (a.backdrop || b.backdrop || a.object == b.object) continue;
      if (holds(*a.object, *b.object) || holds(*b.object, *a.object)) continue;
      if (overlap(a.rect, b.rect)) out.push_back(describe(a) + " and " + describe(b) + " overlap");
    }
  return out;
}

}  // namespace furrow::test
