#include "content/assets/Canvas.h"

#include <algorithm>
#include <cmath>

#include "engine/ui.h"

namespace furrow::content::assets {

namespace {

float cross2(Vec2 a, Vec2 b) { return a.x * b.y - a.y * b.x; }

}  // namespace

Shape none() {
  return {[](Vec2) { return 1e9f; }, Vec2(1e9f), Vec2(-1e9f)};
}

Shape circle(Vec2 c, float r) {
  return {[c, r](Vec2 p) { return glm::length(p - c) - r; }, c - Vec2(r), c + Vec2(r)};
}

Shape roundRect(Vec2 lo, Vec2 hi, float r) {
  Vec2 c = (lo + hi) * 0.5f, half = (hi - lo) * 0.5f - Vec2(r);
  return {[c, half, r](Vec2 p) {
            Vec2 q = glm::abs(p - c) - half;
            return glm::length(glm::max(q, Vec2(0))) + std::min(std::max(q.x, q.y), 0.0f) - r;
          },
          lo, hi};
}

Shape capsule(Vec2 a, Vec2 b, float r) {
  return {[a, b, r](Vec2 p) {
            Vec2 pa = p - a, ba = b - a;
            float h = std::clamp(glm::dot(pa, ba) / std::max(glm::dot(ba, ba), 1e-12f), 0.0f, 1.0f);
            return glm::length(pa - ba * h) - r;
          },
          glm::min(a, b) - Vec2(r), glm::max(a, b) + Vec2(r)};
}

Shape polygon(std::vector<Vec2> v) {
  Vec2 lo = v.front(), hi = v.front();
  for (const Vec2& p : v) {
    lo = glm::min(lo, p);
    hi = glm::max(hi, p);
  }
  // Distance to the nearest edge, signed by the crossing count (inside when odd).
  return {[v](Vec2 p) {
            float d = glm::dot(p - v[0], p - v[0]);
            bool inside = false;
            for (size_t i = 0, j = v.size() - 1; i < v.size(); j = i++) {
              Vec2 e = v[j] - v[i], w = p - v[i];
              Vec2 b = w - e * std::clamp(glm::dot(w, e) / glm::dot(e, e), 0.0f, 1.0f);
              d = std::min(d, glm::dot(b, b));
              bool c1 = p.y >= v[i].y, c2 = p.y<v[j].y, c3 = cross2(e, w)> 0;
              if ((c1 && c2 && c3) || (!c1 && !c2 && !c3)) inside = !inside;
            }
            return (inside ? -1.0f : 1.0f) * std::sqrt(d);
          },
          lo, hi};
}

Shape star(Vec2 c, float outer, float inner, int points, float turnDeg) {
  std::vector<Vec2> v;
  for (int k = 0; k < points * 2; ++k) {
    float a = (turnDeg - 90.0f) * kDegToRad + kPi * static_cast<float>(k) / static_cast<float>(points);
    float r = k % 2 ? inner : outer;
    v.push_back(c + Vec2(std::cos(a), std::sin(a)) * r);
  }
  return polygon(std::move(v));
}

namespace {

// How far `p` lies outside a box (0 inside it): never more than its distance to a shape in the box.
float boxDistance(Vec2 p, Vec2 lo, Vec2 hi) { return glm::length(glm::max(glm::max(lo - p, p - hi), Vec2(0))); }

}  // namespace

Shape unite(Shape a, Shape b) {
  Vec2 lo = glm::min(a.lo, b.lo), hi = glm::max(a.hi, b.hi);
  // The nearer part first. Outside a box the distance to what it holds is at least the distance to
  // the box, so the other part is skipped when the point lies outside its box, farther than the
  // distance already found.
  return {[a = std::move(a), b = std::move(b)](Vec2 p) {
            float da = boxDistance(p, a.lo, a.hi), db = boxDistance(p, b.lo, b.hi);
            const Shape& near = da <= db ? a : b;
            const Shape& far = da <= db ? b : a;
            float d = near.distance(p), farBox = std::max(da, db);
            return farBox > 0 && farBox >= d ? d : std::min(d, far.distance(p));
          },
          lo, hi};
}

Shape uniteAll(std::vector<Shape> parts) {
  if (parts.empty()) return none();
  // A balanced tree, so a pixel visits only the few parts whose boxes are near it.
  while (parts.size() > 1) {
    std::vector<Shape> next;
    for (size_t i = 0; i + 1 < parts.size(); i += 2)
      next.push_back(unite(std::move(parts[i]), std::move(parts[i + 1])));
    if (parts.size() % 2) next.push_back(std::move(parts.back()));
    parts = std::move(next);
  }
  return std::move(parts.front());
}

Shape intersect(Shape a, Shape b) {
  Vec2 lo = glm::max(a.lo, b.lo), hi = glm::min(a.hi, b.hi);
  return {[a = std::move(a.distance), b = std::move(b.distance)](Vec2 p) { return std::max(a(p), b(p)); }, lo, hi};
}

Shape subtract(Shape a, Shape b) {
  Vec2 lo = a.lo, hi = a.hi;
  return {[a = std::move(a.distance), b = std::move(b.distance)](Vec2 p) { return std::max(a(p), -b(p)); }, lo, hi};
}

Shape grow(Shape s, float by) {
  Vec2 lo = s.lo - Vec2(by), hi = s.hi + Vec2(by);
  return {[d = std::move(s.distance), by](Vec2 p) { return d(p) - by; }, lo, hi};
}

Shape outline(Shape s, float half) {
  Vec2 lo = s.lo - Vec2(half), hi = s.hi + Vec2(half);
  return {[d = std::move(s.distance), half](Vec2 p) { return std::fabs(d(p)) - half; }, lo, hi};
}

Shape mirrorX(Shape s, float axis) {
  Vec2 lo(2 * axis - s.hi.x, s.lo.y), hi(2 * axis - s.lo.x, s.hi.y);
  return {[d = std::move(s.distance), axis](Vec2 p) { return d(Vec2(2 * axis - p.x, p.y)); }, lo, hi};
}

Canvas::Canvas(int width, int height, float unit)
    : width_(width), height_(height), unit_(unit), px_(static_cast<size_t>(width) * height, Vec4(1, 1, 1, 0)) {}

template <class ColourAt>
void Canvas::cover(const Shape& s, ColourAt colourAt, bool eraseMode) {
  // Only the pixels of the shape's box (and one more for the soft edge) are visited.
  auto clampTo = [](float v, int limit) { return static_cast<int>(std::clamp(v, 0.0f, static_cast<float>(limit))); };
  int x0 = clampTo(std::floor(s.lo.x * unit_) - 1, width_), x1 = clampTo(std::ceil(s.hi.x * unit_) + 1, width_);
  int y0 = clampTo(std::floor(s.lo.y * unit_) - 1, height_), y1 = clampTo(std::ceil(s.hi.y * unit_) + 1, height_);
  auto blend = [&](int x, int y, float cov) {
    Vec2 p((static_cast<float>(x) + 0.5f) / unit_, (static_cast<float>(y) + 0.5f) / unit_);
    Vec4& d = px_[static_cast<size_t>(y) * width_ + x];
    if (eraseMode) {
      d.w *= 1 - cov;
      return;
    }
    Color c = colourAt(p);
    float a = c.a * cov;
    if (a >= 1 || d.w <= 0) {  // covers what was there, or there was nothing
      d = Vec4(c.r, c.g, c.b, a);
      return;
    }
    float outA = a + d.w * (1 - a);
    Vec3 rgb = (Vec3(c.r, c.g, c.b) * a + Vec3(d) * d.w * (1 - a)) / outA;
    d = Vec4(rgb, outA);
  };
  // Distances change no faster than the distance moved, so one sample at a block's centre tells
  // whether the whole block lies clear inside or outside the shape; blocks on an edge are split
  // until single pixels, so only the pixels along the outline cost a distance each.
  auto visit = [&](auto& self, int x, int y, int size) -> void {
    int ex = std::min(x + size, x1), ey = std::min(y + size, y1);
    if (x >= ex || y >= ey) return;
    float d = s.distance(Vec2(static_cast<float>(x) + size * 0.5f, static_cast<float>(y) + size * 0.5f) / unit_);
    if (size == 1) {
      float cov = std::clamp(0.5f - d * unit_, 0.0f, 1.0f);
      if (cov > 0) blend(x, y, cov);
      return;
    }
    float reach = (static_cast<float>(size - 1) * 0.7072f + 0.5f) / unit_;
    if (d > reach) return;
    if (d < -reach) {
      for (int j = y; j < ey; ++j)
        for (int i = x; i < ex; ++i) blend(i, j, 1);
      return;
    }
    int h = size / 2;
    self(self, x, y, h);
    self(self, x + h, y, h);
    self(self, x, y + h, h);
    self(self, x + h, y + h, h);
  };
  constexpr int kTile = 16;
  for (int ty = y0; ty < y1; ty += kTile)
    for (int tx = x0; tx < x1; tx += kTile) visit(visit, tx, ty, kTile);
}

void Canvas::paint(const Shape& s, Color c) {
  cover(
      s, [c](Vec2) { return c; }, false);
}

void Canvas::paintShaded(const Shape& s, Color top, Color bottom) {
  float y0 = s.lo.y, span = std::max(s.hi.y - s.lo.y, 1e-6f);
  cover(
      s,
      [&](Vec2 p) {
        float t = std::clamp((p.y - y0) / span, 0.0f, 1.0f);
        return Color{top.r + (bottom.r - top.r) * t, top.g + (bottom.g - top.g) * t, top.b + (bottom.b - top.b) * t,
                     top.a + (bottom.a - top.a) * t};
      },
      false);
}

void Canvas::erase(const Shape& s) {
  cover(
      s, [](Vec2) { return Color{}; }, true);
}

namespace {
uint8_t byte(float v) { return static_cast<uint8_t>(std::min(std::max(v, 0.0f), 1.0f) * 255.0f + 0.5f); }
}  // namespace

void Canvas::copyAlphaTo(Image8& atlas, int x, int y) const {
  for (int j = 0; j < height_; ++j) {
    const Vec4* in = &px_[static_cast<size_t>(j) * width_];
    uint8_t* out = &atlas.alpha[static_cast<size_t>(y + j) * atlas.width + static_cast<size_t>(x)];
    for (int i = 0; i < width_; ++i) out[i] = byte(in[i].w);
  }
}

void Canvas::copyTo(Image8& atlas, int x, int y) const {
  const size_t stride = static_cast<size_t>(atlas.width) * 4;
  for (int j = 0; j < height_; ++j) {
    const Vec4* in = &px_[static_cast<size_t>(j) * width_];
    uint8_t* out = &atlas.rgba[static_cast<size_t>(y + j) * stride + static_cast<size_t>(x) * 4];
    // Transparent pixels keep their colour so filtering at an edge does not darken it.
    for (int i = 0; i < width_; ++i, out += 4) {
      out[0] = byte(in[i].x);
      out[1] = byte(in[i].y);
      out[2] = byte(in[i].z);
      out[3] = byte(in[i].w);
    }
  }
}

}  // namespace furrow::content::assets
