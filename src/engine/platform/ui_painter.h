// Two-dimensional drawing for the UI and the overlays: coloured and textured triangles in screen
// pixels (origin bottom left), collected for one frame and drawn in order, one run per texture.
#pragma once

#include <memory>
#include <string_view>
#include <vector>

#include "engine/assets.h"
#include "engine/ui.h"

namespace furrow::platform {

class Font;

struct UiVertex {
  Vec2 position;
  Vec2 uv;
  Color color;
};

// The texture coordinates of a rectangle's bottom-left and top-right corners (v runs down the
// image from its top row, as images are stored).
struct UvRect {
  Vec2 bottomLeft{0, 1};
  Vec2 topRight{1, 0};
};

// A turn and shift of the plane: where the painter puts what it is given (a rotated image and
// everything inside it).
struct UiTransform {
  Vec2 x{1, 0}, y{0, 1};  // images of the unit axes
  Vec2 offset{0, 0};
  Vec2 apply(Vec2 p) const { return x * p.x + y * p.y + offset; }
  // This transform after a turn of `degrees` (counterclockwise on screen) about `centre`.
  UiTransform turnedAbout(Vec2 centre, float degrees) const;
  bool identity() const { return x == Vec2(1, 0) && y == Vec2(0, 1) && offset == Vec2(0, 0); }
};

class UiPainter {
 public:
  using Texture = std::shared_ptr<const Image8>;  // null: plain colour
  struct Run {
    Texture texture;
    size_t first = 0, count = 0;  // vertices
  };

  void clear();
  // Text is drawn with this font (a null or unloaded font draws boxes), from this atlas texture.
  void setFont(const Font* font, Texture atlas);

  void rect(Rect r, Color c, const Texture& texture = nullptr, UvRect uv = {});
  // The part `part` of a rectangle `frame` whose texture corners are `uv`.
  void rectPart(Rect part, Rect frame, Color c, const Texture& texture, UvRect uv);
  // A fan from points[0] through points[1..], within `frame` for the texture coordinates.
  void fan(const std::vector<Vec2>& points, Rect frame, Color c, const Texture& texture, UvRect uv);
  // A text at `pixelSize`; with `smallest` below it, at the largest size down to `smallest` that
  // fits `box` (Font::fitSize).
  void text(std::string_view text, float pixelSize, Rect box, Text::Align align, Color c, float smallest = 0);
  // What is drawn from now on goes through this transform (the identity after `clear`).
  void setTransform(const UiTransform& t) { transform_ = t; }
  const UiTransform& transform() const { return transform_; }

  const std::vector<UiVertex>& vertices() const { return vertices_; }
  const std::vector<Run>& runs() const { return runs_; }

 private:
  void use(const Texture& texture);
  void vertex(Vec2 p, Rect frame, UvRect uv, Color c);

  std::vector<UiVertex> vertices_;
  std::vector<Run> runs_;
  const Font* font_ = nullptr;
  Texture fontAtlas_;
  UiTransform transform_;
};

// Paints the canvases (already in drawing order) of a scene: each canvas's images and texts in scene
// order, images with their sprite, colour and fill, buttons shown pressed (darker) or not
// interactable (greyed). An object's turn about z (its local rotation) turns its rectangle about its
// pivot, and everything inside it with it; its scale is part of its rectangle.
void paintCanvases(UiPainter& painter, const std::vector<Canvas*>& canvases, Vec2 screen, const Assets& assets);

// The ring of a radial fill: clockwise from the top, `amount` (0..1) of the full turn, clipped to
// the rectangle; the first point is the centre.
std::vector<Vec2> radialFan(Rect r, float amount);

}  // namespace furrow::platform
