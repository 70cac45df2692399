// The UI sprites, painted into one atlas. Buttons, panels and icons are white so the UI can tint
// them; the steering wheel, pedals, stars, padlock, gauge, hand and logo carry their own colours.
// Outside every shape the alpha is 0, which the alpha-masked button hit filter relies on.
#include <algorithm>
#include <cmath>
#include <memory>

#include "content/assets/Assets.h"
#include "content/assets/Canvas.h"
#include "content/assets/MeshBuilder.h"
#include "engine/assets.h"
#include "engine/ui.h"

namespace furrow::content::assets {

namespace {

const Color kWhite{1, 1, 1, 1};
const Color kButtonShade = rgb(0xD6D6D6);
const Color kInk = rgb(0x2B2B2B);

// The farm of the logo and the game's icon: sky, sun, two hills and a ploughed field.
const Color kSkyTop = rgb(0x6EC6F0), kSkyLow = rgb(0xCFEFFF), kSun = rgb(0xFFD23F);
const Color kHill = rgb(0x5DAE3A), kFarHill = rgb(0x4C9A30), kSoil = rgb(0x7A5230), kFurrow = rgb(0x5A3A1E);
// The tractor's own colours (VehicleMeshes.cpp paints the same).
const Color kTractorRed = rgb(0xC62E1F), kTyre = rgb(0x1C1C1C), kRim = rgb(0xF2C500), kGlass = rgb(0x8FC3DA);

Color withAlpha(Color c, float a) { return {c.r, c.g, c.b, a}; }

// Sound waves: bands round `centre` at the given radii, kept to a wedge opening to the right.
Shape waves(Vec2 centre, std::initializer_list<float> radii, float half) {
  // The wedge is a triangle with its tip at `centre`, opening about 42 degrees up and down and
  // ending 0.5 to the right. A band whose radius plus `half` goes past 0.5 would be cut off flat
  // by that far edge.
  Shape wedge = polygon({centre, centre + Vec2(0.5f, -0.45f), centre + Vec2(0.5f, 0.45f)});
  // The first radius seeds the union and the loop adds the rest, so `radii` must hold at least one
  // value; dereferencing `begin()` of an empty list is undefined.
  Shape all = outline(circle(centre, *radii.begin()), half);
  for (auto r = radii.begin() + 1; r != radii.end(); ++r) all = unite(all, outline(circle(centre, *r), half));
  return intersect(all, wedge);
}

Shape speaker() {
  // The box ends at 0.31 and the cone starts at 0.29; the overlap joins them without a seam.
  return unite(roundRect({0.14f, 0.39f}, {0.31f, 0.61f}, 0.02f),
               polygon({{0.29f, 0.4f}, {0.48f, 0.23f}, {0.48f, 0.77f}, {0.29f, 0.6f}}));
}

Shape rightArrow() {
  return grow(
      unite(roundRect({0.18f, 0.41f}, {0.56f, 0.59f}, 0.01f), polygon({{0.5f, 0.22f}, {0.82f, 0.5f}, {0.5f, 0.78f}})),
      0.02f);
}

// `inner` must be smaller than `outer`, otherwise the subtraction leaves nothing.
Shape wheelRing(Vec2 c, float inner, float outer) { return subtract(circle(c, outer), circle(c, inner)); }

// Y grows downwards here, so the first spoke points straight down. The angles 200 and 340 are
// counterclockwise from the right, hence the minus on the sine: both spokes come out 20 degrees
// below horizontal, one left and one right.
Shape spokes(Vec2 c, float reach, float width) {
  Shape s = capsule(c, c + Vec2(0, reach), width);
  for (float deg : {200.0f, 340.0f}) {
    float a = deg * kDegToRad;
    s = unite(s, capsule(c, c + Vec2(std::cos(a), -std::sin(a)) * reach, width));
  }
  return s;
}

void button(Canvas& c) { c.paintShaded(roundRect({0, 0}, {2, 1}, 0.36f), kWhite, kButtonShade); }
void buttonRound(Canvas& c) { c.paintShaded(circle({0.5f, 0.5f}, 0.49f), kWhite, kButtonShade); }

void panel(Canvas& c) {
  Shape body = roundRect({0, 0}, {1, 1}, 0.1f);
  c.paint(body, withAlpha(kWhite, 0.92f));
  // The border's centre line is inset by its own half width, 0.008, so its outer edge falls on the
  // panel's edge, and the radius shrinks by the same amount to keep the corners concentric. At 256
  // pixels per unit the border is about 4 pixels wide. The intersection keeps it from spilling
  // past the body.
  c.paint(intersect(outline(roundRect({0.008f, 0.008f}, {0.992f, 0.992f}, 0.092f), 0.008f), body), kWhite);
}

// ---- The play HUD's controls, one style: a dark see-through plate with a white rim and a white
// glyph with a soft shadow under it, so each reads over sky, crop and soil alike. The plate is the
// touch target (the hit test takes it), at least as large as the glyph alone was.
const Color kPlateTop = {0.23f, 0.29f, 0.33f, 0.72f}, kPlateLow = {0.09f, 0.12f, 0.15f, 0.72f};
const Color kPlateRim = {1, 1, 1, 0.9f}, kGlyphShadow = {0, 0, 0, 0.38f};
const Color kAccent = rgb(0xF0A030);  // the on-foot controls' warm plate

// `s` moved by `by`, and grown or shrunk by `k` about `centre`.
Shape moved(const Shape& s, Vec2 by) {
  return {[d = s.distance, by](Vec2 p) { return d(p - by); }, s.lo + by, s.hi + by};
}
Shape scaled(const Shape& s, Vec2 centre, float k) {
  return {[d = s.distance, centre, k](Vec2 p) { return k * d(centre + (p - centre) / k); },
          centre + (s.lo - centre) * k, centre + (s.hi - centre) * k};
}

void glyph(Canvas& c, const Shape& g, Color colour = kWhite) {
  c.paint(moved(g, {0.012f, 0.024f}), kGlyphShadow);
  c.paint(g, colour);
}

// The round plate, in a unit square.
void plate(Canvas& c, Color top = kPlateTop, Color low = kPlateLow, Color rim = kPlateRim) {
  const Vec2 m(0.5f, 0.5f);
  c.paint(circle(m, 0.485f), withAlpha(rgb(0x000000), 0.18f));  // a faint dark edge outside the rim
  c.paintShaded(circle(m, 0.46f), top, low);
  c.paint(outline(circle(m, 0.445f), 0.022f), rim);
}

void roundButton(Canvas& c, const Shape& g) {
  plate(c);
  glyph(c, g);
}

// A tooth from `from` to `to` out of `centre` along `angle` (radians, y down), `width` either side.
Shape spoke(Vec2 centre, float angle, float from, float to, float width) {
  Vec2 d(std::cos(angle), std::sin(angle)), n(-d.y, d.x);
  return polygon({centre + d * from + n * width, centre + d * to + n * width * 0.8f, centre + d * to - n * width * 0.8f,
                  centre + d * from - n * width});
}

Shape pauseGlyph() {
  return unite(roundRect({0.35f, 0.31f}, {0.455f, 0.69f}, 0.03f), roundRect({0.545f, 0.31f}, {0.65f, 0.69f}, 0.03f));
}

// A bulb horn: the rubber bulb, a thin tube and a flared bell, sounding to the right.
Shape hornGlyph() {
  return uniteAll({circle({0.27f, 0.5f}, 0.075f), roundRect({0.32f, 0.474f}, {0.5f, 0.526f}, 0.01f),
                   grow(polygon({{0.48f, 0.48f}, {0.63f, 0.36f}, {0.63f, 0.64f}, {0.48f, 0.52f}}), 0.012f),
                   waves({0.63f, 0.5f}, {0.075f, 0.14f}, 0.022f)});
}

Shape cameraGlyph() {
  Shape body = unite(roundRect({0.27f, 0.37f}, {0.73f, 0.68f}, 0.05f), roundRect({0.4f, 0.31f}, {0.55f, 0.4f}, 0.02f));
  return subtract(subtract(body, outline(circle({0.5f, 0.525f}, 0.095f), 0.022f)),
                  roundRect({0.63f, 0.41f}, {0.68f, 0.445f}, 0.008f));
}

// A cog: eight teeth round a wheel with a hole.
Shape cogGlyph() {
  const Vec2 m(0.5f, 0.5f);
  std::vector<Shape> parts{circle(m, 0.175f)};
  for (int k = 0; k < 8; ++k) parts.push_back(spoke(m, kPi / 4 * static_cast<float>(k), 0.12f, 0.25f, 0.05f));
  return subtract(uniteAll(std::move(parts)), circle(m, 0.075f));
}

void iconPause(Canvas& c) { roundButton(c, pauseGlyph()); }
void iconHorn(Canvas& c) { roundButton(c, hornGlyph()); }
void iconCamera(Canvas& c) { roundButton(c, cameraGlyph()); }
void iconSettings(Canvas& c) { roundButton(c, cogGlyph()); }

// The card that menus and settings groups sit on, in the plates' colours: dark slate, see-through
// enough to keep the farm behind it in mind, with a light rim. Its colours are its own (tint it
// white); it is stretched to the group's size.
// Unit = the sprite's 96 pixels; its edges are sliced (kept at their size) 36 pixels in.
void card(Canvas& c) {
  const float px = 1.0f / 96;
  Shape body = roundRect({px, px}, {1 - px, 1 - px}, 26 * px);
  c.paint(grow(body, px), withAlpha(rgb(0x000000), 0.25f));
  c.paintShaded(body, withAlpha(rgb(0x2E3C45), 0.94f), withAlpha(rgb(0x1A242A), 0.94f));
  c.paint(outline(roundRect({4 * px, 4 * px}, {1 - 4 * px, 1 - 4 * px}, 23 * px), 1.2f * px), withAlpha(kWhite, 0.55f));
}

void iconSoundOn(Canvas& c) {
  c.paint(speaker(), kWhite);
  c.paint(waves({0.5f, 0.5f}, {0.14f, 0.26f}, 0.035f), kWhite);
}

void iconSoundOff(Canvas& c) {
  c.paint(speaker(), kWhite);
  c.paint(capsule({0.6f, 0.37f}, {0.84f, 0.63f}, 0.045f), kWhite);
  c.paint(capsule({0.6f, 0.63f}, {0.84f, 0.37f}, 0.045f), kWhite);
}

void iconSteeringWheel(Canvas& c) {
  Vec2 m(0.5f, 0.5f);
  // The spokes reach 0.33, which lies between the ring's radii of 0.28 and 0.39, so they meet the
  // ring without a gap.
  c.paint(unite(unite(wheelRing(m, 0.28f, 0.39f), circle(m, 0.09f)), spokes(m, 0.33f, 0.045f)), kWhite);
}

void iconArrows(Canvas& c) {
  c.paint(polygon({{0.1f, 0.5f}, {0.42f, 0.24f}, {0.42f, 0.76f}}), kWhite);
  c.paint(polygon({{0.9f, 0.5f}, {0.58f, 0.24f}, {0.58f, 0.76f}}), kWhite);
}

void steeringWheel(Canvas& c) {
  Vec2 m(0.5f, 0.5f);
  // Painted from back to front: the spokes run over the inner edge of the ring, and the hub then
  // hides the point where they meet. Changing the order would expose the joins.
  c.paint(wheelRing(m, 0.36f, 0.48f), rgb(0x2B2B2B));
  c.paint(wheelRing(m, 0.42f, 0.455f), rgb(0x4A4A4A));
  c.paint(spokes(m, 0.39f, 0.05f), rgb(0x5A5A5A));
  c.paint(circle(m, 0.13f), rgb(0x2B2B2B));
  c.paint(outline(circle(m, 0.1f), 0.012f), rgb(0x8A8A8A));
  c.paint(roundRect({0.46f, 0.02f}, {0.54f, 0.14f}, 0.02f), rgb(0xE74C3C));  // top mark shows the turn
}

// A pedal: the plate as a tall rounded slab with grip ridges, the accent along its foot and its glyph
// in the middle. Pressed, it sinks in: the slab lit in its accent, the glyph a little lower and
// smaller, the foot glowing.
void pedal(Canvas& c, float w, float h, Color accent, const Shape& g, bool pressed) {
  const Shape slab = roundRect({0.04f, 0.04f}, {w - 0.04f, h - 0.04f}, 0.14f);
  c.paint(grow(slab, 0.03f), withAlpha(rgb(0x000000), 0.2f));
  if (pressed)
    c.paintShaded(slab, withAlpha(shade(accent, 0.6f), 0.82f), withAlpha(shade(accent, 0.3f), 0.82f));
  else
    c.paintShaded(slab, kPlateTop, kPlateLow);
  for (float y = 0.14f; y < 0.3f; y += 0.07f)
    c.paint(roundRect({0.2f, y}, {w - 0.2f, y + 0.028f}, 0.014f), withAlpha(kWhite, pressed ? 0.3f : 0.22f));
  c.paint(roundRect({0.16f, h - 0.21f}, {w - 0.16f, h - 0.13f}, 0.04f), pressed ? shade(accent, 1.25f) : accent);
  c.paint(outline(roundRect({0.06f, 0.06f}, {w - 0.06f, h - 0.06f}, 0.12f), 0.022f), pressed ? accent : kPlateRim);
  const Vec2 centre(w / 2, h * 0.5f);
  Shape placed = moved(g, centre - Vec2(0.5f, 0.5f));
  if (pressed) placed = scaled(moved(placed, {0, 0.03f}), centre + Vec2(0, 0.03f), 0.92f);
  glyph(c, placed);
}

// Go: two chevrons pointing up the screen.
Shape gasGlyph() {
  auto chevron = [](float y) {
    return polygon(
        {{0.5f, y}, {0.74f, y + 0.2f}, {0.74f, y + 0.31f}, {0.5f, y + 0.11f}, {0.26f, y + 0.31f}, {0.26f, y + 0.2f}});
  };
  return unite(chevron(0.22f), chevron(0.45f));
}

// The brake's sign: a disc inside its two shoes.
Shape brakeGlyph() {
  const Vec2 m(0.5f, 0.5f);
  Shape shoes = subtract(outline(circle(m, 0.27f), 0.035f), roundRect({0.37f, 0.1f}, {0.63f, 0.9f}, 0));
  return unite(outline(circle(m, 0.14f), 0.045f), shoes);
}

const Color kGas = rgb(0x2ECC71), kBrake = rgb(0xE74C3C);
void pedalGas(Canvas& c) { pedal(c, 1.0f, 1.42f, kGas, gasGlyph(), false); }
void pedalGasPressed(Canvas& c) { pedal(c, 1.0f, 1.42f, kGas, gasGlyph(), true); }
void pedalBrake(Canvas& c) { pedal(c, 1.0f, 1.08f, kBrake, brakeGlyph(), false); }
void pedalBrakePressed(Canvas& c) { pedal(c, 1.0f, 1.08f, kBrake, brakeGlyph(), true); }
void arrowRight(Canvas& c) { roundButton(c, scaled(rightArrow(), {0.5f, 0.5f}, 0.62f)); }
void arrowLeft(Canvas& c) { roundButton(c, scaled(mirrorX(rightArrow(), 0.5f), {0.5f, 0.5f}, 0.62f)); }

// The waypoint: a broad arrow pointing up with a dark rim, so it reads over sky and field alike;
// the scene tints its white.
void waypoint(Canvas& c) {
  Shape a = polygon(
      {{0.5f, 0.06f}, {0.9f, 0.52f}, {0.65f, 0.52f}, {0.65f, 0.93f}, {0.35f, 0.93f}, {0.35f, 0.52f}, {0.1f, 0.52f}});
  c.paint(grow(a, 0.04f), withAlpha(rgb(0x202020), 0.85f));
  c.paint(a, kWhite);
}

void joystickBase(Canvas& c) {
  Vec2 m(0.5f, 0.5f);
  c.paint(circle(m, 0.48f), withAlpha(rgb(0x000000), 0.35f));
  c.paint(outline(circle(m, 0.46f), 0.018f), withAlpha(kWhite, 0.85f));
  for (int k = 0; k < 4; ++k) {
    float a = kPi / 2 * static_cast<float>(k);
    // `d` points outwards and `s` is at right angles to it, so one triangle serves the four
    // directions. Its tip at 0.41 stays clear of the rim, whose inner edge is at 0.46 - 0.018 =
    // 0.442.
    Vec2 d(std::cos(a), std::sin(a)), s(-d.y, d.x);
    c.paint(polygon({m + d * 0.41f, m + d * 0.34f + s * 0.05f, m + d * 0.34f - s * 0.05f}), withAlpha(kWhite, 0.7f));
  }
}

void joystickKnob(Canvas& c) {
  c.paintShaded(circle({0.5f, 0.5f}, 0.47f), kWhite, rgb(0xC8C8C8));
  // The rim's outer edge, 0.45 + 0.02, matches the knob's radius of 0.47, so the two must change
  // together.
  c.paint(outline(circle({0.5f, 0.5f}, 0.45f), 0.02f), rgb(0x9A9A9A));
}

void starFull(Canvas& c) {
  Shape s = star({0.5f, 0.53f}, 0.44f, 0.19f, 5);
  c.paint(grow(s, 0.035f), rgb(0xE08A00));
  c.paintShaded(s, rgb(0xFFE45C), rgb(0xFFB800));
}

void starEmpty(Canvas& c) {
  // Same star and same rim as starFull, so swapping one sprite for the other does not shift the
  // outline.
  Shape s = star({0.5f, 0.53f}, 0.44f, 0.19f, 5);
  c.paint(grow(s, 0.035f), rgb(0x9A9A9A));
  c.paint(s, withAlpha(rgb(0x4A4A4A), 0.75f));
}

void lock(Canvas& c) {
  // The arch is a ring cut off below y = 0.42, continued by two straight legs. The ring spans 0.12
  // to 0.22 from x = 0.5, which puts its left side at 0.28 to 0.38, exactly the leg's width; a
  // change to the ring's radius or thickness has to move the legs too.
  Shape shackle =
      unite(intersect(outline(circle({0.5f, 0.38f}, 0.17f), 0.05f), roundRect({0, 0}, {1, 0.42f}, 0)),
            unite(roundRect({0.28f, 0.38f}, {0.38f, 0.5f}, 0), roundRect({0.62f, 0.38f}, {0.72f, 0.5f}, 0)));
  c.paint(grow(shackle, 0.02f), rgb(0x5A5A5A));
  c.paint(shackle, rgb(0xBDC3C7));
  // The body starts at 0.44, above the ends of the legs at 0.5, and is painted after them so that
  // it covers those ends.
  Shape body = roundRect({0.2f, 0.44f}, {0.8f, 0.9f}, 0.08f);
  c.paint(grow(body, 0.025f), rgb(0x8A6D00));
  c.paintShaded(body, rgb(0xF7D44A), rgb(0xD4A20B));
  c.paint(unite(circle({0.5f, 0.62f}, 0.06f), roundRect({0.47f, 0.62f}, {0.53f, 0.78f}, 0.015f)), rgb(0x5A4A00));
}

// Unit = the needle's width; it is 8 units tall and turns about the hub at (0.5, 7).
void needle(Canvas& c) {
  c.paint(grow(polygon({{0.5f, 0.25f}, {0.78f, 6.9f}, {0.22f, 6.9f}}), 0.04f), rgb(0xE74C3C));
  // The hub is painted after the blade to hide its flat base at y = 6.9. Its centre is the turning
  // point, 7/8 of the way down the sprite, so moving it would throw off the rotation.
  c.paint(circle({0.5f, 7.0f}, 0.45f), rgb(0x333333));
  c.paint(circle({0.5f, 7.0f}, 0.15f), rgb(0x9A9A9A));
}

// The dial runs from 120 degrees left of straight up (empty) to 120 degrees right (full).
void gauge(Canvas& c) {
  Vec2 m(0.5f, 0.5f);
  // Angles are clockwise from straight up: `at(0, r)` is above the centre and `at(90, r)` is to
  // its right. Y grows downwards, hence the negated cosine.
  auto at = [m](float degFromUp, float r) {
    float a = degFromUp * kDegToRad;
    return m + Vec2(std::sin(a), -std::cos(a)) * r;
  };
  c.paint(circle(m, 0.49f), rgb(0x333333));
  c.paintShaded(circle(m, 0.45f), rgb(0xFAFAFA), rgb(0xE2E2E2));
  // The red band is one polygon from -75 to -120 degrees: nine points out along radius 0.42, then
  // nine back along 0.35. The second loop has to run in reverse, or the outline would cross
  // itself.
  std::vector<Vec2> red;
  // The needle turns counterclockwise as the fuel runs out, so the red end of the scale is on the left.
  for (int k = 0; k <= 8; ++k) red.push_back(at(-75.0f - 45.0f * static_cast<float>(k) / 8, 0.42f));
  for (int k = 8; k >= 0; --k) red.push_back(at(-75.0f - 45.0f * static_cast<float>(k) / 8, 0.35f));
  c.paint(polygon(red), rgb(0xE74C3C));
  // Eleven ticks 24 degrees apart, from -120 to 120. Those at k = 0, 5 and 10 (empty, half and
  // full) are longer and thicker. They come after the red band so that they show on top of it.
  for (int k = 0; k <= 10; ++k) {
    float deg = -120.0f + 24.0f * static_cast<float>(k);
    bool major = k % 5 == 0;
    c.paint(capsule(at(deg, major ? 0.3f : 0.34f), at(deg, 0.41f), major ? 0.018f : 0.011f), kInk);
  }
  c.paint(circle(m, 0.05f), kInk);
}

// Unit = the bar's height; the bar is 8 units long.
void barFrame(Canvas& c) {
  Shape body = roundRect({0, 0}, {8, 1}, 0.5f);
  c.paint(body, withAlpha(rgb(0x000000), 0.4f));
  // As in the panel, the inset equals the half width, so the border fills the outer 0.08 of the
  // bar.
  c.paint(intersect(outline(roundRect({0.04f, 0.04f}, {7.96f, 0.96f}, 0.46f), 0.04f), body), kWhite);
}

// The inset of 0.1 leaves 0.02 between the fill and the inner edge of barFrame's border when the
// two are laid over each other.
void barFill(Canvas& c) { c.paint(roundRect({0.1f, 0.1f}, {7.9f, 0.9f}, 0.4f), kWhite); }

// The hint hand, pointing down at the control to press: the finger at the bottom, the cuff at the
// top; a white edge round a dark one, so it reads over the plates and the field.
void hand(Canvas& c) {
  Shape h = unite(roundRect({0.3f, 0.16f}, {0.72f, 0.54f}, 0.1f), capsule({0.42f, 0.45f}, {0.42f, 0.88f}, 0.07f));
  h = unite(h, capsule({0.3f, 0.38f}, {0.21f, 0.5f}, 0.06f));
  Shape cuff = roundRect({0.28f, 0.04f}, {0.74f, 0.18f}, 0.03f);
  Shape all = unite(h, cuff);
  c.paint(grow(all, 0.05f), withAlpha(kWhite, 0.95f));
  c.paint(grow(all, 0.025f), rgb(0x5A3A2A));
  c.paint(h, rgb(0xF5CBA7));
  for (float y : {0.28f, 0.38f, 0.48f}) c.paint(capsule({0.52f, y}, {0.68f, y}, 0.012f), rgb(0xC98E6A));
  c.paint(cuff, rgb(0x3B6FD6));
}

Shape shovelGlyph() {
  return uniteAll(
      {outline(roundRect({0.42f, 0.2f}, {0.58f, 0.29f}, 0.03f), 0.02f), capsule({0.5f, 0.29f}, {0.5f, 0.55f}, 0.03f),
       grow(polygon({{0.39f, 0.53f}, {0.61f, 0.53f}, {0.61f, 0.67f}, {0.5f, 0.79f}, {0.39f, 0.67f}}), 0.015f)});
}

Shape showerGlyph() {
  std::vector<Shape> parts{capsule({0.5f, 0.2f}, {0.5f, 0.31f}, 0.028f),
                           grow(polygon({{0.43f, 0.3f}, {0.57f, 0.3f}, {0.67f, 0.41f}, {0.33f, 0.41f}}), 0.015f)};
  for (int row = 0; row < 3; ++row)
    for (int k = 0; k < 4 - row % 2; ++k) {
      float x = 0.38f + 0.08f * static_cast<float>(k) + (row % 2 ? 0.04f : 0.0f),
            y = 0.5f + 0.1f * static_cast<float>(row);
      parts.push_back(capsule({x, y}, {x - 0.014f, y + 0.04f}, 0.019f));
    }
  return uniteAll(std::move(parts));
}

Shape sawGlyph() {
  const Vec2 m(0.5f, 0.5f);
  return subtract(subtract(star(m, 0.29f, 0.22f, 16), circle(m, 0.055f)), outline(circle(m, 0.145f), 0.014f));
}

void dig(Canvas& c) { roundButton(c, shovelGlyph()); }
void shower(Canvas& c) { roundButton(c, showerGlyph()); }
void sawButton(Canvas& c) { roundButton(c, sawGlyph()); }

// The on-foot controls' plate, warm so the thumb finds it: the run button's, under its label.
void plateAccent(Canvas& c) {
  plate(c, withAlpha(shade(kAccent, 1.05f), 0.88f), withAlpha(shade(kAccent, 0.7f), 0.88f));
}

// The rope pull: a rope with a hand's pull along it, to the left.
void ropePull(Canvas& c) {
  plateAccent(c);
  Shape rope = capsule({0.3f, 0.56f}, {0.78f, 0.56f}, 0.045f);
  Shape arrow = unite(capsule({0.3f, 0.38f}, {0.64f, 0.38f}, 0.03f),
                      grow(polygon({{0.2f, 0.38f}, {0.33f, 0.29f}, {0.33f, 0.47f}}), 0.01f));
  glyph(c, unite(rope, arrow));
  for (float x = 0.36f; x < 0.76f; x += 0.08f) c.paint(capsule({x, 0.6f}, {x + 0.04f, 0.52f}, 0.008f), rgb(0xB0762A));
}

void jump(Canvas& c) {
  c.paint(grow(polygon({{0.5f, 0.14f}, {0.78f, 0.44f}, {0.22f, 0.44f}}), 0.02f), kWhite);
  c.paint(roundRect({0.4f, 0.4f}, {0.6f, 0.68f}, 0.02f), kWhite);
  c.paint(roundRect({0.18f, 0.78f}, {0.82f, 0.87f}, 0.04f), kWhite);
}

void punch(Canvas& c) {
  Shape fist = unite(roundRect({0.34f, 0.3f}, {0.8f, 0.7f}, 0.12f), capsule({0.36f, 0.58f}, {0.6f, 0.58f}, 0.07f));
  c.paint(fist, kWhite);
  // The slots between the fingers start at 0.27, above the fist's top at 0.3, so they open at the
  // knuckles instead of ending as closed holes.
  for (float x : {0.47f, 0.58f, 0.69f}) c.erase(capsule({x, 0.27f}, {x, 0.44f}, 0.012f));
  for (float y : {0.38f, 0.5f, 0.62f}) c.paint(capsule({0.08f, y}, {0.22f, y}, 0.025f), kWhite);
}

// The rectangle goes one unit beyond the 1 x 1 canvas on each side, so no softened edge falls
// inside and the pixels are solid white up to the border.
void plain(Canvas& c) { c.paint(roundRect({-1, -1}, {2, 2}, 0), kWhite); }

// The game's name in simple strokes, each letter one unit tall.
Shape letter(char ch, Vec2 at, float size, float weight) {
  using Strokes = std::vector<std::pair<Vec2, Vec2>>;
  auto path = [](std::initializer_list<Vec2> pts) {
    Strokes s;
    // Joins each point to the next, so three points give two strokes. The list needs at least one
    // point, since `p + 1` on an empty one would step past its end.
    for (auto p = pts.begin(); p + 1 != pts.end(); ++p) s.push_back({*p, *(p + 1)});
    return s;
  };
  Strokes s;
  // Only the letters of the logo have strokes; another character yields none until it gets a case
  // here.
  switch (ch) {
    case 'F': s = {{{0, 0}, {0, 1}}, {{0, 0}, {0.7f, 0}}, {{0, 0.48f}, {0.55f, 0.48f}}}; break;
    case 'U': s = path({{0, 0}, {0, 0.72f}, {0.25f, 1}, {0.55f, 1}, {0.8f, 0.72f}, {0.8f, 0}}); break;
    case 'R':
      s = path({{0, 1}, {0, 0}, {0.55f, 0}, {0.75f, 0.15f}, {0.75f, 0.35f}, {0.55f, 0.5f}, {0, 0.5f}});
      s.push_back({{0.35f, 0.5f}, {0.8f, 1}});
      break;
    case 'O':
      s = path({{0.25f, 0},
                {0.55f, 0},
                {0.8f, 0.25f},
                {0.8f, 0.75f},
                {0.55f, 1},
                {0.25f, 1},
                {0, 0.75f},
                {0, 0.25f},
                {0.25f, 0}});
      break;
    case 'W': s = path({{0, 0}, {0.2f, 1}, {0.45f, 0.35f}, {0.7f, 1}, {0.9f, 0}}); break;
    default: break;
  }
  std::vector<Shape> strokes;
  // `size` scales the points but not `weight`, which is already in the canvas's units.
  for (auto& [a, b] : s) strokes.push_back(capsule(at + a * size, at + b * size, weight));
  return uniteAll(std::move(strokes));
}

// Unit = the logo's height; it is 2 units wide.
void logo(Canvas& c) {
  Shape card = roundRect({0, 0}, {2, 1}, 0.12f);
  c.paintShaded(card, kSkyTop, kSkyLow);
  c.paint(intersect(circle({1.8f, 0.17f}, 0.1f), card), kSun);
  c.paint(intersect(circle({0.45f, 1.55f}, 0.9f), card), kHill);
  c.paint(intersect(circle({1.55f, 1.7f}, 1.0f), card), kFarHill);
  // Furrows across the bottom strip.
  Shape strip = intersect(card, roundRect({0, 0.78f}, {2, 1}, 0));
  c.paint(strip, kSoil);
  for (int k = 0; k < 9; ++k) {
    float x = 0.1f + 0.22f * static_cast<float>(k);
    c.paint(intersect(polygon({{x, 1.0f},
                               {x + 0.08f, 1.0f},
                               {1.0f + (x - 1.0f) * 0.55f + 0.03f, 0.78f},
                               {1.0f + (x - 1.0f) * 0.55f, 0.78f}}),
                      strip),
            kFurrow);
  }
  const char* name = "FURROW";
  const float size = 0.26f, weight = 0.04f, gap = 0.06f;
  auto advance = [&](char ch) { return (ch == 'W' ? 0.9f : 0.8f) * size + gap; };
  float x = 1.0f + gap / 2;
  for (const char* p = name; *p; ++p) x -= advance(*p) / 2;
  std::vector<Shape> letters;
  for (const char* p = name; *p; ++p) {
    letters.push_back(letter(*p, {x, 0.3f}, size, weight));
    x += advance(*p);
  }
  Shape text = uniteAll(std::move(letters));
  c.paint(grow(text, 0.035f), rgb(0x2B2B2B));
  c.paint(text, kWhite);
}

// The game's icon, one unit square: the logo's farm seen closer, with the red tractor on its field.
// Shapes are bold and few so that it still reads at 16 pixels.
void icon(Canvas& c) {
  Shape card = roundRect({0.03f, 0.03f}, {0.97f, 0.97f}, 0.2f);
  c.paintShaded(card, kSkyTop, kSkyLow);
  c.paint(intersect(circle({0.76f, 0.24f}, 0.11f), card), kSun);
  c.paint(intersect(circle({0.12f, 1.02f}, 0.5f), card), kHill);
  c.paint(intersect(circle({0.98f, 1.08f}, 0.56f), card), kFarHill);
  // The field in front, its furrows running away to the hills.
  Shape field = intersect(card, roundRect({0, 0.7f}, {1, 1}, 0));
  c.paint(field, kSoil);
  for (int k = -3; k <= 3; ++k) {
    float x = 0.5f + 0.24f * static_cast<float>(k), top = 0.5f + 0.1f * static_cast<float>(k);
    c.paint(
        intersect(polygon({{x - 0.035f, 1.0f}, {x + 0.035f, 1.0f}, {top + 0.01f, 0.7f}, {top - 0.01f, 0.7f}}), field),
        kFurrow);
  }
  // The tractor, side on and facing right: bonnet, cab with its window, big rear and small front wheel.
  const Vec2 rear(0.34f, 0.7f), front(0.72f, 0.76f);
  const float rearR = 0.16f, frontR = 0.1f;
  Shape body = uniteAll({roundRect({0.36f, 0.52f}, {0.84f, 0.68f}, 0.035f),  // bonnet
                         roundRect({0.2f, 0.26f}, {0.5f, 0.62f}, 0.04f),     // cab
                         capsule({0.74f, 0.52f}, {0.74f, 0.38f}, 0.022f)});  // exhaust
  Shape wheels = unite(circle(rear, rearR), circle(front, frontR));
  c.paint(grow(unite(body, wheels), 0.025f), kInk);
  c.paint(body, kTractorRed);
  c.paint(roundRect({0.25f, 0.32f}, {0.45f, 0.5f}, 0.025f), kGlass);
  c.paint(circle(rear, rearR), kTyre);
  c.paint(circle(rear, rearR * 0.5f), kRim);
  c.paint(circle(front, frontR), kTyre);
  c.paint(circle(front, frontR * 0.5f), kRim);
}

struct SpriteSpec {
  const char* name;
  int width, height;
  float unit;  // pixels per drawing unit
  void (*draw)(Canvas&);
  int slice = 0;  // Sprite::slice
};

const SpriteSpec kSprites[] = {
    {"button", 256, 128, 128, button},
    {"button_round", 128, 128, 128, buttonRound},
    {"panel", 256, 256, 256, panel, 40},
    {"card", 96, 96, 96, card, 36},
    {"icon_pause", 160, 160, 160, iconPause},
    {"icon_horn", 160, 160, 160, iconHorn},
    {"icon_camera", 160, 160, 160, iconCamera},
    {"icon_settings", 160, 160, 160, iconSettings},
    {"icon_sound_on", 128, 128, 128, iconSoundOn},
    {"icon_sound_off", 128, 128, 128, iconSoundOff},
    {"icon_steering_wheel", 128, 128, 128, iconSteeringWheel},
    {"icon_arrows", 128, 128, 128, iconArrows},
    {"steering_wheel", 256, 256, 256, steeringWheel},
    {"pedal_gas", 160, 227, 160, pedalGas},
    {"pedal_gas_pressed", 160, 227, 160, pedalGasPressed},
    {"pedal_brake", 160, 173, 160, pedalBrake},
    {"pedal_brake_pressed", 160, 173, 160, pedalBrakePressed},
    {"arrow_left", 160, 160, 160, arrowLeft},
    {"arrow_right", 160, 160, 160, arrowRight},
    {"waypoint", 128, 128, 128, waypoint},
    {"joystick_base", 256, 256, 256, joystickBase},
    {"joystick_knob", 128, 128, 128, joystickKnob},
    {"star", 128, 128, 128, starFull},
    {"star_empty", 128, 128, 128, starEmpty},
    {"lock", 128, 128, 128, lock},
    {"needle", 32, 256, 32, needle},
    {"gauge", 256, 256, 256, gauge},
    {"bar_frame", 512, 64, 64, barFrame},
    {"bar_fill", 512, 64, 64, barFill},
    {"hand", 128, 128, 128, hand},
    {"dig", 160, 160, 160, dig},
    {"shower", 160, 160, 160, shower},
    {"saw_button", 160, 160, 160, sawButton},
    {"plate_accent", 160, 160, 160, plateAccent},
    {"rope_pull", 160, 160, 160, ropePull},
    {"jump", 128, 128, 128, jump},
    {"punch", 128, 128, 128, punch},
    {"white", 8, 8, 8, plain},
    {"fade", 8, 8, 8, plain},
    {"logo", 512, 256, 256, logo},
};

}  // namespace

Image8 paintIcon(int size) {
  Canvas canvas(size, size, static_cast<float>(size));
  icon(canvas);
  Image8 image;
  image.width = image.height = size;
  image.rgba.assign(static_cast<size_t>(size) * size * 4, 0);
  canvas.copyTo(image, 0, 0);
  return image;
}

void makeSprites(Assets& out) {
  // Shelf packing: tallest first, rows across a fixed width, a gap between sprites so filtering
  // never reads a neighbour.
  constexpr int kWidth = 1024, kGap = 2;
  std::vector<const SpriteSpec*> order;
  for (const SpriteSpec& s : kSprites) order.push_back(&s);
  std::stable_sort(order.begin(), order.end(), [](auto* a, auto* b) { return a->height > b->height; });
  struct Place {
    int x, y;
  };
  std::vector<Place> at(order.size());
  int x = 0, y = 0, row = 0;
  for (size_t i = 0; i < order.size(); ++i) {
    if (x + order[i]->width > kWidth) {
      x = 0;
      y += row + kGap;
      row = 0;
    }
    at[i] = {x, y};
    x += order[i]->width + kGap;
    row = std::max(row, order[i]->height);
  }
  const int height = y + row;  // GLES 3 takes any size, so the atlas ends with its last row

  // The atlas is painted when a sprite is first asked for, all of it at once (most runs ask at
  // once, and it is uploaded whole). Where nothing draws the sprites, the atlas keeps the alpha
  // alone (a quarter of the memory) and each sprite is painted into it when it is asked for.
  struct Painting {
    std::shared_ptr<Image8> atlas = std::make_shared<Image8>();
    bool alphaOnly = false;
    std::vector<bool> done;
  };
  auto painting = std::make_shared<Painting>();
  painting->atlas->width = kWidth;
  painting->atlas->height = height;
  painting->alphaOnly = !out.drawn();
  painting->done.assign(order.size(), false);
  auto paint = [painting, order, at, height](size_t i) {
    Image8& atlas = *painting->atlas;
    std::vector<uint8_t>& pixels = painting->alphaOnly ? atlas.alpha : atlas.rgba;
    if (pixels.empty()) pixels.assign(static_cast<size_t>(kWidth) * height * (painting->alphaOnly ? 1 : 4), 0);
    for (size_t k = painting->alphaOnly ? i : 0; k < (painting->alphaOnly ? i + 1 : order.size()); ++k) {
      if (painting->done[k]) continue;
      painting->done[k] = true;
      const SpriteSpec& s = *order[k];
      Canvas canvas(s.width, s.height, s.unit);
      s.draw(canvas);
      if (painting->alphaOnly)
        canvas.copyAlphaTo(atlas, at[k].x, at[k].y);
      else
        canvas.copyTo(atlas, at[k].x, at[k].y);
    }
  };
  for (size_t i = 0; i < order.size(); ++i) {
    const SpriteSpec& s = *order[i];
    Sprite sprite{painting->atlas, at[i].x, at[i].y, s.width, s.height, true, s.draw == plain, s.slice};
    out.addSprite(s.name, std::function<Sprite()>([paint, sprite, i] {
                    paint(i);
                    return sprite;
                  }));
  }
}

}  // namespace furrow::content::assets
