// A small 2D painter for the UI sprites: shapes given as signed distance functions, painted with a
// one-pixel soft edge, so every sprite is anti-aliased and its alpha is exact where it matters
// (fully transparent outside a shape, fully opaque well inside it).
#pragma once

#include <functional>
#include <vector>

#include "engine/assets.h"
#include "engine/math.h"

namespace furrow::content::assets {

// A shape in drawing units (y runs down): its signed distance (negative inside) and a box that
// holds it.
struct Shape {
  std::function<float(Vec2)> distance;
  Vec2 lo, hi;
};

// A shape that covers nothing: the start of a union built in a loop.
Shape none();
Shape circle(Vec2 centre, float radius);
Shape roundRect(Vec2 lo, Vec2 hi, float radius);
Shape capsule(Vec2 a, Vec2 b, float radius);
Shape polygon(std::vector<Vec2> points);  // any simple polygon, either way round
Shape star(Vec2 centre, float outer, float inner, int points, float turnDeg = 0);
Shape unite(Shape a, Shape b);
Shape uniteAll(std::vector<Shape> parts);
Shape intersect(Shape a, Shape b);
Shape subtract(Shape a, Shape b);
Shape grow(Shape s, float by);       // the outline moved out by `by` (rounds corners)
Shape outline(Shape s, float half);  // a band `half` either side of the outline
Shape mirrorX(Shape s, float axis);

class Canvas {
 public:
  // A transparent canvas of `width` x `height` pixels; `unit` pixels make one drawing unit. Its
  // transparent pixels are white, so a filtered edge of a (mostly white) sprite does not darken.
  Canvas(int width, int height, float unit);
  int width() const { return width_; }
  int height() const { return height_; }

  void paint(const Shape& s, Color c);
  // Paints with a colour running from `top` to `bottom` over the shape's box.
  void paintShaded(const Shape& s, Color top, Color bottom);
  // Clears what lies under the shape back to transparent.
  void erase(const Shape& s);

  // Copies the pixels, as 8-bit straight RGBA, into `atlas` at (x, y).
  void copyTo(Image8& atlas, int x, int y) const;
  // Copies only the alpha, as copyTo rounds it, into an atlas that keeps its alpha alone.
  void copyAlphaTo(Image8& atlas, int x, int y) const;

 private:
  template <class ColourAt>
  void cover(const Shape& s, ColourAt colourAt, bool eraseMode);
  int width_, height_;
  float unit_;
  std::vector<Vec4> px_;  // straight colour and alpha
};

}  // namespace furrow::content::assets
