/*
 * Lays out UI rectangles, finds what lies under a point, and turns pointer events and input
 * actions into button presses and releases. Canvases and screen controls report themselves to
 * UiSystem as they are enabled and disabled. drawOrder sorts the images of those canvases from
 * back to front, and hitTest walks that list backwards; pointer presses, shortcuts and keyboard
 * focus all rest on these two, so a covered button cannot be worked by any of them. Buttons under
 * a finger or key are held by weak handles until the matching release, while latching buttons stay
 * down until their next press.
 */
#include "engine/ui.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include <nlohmann/json.hpp>

#include "engine/assets.h"
#include "engine/engine.h"
#include "engine/input.h"
#include "engine/scene.h"
#include "engine/texts.h"

namespace furrow {

void Canvas::describe(Type<Canvas>& t) {
  t.field("referenceResolution", &Canvas::referenceResolution)
      .field("matchWidthOrHeight", &Canvas::matchWidthOrHeight)
      .field("sortOrder", &Canvas::sortOrder)
      .passive();
}

void Canvas::onEnable() { engine().ui().canvasEnabled(this); }
void Canvas::onDisable() { engine().ui().canvasDisabled(this); }

// With a reference of 1000 x 500, a safe area of 2000 x 500 and a match of 0.5, the logarithms are
// 1 and 0, their blend 0.5, and the scale 2^0.5, about 1.41. A safe area below one pixel counts as
// one, which keeps the logarithm finite.
float Canvas::scaleFor(Vec2 screen) const {
  // Screen pixels per canvas unit, blending the width and height ratios logarithmically.
  Vec2 safe = glm::max(engine().ui().safeArea().inside(screen).size(), Vec2(1, 1));
  float w = std::log2(safe.x / referenceResolution.x);
  float h = std::log2(safe.y / referenceResolution.y);
  return std::exp2(w + (h - w) * matchWidthOrHeight);
}

// Negative insets count as zero. On a screen 100 wide, insets of 80 and 60 give the edges 80 and
// 40, which both become 60.
Rect Insets::inside(Vec2 screen) const {
  Rect r{{std::max(left, 0.0f), std::max(bottom, 0.0f)},
         {screen.x - std::max(right, 0.0f), screen.y - std::max(top, 0.0f)}};
  // Insets wider than the screen leave a line in its middle, never a rectangle turned inside out.
  if (r.max.x < r.min.x) r.min.x = r.max.x = (r.min.x + r.max.x) / 2;
  if (r.max.y < r.min.y) r.min.y = r.max.y = (r.min.y + r.max.y) / 2;
  return r;
}

void RectTransform::describe(Type<RectTransform>& t) {
  t.field("anchorMin", &RectTransform::anchorMin)
      .field("anchorMax", &RectTransform::anchorMax)
      .field("pivot", &RectTransform::pivot)
      .field("anchoredPosition", &RectTransform::anchoredPosition)
      .field("sizeDelta", &RectTransform::sizeDelta)
      .field("ignoreSafeArea", &RectTransform::ignoreSafeArea)
      .passive();
}

Canvas* RectTransform::canvas() const { return gameObject().getComponentInParent<Canvas>(); }

// Works up the parents by recursion, each rectangle being laid out inside its parent's. The whole
// screen stands in for the parent at the top, directly under a canvas, or when the parent has no
// RectTransform. The result is in screen pixels with y growing upwards.
Rect RectTransform::screenRect(Vec2 screen) const {
  Rect parent{{0, 0}, screen};
  float scale = 1;
  if (Canvas* c = canvas()) scale = c->scaleFor(screen);
  GameObject* p = gameObject().parent();
  if (p && !p->getComponent<Canvas>())
    if (auto* pr = p->getComponent<RectTransform>()) parent = pr->screenRect(screen);
  return rectWithin(parent, scale, engine().ui().safeArea().inside(screen));
}

// The anchors span part of the parent, and offsets are canvas units times `scale`. In a parent
// from 0 to 100 with anchors and pivot at 0.5, sizeDelta 20, anchoredPosition 5 and scale 2, the
// size is 40, the pivot lies at 60 and the rectangle runs from 40 to 80.
Rect RectTransform::rectWithin(Rect parent, float scale, const Rect& safe) const {
  if (!ignoreSafeArea) {
    parent = Rect{glm::max(parent.min, safe.min), glm::min(parent.max, safe.max)};
    // A parent wholly outside the safe area would come out with max below min; it becomes empty
    // instead.
    parent.max = glm::max(parent.max, parent.min);
  }
  Vec2 aMin = parent.min + parent.size() * anchorMin;
  Vec2 aMax = parent.min + parent.size() * anchorMax;
  Vec2 size = (aMax - aMin) + sizeDelta * scale;
  Vec3 s = transform().localScale();
  // The object's own scale changes the size about the pivot. Children feel it only through their
  // anchors, since `scale` comes from the canvas alone.
  size *= Vec2(s.x, s.y);
  Vec2 pivotPos = aMin + (aMax - aMin) * pivot + anchoredPosition * scale;
  return Rect{pivotPos - size * pivot, pivotPos + size * (Vec2(1, 1) - pivot)};
}

void Image::describe(Type<Image>& t) {
  t.asset("sprite", &Image::sprite, AssetKind::Sprite)
      .asset("pressedSprite", &Image::pressedSprite, AssetKind::Sprite)
      .field("color", &Image::color)
      .field("raycastTarget", &Image::raycastTarget)
      .custom(FieldInfo{"fillAmount", "float",
                        [](Component& c, const Json& j, FieldContext&, std::string& e) {
                          if (!j.is_number()) return e = "expected a number", false;
                          // Goes through the setter, so that values from a scene file are clamped
                          // to 0..1 as well.
                          static_cast<Image&>(c).setFillAmount(j.get<float>());
                          return true;
                        },
                        [](const Component& c, Json& out) { out = Json(static_cast<const Image&>(c).fillAmount()); }})
      .custom(FieldInfo{
          "fillMethod", "text",
          [](Component& c, const Json& j, FieldContext&, std::string& e) {
            // The index is cast to Fill, so the names must keep the enum's order; the same holds
            // for Text's alignment below.
            static const char* names[] = {"none", "horizontal", "vertical", "radial"};
            for (int i = 0; i < 4; ++i)
              if (j == names[i]) return static_cast<Image&>(c).fillMethod = Fill(i), true;
            return e = "expected none, horizontal, vertical or radial", false;
          },
          [](const Component& c, Json& out) { out = Json(static_cast<int>(static_cast<const Image&>(c).fillMethod)); }})
      .passive();
}

void Image::setFillAmount(float v) { fillAmount_ = std::clamp(v, 0.0f, 1.0f); }

void Text::describe(Type<Text>& t) {
  t.field("text", &Text::text)
      .field("key", &Text::key)
      .field("args", &Text::args)
      .field("fontSize", &Text::fontSize)
      .field("color", &Text::color)
      .custom(FieldInfo{
          "alignment", "text",
          [](Component& c, const Json& j, FieldContext&, std::string& e) {
            static const char* names[] = {"left", "center", "right"};
            for (int i = 0; i < 3; ++i)
              if (j == names[i]) return static_cast<Text&>(c).alignment = Align(i), true;
            return e = "expected left, center or right", false;
          },
          [](const Component& c, Json& out) { out = Json(static_cast<int>(static_cast<const Text&>(c).alignment)); }})
      .passive();
}

// Key and arguments are kept beside the finished text, so that TextTable::apply can make it again
// in another language.
void Text::show(std::string k, std::vector<std::string> a) {
  key = std::move(k);
  args = std::move(a);
  text = engine().texts().text(key, args);
}

// With the key cleared, TextTable::apply passes this text by and a language change leaves it
// alone.
void Text::showPlain(std::string plain) {
  key.clear();
  args.clear();
  text = std::move(plain);
}

void Button::describe(Type<Button>& t) {
  t.field("interactable", &Button::interactable)
      .field("onClick", &Button::onClick)
      .field("onPress", &Button::onPress)
      .field("onRelease", &Button::onRelease)
      .field("latches", &Button::latches)
      .passive();
}

void Button::press(int pointer) {
  pressed_ = true;
  pointerId_ = pointer;
  // Walked by index with the size read again each time, so a handler may add to the list while it
  // runs.
  for (size_t i = 0; i < onPress.size(); ++i) onPress[i].call();
}

// onRelease runs before onClick, and the click is decided after it: a release handler that
// disables the button also stops its click.
void Button::release(bool click) {
  pressed_ = false;
  for (size_t i = 0; i < onRelease.size(); ++i) onRelease[i].call();
  if (click && interactable && isActiveAndEnabled())
    for (size_t i = 0; i < onClick.size(); ++i) onClick[i].call();
}

void KeyShortcut::describe(Type<KeyShortcut>& t) { t.field("actions", &KeyShortcut::actions).passive(); }

// ---- Dispatch -----------------------------------------------------------------------------------

namespace {
// A parent comes before its children and siblings keep their order, so later images lie on top. An
// inactive object hides its whole subtree, while a disabled image hides only itself.
void collect(GameObject& o, std::vector<Image*>& out) {
  if (!o.activeInHierarchy()) return;
  if (auto* img = o.getComponent<Image>(); img && img->enabled()) out.push_back(img);
  for (auto& c : o.children()) collect(*c, out);
}
}  // namespace

void UiSystem::canvasEnabled(Canvas* c) {
  if (std::find(canvases_.begin(), canvases_.end(), c) == canvases_.end()) canvases_.push_back(c);
}

void UiSystem::canvasDisabled(Canvas* c) { std::erase(canvases_, c); }

std::vector<Image*> UiSystem::drawOrder(Scene& scene) const {
  // The canvases that draw: enabled, on active objects, each its object's first canvas, and not
  // inside another such canvas (which draws it as part of its own subtree). They come from the
  // canvases' own reports rather than from a walk over every object of the scene.
  struct Top {
    Canvas* canvas;
    const GameObject* root;
    std::vector<size_t> place;  // scene order: the root's index, then the child index at each level
  };
  std::vector<Top> tops;
  for (Canvas* c : canvases_) {
    if (&c->scene() != &scene || !c->isActiveAndEnabled() || c->gameObject().getComponent<Canvas>() != c) continue;
    bool nested = false;
    // Only an enabled outer canvas takes this one over; under a disabled one it still draws as a
    // top canvas.
    for (GameObject* p = c->gameObject().parent(); p && !nested; p = p->parent())
      if (auto* outer = p->getComponent<Canvas>(); outer && outer->enabled()) nested = true;
    if (nested) continue;
    Top t{c, &c->gameObject(), {}};
    for (; t.root->parent(); t.root = t.root->parent()) {
      auto& siblings = t.root->parent()->children();
      auto it = std::find_if(siblings.begin(), siblings.end(), [&](auto& o) { return o.get() == t.root; });
      // The walk goes upwards, so each index is put in front. A canvas that is child 1 of child 0
      // of root 2 ends with the place {2, 0, 1}, once the root's index is added below.
      t.place.insert(t.place.begin(), static_cast<size_t>(it - siblings.begin()));
    }
    tops.push_back(std::move(t));
  }
  // The roots' indices, looked up from the front of the scene until every one is found: canvases
  // come with the scene file, and what is made while playing (the marks) is added behind them.
  size_t unplaced = tops.size();
  for (size_t i = 0; i < scene.roots().size() && unplaced > 0; ++i)
    for (Top& t : tops)
      if (t.root == scene.roots()[i].get()) {
        // The inner loop goes on after a match, because several canvases may share one root.
        t.place.insert(t.place.begin(), i);
        --unplaced;
      }
  // In sort order, then scene order.
  std::sort(tops.begin(), tops.end(), [](const Top& a, const Top& b) {
    // Places compare element by element, so {0, 3} comes before {1}.
    return a.canvas->sortOrder != b.canvas->sortOrder ? a.canvas->sortOrder < b.canvas->sortOrder : a.place < b.place;
  });
  std::vector<Image*> out;
  for (const Top& t : tops) collect(t.canvas->gameObject(), out);
  return out;
}

Image* UiSystem::hitTest(Scene& scene, Vec2 p) const {
  auto images = drawOrder(scene);
  // Drawn last means on top, so the search runs from the back of the list.
  for (auto it = images.rbegin(); it != images.rend(); ++it) {
    Image* img = *it;
    if (!img->raycastTarget) continue;
    auto* rect = img->gameObject().getComponent<RectTransform>();
    if (!rect) continue;
    Rect r = rect->screenRect(screen_);
    if (!r.contains(p)) continue;
    Vec2 size = r.size();
    // The position within the rectangle, from 0 at its left and bottom edges to 1 at the opposite
    // ones; a rectangle without width or height gives 0 there.
    Vec2 uv = {size.x > 0 ? (p.x - r.min.x) / size.x : 0, size.y > 0 ? (p.y - r.min.y) / size.y : 0};
    bool refused = false;
    // An enabled filter that refuses the point lets it through to the images beneath, as if this
    // one were not there.
    for (auto& c : img->gameObject().components())
      if (auto* f = dynamic_cast<HitFilter*>(c.get()); f && c->enabled() && !f->acceptsHit(uv)) refused = true;
    if (!refused) return img;
  }
  return nullptr;
}

void UiSystem::setToggleHeld(bool on) {
  if (on == toggleHeld_) return;
  toggleHeld_ = on;
  // Turning the mode off lets go of what is latched, without a click. The list is emptied before
  // the handlers run, so they never find a half-walked one.
  if (!on)
    for (auto& w : std::exchange(latched_, {}))
      if (Button* b = w.get()) b->release(false);
}

// True means the press has been dealt with here, and the caller must not record it: otherwise
// lifting the finger or key would release the button at once. The first press latches, the second
// releases without a click.
bool UiSystem::toggle(Button* b, int pointer) {
  if (!toggleHeld_ || !b->latches) return false;
  auto it = std::find_if(latched_.begin(), latched_.end(), [&](const Weak<Button>& w) { return w.get() == b; });
  if (it != latched_.end()) {
    latched_.erase(it);
    b->release(false);
  } else {
    latched_.emplace_back(b);
    b->press(pointer);
  }
  return true;
}

// A switched-on button that goes (hidden, off, the level moved on) lets go, as a finger lifted would.
void UiSystem::dropGoneLatches() {
  std::erase_if(latched_, [](const Weak<Button>& w) {
    Button* b = w.get();
    if (b && b->isActiveAndEnabled() && b->interactable) return false;
    if (b) b->release(false);
    return true;
  });
}

void UiSystem::dispatch(Scene& scene, const std::vector<PointerEvent>& events) {
  // Done before any event, so a button that went away since the last call cannot take this press
  // as its second one.
  dropGoneLatches();
  for (auto& e : events) {
    if (e.kind == PointerEvent::Kind::Down) {
      focused_ = nullptr;  // a finger on the screen: no focus ring until the focus keys are used again
      Image* hit = hitTest(scene, e.screen);
      // The hit image may be a child, such as an icon, so the button is looked for upwards from
      // it.
      Button* b = hit ? hit->gameObject().getComponentInParent<Button>() : nullptr;
      if (b && b->isActiveAndEnabled() && b->interactable && toggle(b, e.id)) continue;
      if (b && b->isActiveAndEnabled() && b->interactable) {
        // Kept by pointer id, so that several fingers can hold different buttons and each lift
        // releases its own.
        pressed_.emplace_back(e.id, Weak<Button>(b));
        b->press(e.id);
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
        // A click needs the finger to lift over the button it went down on; elsewhere the button
        // is released without one.
        bool over = hit && hit->gameObject().getComponentInParent<Button>() == b;
        b->release(over);
      }
    }
  }
}

}  // namespace furrow

namespace furrow {

void ScreenControl::onEnable() { engine().ui().controlEnabled(this); }
void ScreenControl::onDisable() { engine().ui().controlDisabled(this); }

void UiSystem::controlEnabled(ScreenControl* c) {
  if (std::find(controls_.begin(), controls_.end(), c) == controls_.end()) controls_.push_back(c);
}

void UiSystem::controlDisabled(ScreenControl* c) { std::erase(controls_, c); }

// Each control in the copy is looked up in the live list before its turn, so one disabled earlier
// in the pass is skipped. One enabled during the pass waits for the next call.
void UiSystem::pollControls(Scene& scene, Input& input, float unscaledSeconds) {
  // A control may hide or show others as it polls: walk a copy.
  for (ScreenControl* c : std::vector<ScreenControl*>(controls_))
    if (std::find(controls_.begin(), controls_.end(), c) != controls_.end() && &c->scene() == &scene)
      c->poll(input, unscaledSeconds);
}

namespace {
bool adjustable(const Button& b) { return b.getComponent<FocusAdjustable>() != nullptr; }
// A button that acts while it is down, rather than on a click. One with FocusAdjustable does not
// count, since the focus keys can work it.
bool held(const Button& b) { return !adjustable(b) && (!b.onPress.empty() || !b.onRelease.empty()); }

Vec2 centreOf(const Button& b, Vec2 screen) {
  auto* r = b.getComponent<RectTransform>();
  return r ? r->screenRect(screen).center() : Vec2(0, 0);
}

const std::pair<const char*, Vec2> kFocusMoves[] = {
    {menu::kUp, {0, 1}}, {menu::kDown, {0, -1}}, {menu::kLeft, {-1, 0}}, {menu::kRight, {1, 0}}};

// The nearest button from `now` in direction `move`, counting a step aside twice as far as a step
// ahead; null if there is none that way.
Button* nearestThatWay(const std::vector<Button*>& options, Button* now, Vec2 move, Vec2 screen) {
  Vec2 from = centreOf(*now, screen);
  Button* best = nullptr;
  float bestCost = 0;
  for (Button* b : options) {
    Vec2 d = centreOf(*b, screen) - from;
    float ahead = d.x * move.x + d.y * move.y;
    // Buttons level with this one or behind it are left out; one pixel of tolerance absorbs
    // rounding.
    if (b == now || ahead <= 1) continue;
    // The cross product is the step aside. Moving right, a button 100 ahead and 30 aside costs 160
    // and loses to one 150 straight ahead.
    float cost = ahead + 2 * std::fabs(d.x * move.y - d.y * move.x);
    if (!best || cost < bestCost) best = b, bestCost = cost;
  }
  return best;
}
}  // namespace

// Tests the button's centre, so it must be on top there: a dialog drawn over it with a raycast
// target makes it unreachable. Null is allowed, which lets callers pass an expired focus.
bool UiSystem::reachable(Scene& scene, Button* b) const {
  if (!b || !b->isActiveAndEnabled() || !b->interactable || !b->getComponent<RectTransform>()) return false;
  Image* hit = hitTest(scene, centreOf(*b, screen_));
  return hit && hit->gameObject().getComponentInParent<Button>() == b;
}

std::vector<Button*> UiSystem::focusable(Scene& scene) const {
  std::vector<Button*> out;
  for (Image* img : drawOrder(scene)) {
    Button* b = img->getComponent<Button>();
    if (!b || !reachable(scene, b)) continue;
    // One reachable held button empties the whole list, so the focus keys do nothing on a screen
    // that is worked by holding.
    if (held(*b)) return {};
    if (!b->onClick.empty() || adjustable(*b)) out.push_back(b);
  }
  // Reading order: rows from the top (a row's centres within a few pixels), left to right in each.
  auto row = [&](Button* b) { return std::lround(-centreOf(*b, screen_).y / 4.0f); };
  // Rows are 4 pixels high and numbered downwards: centres at y 600 and 601 both give row -150,
  // while 580 gives -145 and comes later.
  std::stable_sort(out.begin(), out.end(), [&](Button* a, Button* b) {
    long ra = row(a), rb = row(b);
    return ra != rb ? ra < rb : centreOf(*a, screen_).x < centreOf(*b, screen_).x;
  });
  return out;
}

void UiSystem::moveFocus(Scene& scene, const std::string& action) {
  const Vec2* move = nullptr;
  for (auto& [name, dir] : kFocusMoves)
    if (action == name) move = &dir;
  int step = action == menu::kNext ? 1 : action == menu::kPrevious ? -1 : 0;
  // The press action goes on as well: with no usable focus it shows one, and otherwise it ends at
  // the check for a direction below.
  if (!move && !step && action != menu::kPress) return;
  std::vector<Button*> options = focusable(scene);
  if (options.empty()) {
    focused_ = nullptr;
    return;
  }
  // The first move only shows the focus, where reading starts (or ends, going back).
  Button* now = focused_.get();
  auto at = std::find(options.begin(), options.end(), now);
  if (!now || at == options.end()) {
    focused_ = step < 0 ? options.back() : options.front();
    return;
  }
  if (step) {
    auto n = static_cast<long>(options.size());
    // Adding n keeps the remainder from going negative: of three buttons, one step back from the
    // first gives (0 - 1 + 3) % 3 = 2, the last.
    focused_ = options[static_cast<size_t>(((at - options.begin()) + step + n) % n)];
    return;
  }
  if (!move) return;
  // Left and right change the value of an adjustable button instead of leaving it; up and down
  // still move the focus.
  if (auto* a = now->getComponent<FocusAdjustable>(); a && move->y == 0) {
    a->adjust(move->x > 0 ? 1 : -1);
    // Runs the button's onRelease handlers without a click, as the end of a drag would.
    now->release(false);
    return;
  }
  // With nothing that way, the focus stays where it is.
  if (Button* best = nearestThatWay(options, now, *move, screen_)) focused_ = best;
}

void UiSystem::dispatchActions(Engine& engine, Scene& scene, const Input& input) {
  const auto& down = input.actionsPressed();
  const auto& up = input.actionsReleased();
  if (down.empty() && up.empty()) return;
  auto work = [&](const std::string& action, Button* b) {
    if (toggle(b, -1)) return;
    // The key is stored with the press so that the trace line written at the release can name it.
    actionPressed_.push_back(ActionPress{action, std::string(input.pressedBy(action)), Weak<Button>(b)});
    b->press();
  };
  for (const std::string& action : down) {
    // The focused button takes the menu's press first; then the topmost button with the action as
    // its shortcut; then the focus moves.
    if (action == menu::kPress && reachable(scene, focused_.get())) {
      work(action, focused_.get());
      continue;
    }
    Button* shortcut = nullptr;
    // The loop does not stop at a match: images come back to front, so the last one found is the
    // topmost.
    for (Image* img : drawOrder(scene)) {
      auto* k = img->getComponent<KeyShortcut>();
      Button* b = img->getComponent<Button>();
      if (k && k->enabled() && b && std::find(k->actions.begin(), k->actions.end(), action) != k->actions.end() &&
          reachable(scene, b))
        shortcut = b;
    }
    if (shortcut)
      work(action, shortcut);
    else
      moveFocus(scene, action);
  }
  for (const std::string& action : up)
    for (auto it = actionPressed_.begin(); it != actionPressed_.end();) {
      if (it->action != action) {
        ++it;
        continue;
      }
      Button* b = it->button.get();
      std::string key = std::move(it->key);
      it = actionPressed_.erase(it);
      if (!b) continue;
      // Read before the release, whose handlers may disable or hide the button, so the trace tells
      // whether the click was allowed.
      bool ok = b->interactable && b->isActiveAndEnabled();
      if (engine.tracing())
        engine.traceEvent({{"ev", "click"}, {"target", b->gameObject().name()}, {"key", key}, {"ok", ok}});
      // A key has no position, so a click is always asked for; Button::release still withholds it
      // from a button that is off or hidden.
      b->release(true);
    }
}

}  // namespace furrow
