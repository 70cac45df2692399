/*
 * Turns a scene's canvases into one frame's list of coloured, textured triangles. The walk goes
 * depth first through each canvas's objects; an object's image, then its text, become rectangles
 * or fans, whose vertices are appended to one list and grouped into runs by texture. Positions go
 * through the painter's current transform as they are appended, so a turn affects only what is
 * drawn after it, and the walk puts the old one back when it leaves an object. A frame starts with
 * `clear`, which keeps the font and atlas.
 */
#include "engine/platform/ui_painter.h"

#include <algorithm>
#include <cmath>

#include "engine/engine.h"
#include "engine/object.h"
#include "engine/platform/font.h"

namespace furrow::platform {

namespace {

constexpr float kPressedShade = 0.72f;

Color shade(Color c, float k) { return {c.r * k, c.g * k, c.b * k, c.a}; }

// Not interactable: most of the colour drained towards its own grey, and half transparent.
Color greyed(Color c) {
  float grey = 0.3f * c.r + 0.59f * c.g + 0.11f * c.b;
  // Three quarters of the way to the grey, then a fifth darker: pure red (grey 0.3) ends as 0.38,
  // 0.18, 0.18.
  auto toward = [grey](float v) { return (v + (grey - v) * 0.75f) * 0.8f; };
  return {toward(c.r), toward(c.g), toward(c.b), c.a * 0.5f};
}

// A sliced sprite: its edges `border` screen pixels wide (each at most half the rectangle), its
// corners kept as they are and its middle stretched, nine rectangles in all.
void paintSliced(UiPainter& p, Rect r, Color c, const UiPainter::Texture& texture, UvRect uv, Vec2 uvBorder,
                 float border) {
  // `border` must be above zero, as it divides below. Where the rectangle is too small, the
  // texture's border shrinks in the same ratio, so corners are cropped, not squeezed: a border of
  // 20 in a width of 30 becomes 15 and shows three quarters of the sprite's edge.
  const Vec2 b = glm::min(Vec2(border), r.size() * 0.5f);
  const Vec2 ub = uvBorder * (b / Vec2(border));
  const float xs[4] = {r.min.x, r.min.x + b.x, r.max.x - b.x, r.max.x};
  const float ys[4] = {r.min.y, r.min.y + b.y, r.max.y - b.y, r.max.y};
  // Texture coordinates run the same way as the screen's in x and the other way in y.
  const float us[4] = {uv.bottomLeft.x, uv.bottomLeft.x + ub.x, uv.topRight.x - ub.x, uv.topRight.x};
  const float vs[4] = {uv.bottomLeft.y, uv.bottomLeft.y - ub.y, uv.topRight.y + ub.y, uv.topRight.y};
  // A middle that the borders have used up has no width or height and is skipped.
  for (int j = 0; j < 3; ++j)
    for (int i = 0; i < 3; ++i)
      if (xs[i + 1] > xs[i] && ys[j + 1] > ys[j])
        p.rect(Rect{{xs[i], ys[j]}, {xs[i + 1], ys[j + 1]}}, c, texture,
               UvRect{{us[i], vs[j]}, {us[i + 1], vs[j + 1]}});
}

// An enabled button on the same object decides the look: not interactable wins over pressed, and a
// pressed sprite replaces the darkening.
void paintImage(UiPainter& p, const Image& img, Rect r, const Assets& assets, float canvasScale) {
  Color c = img.color;
  const std::string* sprite = &img.sprite;
  if (auto* b = img.getComponent<Button>(); b && b->enabled()) {
    if (!b->interactable)
      c = greyed(c);
    else if (b->pressed() && !img.pressedSprite.empty())
      sprite = &img.pressedSprite;
    else if (b->pressed())
      c = shade(c, kPressedShade);
  }
  if (c.a <= 0 || r.size().x <= 0 || r.size().y <= 0) return;
  UiPainter::Texture texture;
  UvRect uv;
  Vec2 uvBorder{0};
  float border = 0;
  // Without a usable atlas sprite the texture stays null, and the image is a plain coloured
  // rectangle.
  if (!sprite->empty())
    if (const Sprite* s = assets.sprite(*sprite);
        s && !s->plain && s->atlas && s->atlas->width > 0 && s->atlas->height > 0) {
      texture = s->atlas;
      auto w = static_cast<float>(s->atlas->width), h = static_cast<float>(s->atlas->height);
      // Image rows count from the top, so the bottom edge has the larger v: y 64 and height 32 in
      // an atlas 256 high give 0.375 at the bottom and 0.25 at the top.
      uv.bottomLeft = {static_cast<float>(s->x) / w, static_cast<float>(s->y + s->height) / h};
      uv.topRight = {static_cast<float>(s->x + s->width) / w, static_cast<float>(s->y) / h};
      // Slicing needs some middle left to stretch; otherwise the whole sprite is stretched.
      if (s->slice > 0 && 2 * s->slice < std::min(s->width, s->height)) {
        uvBorder = Vec2(static_cast<float>(s->slice) / w, static_cast<float>(s->slice) / h);
        border = static_cast<float>(s->slice) * canvasScale;
      }
    }
  if (border > 0 && img.fillMethod == Image::Fill::None) return paintSliced(p, r, c, texture, uv, uvBorder, border);
  float fill = img.fillAmount();
  Rect part = r;
  // Only `part` shrinks, while `r` stays the texture's frame, so a fill uncovers the sprite
  // instead of squeezing it.
  switch (img.fillMethod) {
    case Image::Fill::None: break;
    case Image::Fill::Horizontal: part.max.x = r.min.x + r.size().x * fill; break;
    case Image::Fill::Vertical: part.max.y = r.min.y + r.size().y * fill; break;
    case Image::Fill::Radial:
      if (fill > 0) p.fan(radialFan(r, fill), r, c, texture, uv);
      return;
  }
  if (part.size().x > 0 && part.size().y > 0) p.rectPart(part, r, c, texture, uv);
}

void paintText(UiPainter& p, const Text& t, Rect r, float canvasScale, float textScale) {
  Color c = t.color;
  if (Button* b = t.gameObject().getComponentInParent<Button>(); b && b->enabled() && !b->interactable) c.a *= 0.5f;
  if (c.a <= 0 || t.text.empty()) return;
  // Font size 20 at canvas scale 1.5 gives 30; a text scale of 1.25 asks for 37.5, with 30 as the
  // smallest size it may shrink to in order to fit.
  float size = static_cast<float>(t.fontSize) * canvasScale * std::fabs(t.transform().localScale().y);
  p.text(t.text, size * textScale, r, t.alignment, c, size);
}

// The object's own turn on screen, in degrees counterclockwise: the z angle of its local rotation.
float screenTurn(const GameObject& o) {
  float z = o.transform().localEulerAngles().z;
  // Brings 350 to -10, and a hair under 360 close to zero, which `paintObject` takes for no turn.
  return z > 180 ? z - 360 : z;
}

// The focus ring: a bright frame just outside the button that the focus keys work.
void paintFocus(UiPainter& p, Rect r, float canvasScale) {
  const Color ring{1, 0.86f, 0.2f, 1};
  float gap = 5 * canvasScale, w = 5 * canvasScale;
  Rect o{r.min - Vec2(gap + w, gap + w), r.max + Vec2(gap + w, gap + w)};
  Rect i{r.min - Vec2(gap, gap), r.max + Vec2(gap, gap)};
  p.rect(Rect{o.min, {o.max.x, i.min.y}}, ring);
  p.rect(Rect{{o.min.x, i.max.y}, o.max}, ring);
  p.rect(Rect{{o.min.x, i.min.y}, {i.min.x, i.max.y}}, ring);
  p.rect(Rect{{i.max.x, i.min.y}, {o.max.x, i.max.y}}, ring);
}

void paintObject(UiPainter& p, GameObject& o, Vec2 screen, float canvasScale, float textScale, const Assets& assets,
                 const Button* focused) {
  if (!o.activeInHierarchy()) return;
  // Kept so that this object's turn reaches its children but not its siblings; it must be restored
  // after the ring.
  const UiTransform outer = p.transform();
  Rect r{};
  bool ring = false;
  if (auto* rect = o.getComponent<RectTransform>()) {
    r = rect->screenRect(screen);
    ring = focused && o.getComponent<Button>() == focused;
    if (float turn = screenTurn(o); std::fabs(turn) > 1e-4f)
      p.setTransform(outer.turnedAbout(r.min + r.size() * rect->pivot, turn));
    if (auto* img = o.getComponent<Image>(); img && img->enabled()) paintImage(p, *img, r, assets, canvasScale);
    if (auto* t = o.getComponent<Text>(); t && t->enabled()) paintText(p, *t, r, canvasScale, textScale);
  }
  // Children come after their parent's own image and text and so cover them. An object without a
  // RectTransform paints nothing itself, but its children are still visited.
  for (auto& child : o.children()) paintObject(p, *child, screen, canvasScale, textScale, assets, focused);
  if (ring) paintFocus(p, r, canvasScale);
  p.setTransform(outer);
}

}  // namespace

UiTransform UiTransform::turnedAbout(Vec2 centre, float degrees) const {
  float a = degrees * kDegToRad, c = std::cos(a), s = std::sin(a);
  // turn(p) = centre + R (p - centre); this transform after it: apply(turn(p)).
  UiTransform t;
  t.x = x * c + y * s;
  t.y = x * -s + y * c;
  // The shift that keeps `centre` in place: for 90 degrees about (10, 0) it is (10, -10), so (10,
  // 0) stays and (11, 0) goes to (10, 1).
  Vec2 shift = centre - Vec2(c * centre.x - s * centre.y, s * centre.x + c * centre.y);
  t.offset = apply(shift);
  return t;
}

void UiPainter::clear() {
  vertices_.clear();
  runs_.clear();
  transform_ = UiTransform{};
}

// The font is held by bare pointer and must outlive the drawing of text; the atlas is shared.
void UiPainter::setFont(const Font* font, Texture atlas) {
  font_ = font;
  fontAtlas_ = std::move(atlas);
}

void UiPainter::use(const Texture& texture) {
  // Only the last run is compared, since merging with an earlier one would break the drawing
  // order: textures A, B, A make three runs.
  if (runs_.empty() || runs_.back().texture != texture) runs_.push_back(Run{texture, vertices_.size(), 0});
}

// Needs a run opened by `use`. Texture coordinates come from the place in `frame` before the
// transform, so the texture turns with the shape; a frame of no width or height gives 0 instead of
// a division by zero.
void UiPainter::vertex(Vec2 p, Rect frame, UvRect uv, Color c) {
  Vec2 size = frame.size();
  Vec2 t{size.x != 0 ? (p.x - frame.min.x) / size.x : 0, size.y != 0 ? (p.y - frame.min.y) / size.y : 0};
  vertices_.push_back(UiVertex{transform_.apply(p), uv.bottomLeft + (uv.topRight - uv.bottomLeft) * t, c});
  ++runs_.back().count;
}

void UiPainter::rect(Rect r, Color c, const Texture& texture, UvRect uv) { rectPart(r, r, c, texture, uv); }

void UiPainter::rectPart(Rect part, Rect frame, Color c, const Texture& texture, UvRect uv) {
  use(texture);
  Vec2 a = part.min, b{part.max.x, part.min.y}, d = part.max, e{part.min.x, part.max.y};
  for (Vec2 v : {a, b, d, d, e, a}) vertex(v, frame, uv, c);
}

void UiPainter::fan(const std::vector<Vec2>& points, Rect frame, Color c, const Texture& texture, UvRect uv) {
  // Returns before `use`, so that no empty run is left behind.
  if (points.size() < 3) return;
  use(texture);
  for (size_t i = 1; i + 1 < points.size(); ++i)
    for (Vec2 v : {points[0], points[i], points[i + 1]}) vertex(v, frame, uv, c);
}

void UiPainter::text(std::string_view text, float pixelSize, Rect box, Text::Align align, Color c, float smallest) {
  static const Font kNoFont;
  const Font& font = font_ ? *font_ : kNoFont;
  if (smallest > 0 && smallest < pixelSize) pixelSize = font.fitSize(text, pixelSize, smallest, box);
  for (const GlyphQuad& q : font.layout(text, pixelSize, box, align)) {
    // A glyph without an area in the atlas, or any glyph without an atlas, becomes a faint box.
    if (q.uvMin == q.uvMax || !fontAtlas_)
      rect(q.rect, Color{c.r, c.g, c.b, c.a * 0.35f});
    else
      rect(q.rect, c, fontAtlas_, UvRect{{q.uvMin.x, q.uvMax.y}, {q.uvMax.x, q.uvMin.y}});
  }
}

std::vector<Vec2> radialFan(Rect r, float amount) {
  amount = std::clamp(amount, 0.0f, 1.0f);
  Vec2 c = r.center(), half = r.size() * 0.5f;
  // The point where the ray at `angle` (clockwise from up) leaves the rectangle.
  auto edge = [&](float angle) {
    Vec2 d{std::sin(angle), std::cos(angle)};
    float tx = std::fabs(d.x) > 1e-6f ? half.x / std::fabs(d.x) : 1e30f;
    float ty = std::fabs(d.y) > 1e-6f ? half.y / std::fabs(d.y) : 1e30f;
    return c + d * std::min(tx, ty);
  };
  float end = amount * 2 * kPi;
  // 45 degrees for a square, about 63 for a rectangle twice as wide as high; the other corners
  // mirror it.
  float corner = std::atan2(half.x, half.y);  // top-right corner's angle
  std::vector<Vec2> points{c, edge(0)};
  // Each corner the sweep has passed is added, so the outline follows the rectangle. Half of a
  // square gives the centre, top middle, two right corners and bottom middle.
  for (float a : {corner, kPi - corner, kPi + corner, 2 * kPi - corner})
    if (a < end)
      points.push_back(c + Vec2(a < kPi ? half.x : -half.x, (a < kPi / 2 || a > 3 * kPi / 2) ? half.y : -half.y));
  points.push_back(edge(end));
  return points;
}

void paintCanvases(UiPainter& painter, const std::vector<Canvas*>& canvases, Vec2 screen, const Assets& assets) {
  // The painter is not cleared here, so canvases land on top of what it already holds.
  for (Canvas* canvas : canvases)
    paintObject(painter, canvas->gameObject(), screen, canvas->scaleFor(screen), canvas->engine().ui().textScale(),
                assets, canvas->engine().ui().focused());
}

}  // namespace furrow::platform
