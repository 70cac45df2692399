/*
 * Measures what the HUD draws and reports where it goes wrong, for the layout tests. A test first
 * calls use() to choose the language and text size, then lets the scene run some frames, then
 * takes the list from shown() and hands it to faults() and untabled(). The longest-words mode
 * swaps the engine's text table for one with an extra language made of each key's widest
 * translation, wrapped in marks. Those marks travel inside the texts on screen, so they must be
 * stripped before anything is measured or reported.
 */
#include "platform/LayoutCheck.h"

#include <algorithm>
#include <cmath>
#include <functional>

#include <nlohmann/json.hpp>

#include "engine/object.h"
#include "engine/scene.h"
#include "engine/texts.h"

namespace furrow::test {

namespace {
const char* kFontPath = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
// The marks around each text of the longest words: private-use characters no real text holds.
const std::string kOpen = "\uE000", kClose = "\uE001";
// Must differ from every code in the text table, or the made-up language would overwrite a real
// one in use().
const char* kLongestCode = "zz";

std::string unmarked(const std::string& text) {
  std::string out = text;
  for (const std::string& mark : {kOpen, kClose})
    for (size_t at; (at = out.find(mark)) != std::string::npos;) out.erase(at, mark.size());
  return out;
}

// The letters of `text` outside the marked parts, as they read.
std::string outsideMarks(const std::string& text) {
  // Depth is counted, not just switched, so a marked text inserted into another marked text is
  // still skipped up to the outer closing mark. With "Level" marked and " 4" added by code, the
  // result is " 4".
  std::string out;
  int depth = 0;
  for (size_t i = 0; i < text.size();) {
    if (text.compare(i, kOpen.size(), kOpen) == 0) {
      ++depth, i += kOpen.size();
    } else if (text.compare(i, kClose.size(), kClose) == 0) {
      --depth, i += kClose.size();
    } else {
      if (depth == 0) out += text[i];
      ++i;
    }
  }
  return out;
}

// Latin letters, with their accented kinds, and Cyrillic ones.
bool hasLetters(const std::string& text) {
  // 0xD7 and 0xF7 are the signs × and ÷, which sit among the accented letters. Digits and
  // punctuation don't count either, so a counter such as "3/10" needs no entry in the text table.
  for (uint32_t cp : platform::decodeUtf8(text))
    if ((cp >= 'A' && cp <= 'Z') || (cp >= 'a' && cp <= 'z') ||
        (cp >= 0xC0 && cp <= 0x24F && cp != 0xD7 && cp != 0xF7) || (cp >= 0x400 && cp <= 0x4FF))
      return true;
  return false;
}

// Looks at strict ancestors only: an object doesn't hold itself.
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
  // Lower sort orders draw first, and equal ones keep the order the scene gave them. shown()
  // depends on this order when an opaque layer wipes out what came before it.
  std::stable_sort(out.begin(), out.end(), [](Canvas* a, Canvas* b) { return a->sortOrder < b->sortOrder; });
  return out;
}
}  // namespace

const Words kEnglish{"English", false, 100};
// The last number is the text size in percent. The names end up in the names of the parameterised
// tests, so they must be unique and hold only letters, digits and underscores; the same goes for
// the shapes below.
const Words kLongest[3] = {{"Longest", true, 100}, {"Longest125", true, 125}, {"Longest150", true, 150}};

void PrintTo(const Words& w, std::ostream* os) { *os << w.name; }

const Shape kShapes[6] = {{"Wide16x9", {1280, 720}, {}},
                          {"Phone19x9", {2340, 1080}, {}},
                          {"Phone20x9", {2400, 1080}, {}},
                          {"Tablet4x3", {1024, 768}, {}},
                          {"Notch844", {2532, 1170}, {141, 0, 141, 63}},
                          {"Notch915", {2379, 1071}, {122, 0, 122, 55}}};

void PrintTo(const Shape& s, std::ostream* os) { *os << s.name; }

// The shared part must exceed the tolerance in both directions. Boxes spanning x 0 to 100 and 98
// to 200 share 2 px, so a tolerance of 2 lets them pass; boxes that are apart give a negative
// number.
bool overlap(Rect a, Rect b, float tolerance) {
  return std::min(a.max.x, b.max.x) - std::max(a.min.x, b.min.x) > tolerance &&
         std::min(a.max.y, b.max.y) - std::max(a.min.y, b.min.y) > tolerance;
}

// A failed load doesn't throw: the reason stays in error_, and tests ask ready() before measuring.
LayoutCheck::LayoutCheck() { font_.load(kFontPath, error_); }

// The new table is built completely from the old one before parse() replaces it, and the language
// is switched last because its code exists only from then on. The real languages keep their texts
// unmarked, but their names are marked, so a language name on screen counts as coming from the
// table.
void LayoutCheck::use(Engine& engine, const Words& words) const {
  engine.ui().setTextScale(static_cast<float>(words.textSize) / 100.0f);
  if (!words.longest) return engine.setLanguage("en");
  TextTable& table = engine.texts();
  nlohmann::json j;
  for (const Language& l : table.languages())
    j["languages"].push_back({{"code", l.code}, {"name", kOpen + l.name + kClose}});
  j["languages"].push_back({{"code", kLongestCode}, {"name", "Longest"}});
  const Rect wide{{0, 0}, {1e6f, 1e3f}};
  for (const std::string& key : table.keys()) {
    std::string longest;
    // Starts below zero so that a key whose texts are all empty still picks one. On a tie the
    // earlier language stays.
    float widest = -1;
    for (const Language& l : table.languages()) {
      std::string text = table.textIn(key, l.code);
      auto quads = font_.layout(text, 30, wide, Text::Align::Left);
      float width = quads.empty() ? 0 : quads.back().rect.max.x - quads.front().rect.min.x;
      if (width > widest) widest = width, longest = text;
      j["texts"][key][l.code] = text;
    }
    j["texts"][key][kLongestCode] = kOpen + longest + kClose;
  }
  std::string error;
  if (!table.parse(j.dump(), "the longest words", error)) throw std::runtime_error(error);
  engine.setLanguage(kLongestCode);
}

// Walks each canvas depth first, parents before children and an object's image before its text, so
// the list is in drawing order. An inactive object hides its whole subtree, whereas a disabled
// image or text leaves out only itself.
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
          // Only the filled part counts as drawn: a bar 200 px wide at 0.25 covers its left 50 px.
          // The full rectangle is still kept as the box.
          if (img->fillMethod == Image::Fill::Horizontal) part.max.x = r.min.x + r.size().x * img->fillAmount();
          if (img->fillMethod == Image::Fill::Vertical) part.max.y = r.min.y + r.size().y * img->fillAmount();
          const bool whole = r.min.x <= 1 && r.min.y <= 1 && r.max.x >= screen.x - 1 && r.max.y >= screen.y - 1;
          // An opaque layer over the whole screen hides all that was drawn before it.
          if (whole && img->color.a >= 0.999f) out.clear();
          if (part.size().x > 0 && part.size().y > 0 && img->fillAmount() > 0)
            out.push_back({&o, part, r, false, whole});
        }
        auto* text = o.getComponent<Text>();
        if (text && text->enabled() && !text->text.empty() && text->color.a > 0) {
          const float size = static_cast<float>(text->fontSize) * scale * std::fabs(o.transform().localScale().y);
          const std::string words = unmarked(text->text);
          // The text may grow from its designed size up to the user's text scale as far as the box
          // allows: 30 px at a scale of 1.5 gives between 30 and 45.
          const float drawn = font_.fitSize(words, size * engine.ui().textScale(), size, r);
          auto quads = font_.layout(words, drawn, r, text->alignment);
          if (!quads.empty()) {
            // Overlaps are judged by the rectangle around the glyphs, not by the text's box, which
            // is often much larger. The box goes along for the overflow check.
            Rect ink = quads.front().rect;
            for (auto& q : quads) ink = Rect{glm::min(ink.min, q.rect.min), glm::max(ink.max, q.rect.max)};
            out.push_back({&o, ink, r, true, false, drawn / size});
          }
        }
      }
      for (auto& child : o.children()) walk(*child);
    };
    walk(canvas->gameObject());
  }
  return out;
}

// Makes sense only after use() with the longest words. In plain English nothing is marked, so
// every text with letters would be reported.
std::vector<std::string> LayoutCheck::untabled(const std::vector<Shown>& shown) const {
  std::vector<std::string> out;
  for (const Shown& s : shown)
    if (s.text) {
      const std::string& text = s.object->getComponent<Text>()->text;
      if (hasLetters(outsideMarks(text)))
        out.push_back(describe(s) + " shows \"" + unmarked(text) + "\", which is not from the text table");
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
      // The largest distance by which the glyphs pass any side, negative when all are inside. A
      // box from 100 to 400 with glyphs from 95 to 398 gives 5 on the left and -2 on the right, so
      // 5 is reported.
      float over =
          std::max({b.min.x - s.rect.min.x, s.rect.max.x - b.max.x, b.min.y - s.rect.min.y, s.rect.max.y - b.max.y});
      if (over > 1.5f) out.push_back(describe(s) + " overflows its box by " + px(over) + " px");
    }
    // Full-screen layers are meant to run under the banner and to the screen's edges.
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
      // A label lies on its button and a button on its panel, so an object and its ancestors may
      // overlap. Siblings may not.
      if (holds(*a.object, *b.object) || holds(*b.object, *a.object)) continue;
      if (overlap(a.rect, b.rect)) out.push_back(describe(a) + " and " + describe(b) + " overlap");
    }
  return out;
}

}  // namespace furrow::test
