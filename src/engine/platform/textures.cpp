#include "engine/platform/textures.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>

#include "engine/render_components.h"

namespace furrow::platform {

namespace {

constexpr int kSize = 256;

float hash(int x, int y, int seed) {
  uint32_t h = static_cast<uint32_t>(x) * 374761393u + static_cast<uint32_t>(y) * 668265263u +
               static_cast<uint32_t>(seed) * 2246822519u;
  h = (h ^ (h >> 13)) * 1274126177u;
  return static_cast<float>((h ^ (h >> 16)) & 0xffffff) / static_cast<float>(0xffffff);
}

// Value noise that wraps every `period` cells, so the texture tiles.
float noise(float x, float y, int period, int seed) {
  int x0 = static_cast<int>(std::floor(x)), y0 = static_cast<int>(std::floor(y));
  float fx = x - static_cast<float>(x0), fy = y - static_cast<float>(y0);
  auto at = [&](int i, int j) {
    return hash(((i % period) + period) % period, ((j % period) + period) % period, seed);
  };
  auto smooth = [](float t) { return t * t * (3 - 2 * t); };
  float sx = smooth(fx), sy = smooth(fy);
  float a = at(x0, y0) + (at(x0 + 1, y0) - at(x0, y0)) * sx;
  float b = at(x0, y0 + 1) + (at(x0 + 1, y0 + 1) - at(x0, y0 + 1)) * sx;
  return a + (b - a) * sy;
}

// A few octaves of noise over the texture, 0..1.
float fractal(int px, int py, int baseCells, int seed) {
  float sum = 0, weight = 0, amp = 1;
  for (int octave = 0, cells = baseCells; octave < 4; ++octave, cells *= 2, amp *= 0.5f) {
    float scale = static_cast<float>(cells) / kSize;
    sum += amp * noise(static_cast<float>(px) * scale, static_cast<float>(py) * scale, cells, seed + octave);
    weight += amp;
  }
  return sum / weight;
}

uint8_t byte(float v) { return static_cast<uint8_t>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f); }

Image8 paint(int size, const std::function<Color(int, int)>& texel) {
  Image8 img;
  img.width = img.height = size;
  img.rgba.resize(static_cast<size_t>(size) * size * 4);
  for (int y = 0; y < size; ++y)
    for (int x = 0; x < size; ++x) {
      Color c = texel(x, y);
      uint8_t* p = &img.rgba[(static_cast<size_t>(y) * size + x) * 4];
      p[0] = byte(c.r), p[1] = byte(c.g), p[2] = byte(c.b), p[3] = byte(c.a);
    }
  return img;
}

// The lines an implement leaves along its path, for marks painted into a field's soil (or an empty
// image for any other name): white leaves the soil as it is, and the rest darkens it (the mark keeps
// its texture's own colour at a material colour of mid grey). Both fade out at the line's edges.
Image8 makeLineTexture(std::string_view name) {
  if (name == textures::kFurrows)
    return paint(128, [](int x, int y) {
      // Twelve ridges across the line, each lit on one flank with its trough in shade; clods in it.
      float u = static_cast<float>(x) / 128, across = std::fmod(u * 12, 1.0f);
      float ridge = across < 0.55f ? across / 0.55f : (1 - across) / 0.45f;
      float n = fractal(x, y, 8, 31), clod = hash(x, y, 33);
      float v = 0.52f + 0.48f * ridge * ridge + 0.08f * (n - 0.5f) - (clod > 0.93f ? 0.12f : 0.0f);
      float edge = std::clamp(std::min(u, 1 - u) * 14, 0.0f, 1.0f);
      return Color{v, v * 0.95f, v * 0.9f, edge};
    });
  if (name == textures::kSeedRows)
    return paint(128, [](int x, int y) {
      // Twelve rows across the line: seedlings in a row (the soil's green left as it is), earth
      // between the rows browned and darkened.
      float u = static_cast<float>(x) / 128, v = static_cast<float>(y) / 128;
      float across = std::fabs(std::fmod(u * 12, 1.0f) - 0.5f);
      float plant = std::fabs(std::fmod(v * 10 + (std::fmod(u * 12, 2.0f) < 1 ? 0.0f : 0.5f), 1.0f) - 0.5f);
      bool seedling = across < 0.14f && plant < 0.32f;
      float n = fractal(x, y, 8, 35);
      Color earth{0.78f + 0.08f * n, 0.5f + 0.06f * n, 0.55f, 1};
      float edge = std::clamp(std::min(u, 1 - u) * 14, 0.0f, 1.0f);
      Color c = seedling ? Color{1, 1, 1, 1} : earth;
      return Color{c.r, c.g, c.b, edge};
    });
  return {};
}

}  // namespace

Image8 makeTexture(std::string_view name) {
  // The world textures are detail laid over the vertex colours: grey about the middle (0.5), so a
  // mesh keeps its own colour on average and gains grain, furrows or grit close up.
  if (name == textures::kGround)
    return paint(kSize, [](int x, int y) {
      float n = fractal(x, y, 8, 1), blade = hash(x, y, 7), clump = fractal(x, y, 32, 2);
      float v = 0.40f + 0.16f * n + 0.08f * clump + (blade > 0.9f ? 0.1f : 0.0f);
      return Color{v * 0.97f, v * 1.02f, v * 0.94f, 1};
    });
  if (name == textures::kField)
    return paint(kSize, [](int x, int y) {
      // Eight ridges across x, running along the texture's v (world z).
      float ridge = 0.5f + 0.5f * std::cos(static_cast<float>(x) / kSize * 8 * 2 * kPi);
      float n = fractal(x, y, 16, 3), clod = hash(x, y, 5);
      float v = 0.36f + 0.2f * ridge + 0.1f * n - (clod > 0.95f ? 0.1f : 0.0f);
      return Color{v, v, v, 1};
    });
  if (name == textures::kRoad)
    return paint(kSize, [](int x, int y) {
      // Grit, and two worn wheel paths along v (world z), each a pair of tyre tracks.
      float n = fractal(x, y, 16, 9), grit = hash(x, y, 11);
      float u = static_cast<float>(x) / kSize;
      float worn = 0;
      for (float centre : {0.22f, 0.34f, 0.66f, 0.78f}) worn = std::max(worn, 1 - std::fabs(u - centre) / 0.045f);
      float streak = fractal(x / 4, y, 64, 12);
      float v = 0.44f + 0.1f * n + 0.06f * grit - 0.07f * std::clamp(worn, 0.0f, 1.0f) * (0.6f + 0.8f * streak);
      return Color{v, v, v * 1.02f, 1};
    });
  if (name == textures::kMark)
    return paint(128, [](int x, int y) {
      // Tread blocks across the mark (u), repeating along it (v); the edges fade out.
      float u = static_cast<float>(x) / 128, v = static_cast<float>(y) / 128;
      bool block = std::fmod(v * 8 + (u < 0.5f ? 0.0f : 0.5f), 1.0f) < 0.55f;
      float edge = std::clamp(std::min(u, 1 - u) * 8, 0.0f, 1.0f);
      float shade = block ? 0.20f : 0.32f;
      return Color{shade, shade * 0.8f, shade * 0.6f, (block ? 0.85f : 0.6f) * edge};
    });
  if (Image8 line = makeLineTexture(name); !line.rgba.empty()) return line;
  if (name == textures::kTrack)
    return paint(128, [](int x, int y) {
      // Two links along u, each a steel shoe plate with its grouser bar standing across it (lit on
      // its leading face, its own shadow behind) and a dark gap to the next; v runs across the track,
      // whose edges are the links' rails. Dirt in the grain.
      float u = static_cast<float>(x) / 128, v = static_cast<float>(y) / 128;
      float along = std::fmod(u * 2, 1.0f);
      float dirt = fractal(x, y, 8, 21), grit = hash(x, y, 23);
      float shade = 0.26f + 0.1f * (dirt - 0.5f) + 0.04f * grit;
      if (along >= 0.3f && along < 0.42f) {
        shade = 0.46f + 0.06f * dirt;  // the grouser's face
      } else if (along >= 0.42f && along < 0.5f) {
        shade = 0.14f;  // in its shadow
      }
      if (v < 0.07f || v > 0.93f) shade = 0.33f + 0.05f * dirt;  // the rails
      if (along >= 0.92f) shade = 0.07f;                         // between plates
      return Color{shade * 1.04f, shade, shade * 0.9f, 1};
    });
  return {};
}

Image8 makeBlobTexture(int size) {
  return paint(size, [size](int x, int y) {
    float half = static_cast<float>(size) / 2;
    float dx = (static_cast<float>(x) + 0.5f - half) / half, dy = (static_cast<float>(y) + 0.5f - half) / half;
    float r = std::sqrt(dx * dx + dy * dy);
    // Full strength over the middle, where the caster stands, fading out over the outer part.
    float a = std::clamp((1 - r) / 0.35f, 0.0f, 1.0f);
    return Color{0, 0, 0, a * a * (3 - 2 * a)};
  });
}

}  // namespace furrow::platform
