// The land around the levels and the farm that lives on it: the ground reaching to hills and tree
// lines at the horizon, the farmyard's buildings, hedges and the neighbours' fields. The land meshes
// are laid out in world metres (they are placed at the origin, unscaled); the farm pieces stand
// on the ground at their centre like the other scenery.
#include <algorithm>
#include <cmath>
#include <cstdint>

#include "content/assets/Assets.h"
#include "content/assets/MeshBuilder.h"
#include "engine/assets.h"

namespace furrow::content::assets {

namespace {

float hash(int x, int y, int seed) {
  uint32_t h = static_cast<uint32_t>(x) * 374761393u + static_cast<uint32_t>(y) * 668265263u +
               static_cast<uint32_t>(seed) * 2246822519u;
  h = (h ^ (h >> 13)) * 1274126177u;
  return static_cast<float>((h ^ (h >> 16)) & 0xffffff) / static_cast<float>(0xffffff);
}

// Smooth value noise, 0..1, one cell per unit.
float noise(float x, float y, int seed) {
  int x0 = static_cast<int>(std::floor(x)), y0 = static_cast<int>(std::floor(y));
  float fx = x - static_cast<float>(x0), fy = y - static_cast<float>(y0);
  fx = fx * fx * (3 - 2 * fx), fy = fy * fy * (3 - 2 * fy);
  float a = hash(x0, y0, seed) + (hash(x0 + 1, y0, seed) - hash(x0, y0, seed)) * fx;
  float b = hash(x0, y0 + 1, seed) + (hash(x0 + 1, y0 + 1, seed) - hash(x0, y0 + 1, seed)) * fx;
  return a + (b - a) * fy;
}

Color mix(Color a, Color b, float t) {
  return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, 1};
}

float smooth(float e0, float e1, float v) {
  float t = std::clamp((v - e0) / (e1 - e0), 0.0f, 1.0f);
  return t * t * (3 - 2 * t);
}

// The land: flat over the rectangle lo..hi (where the levels are played, matching the flat ground
// collider) and a strip around it, then rolling up into hills crowned by dark tree lines, out to
// `margin` beyond the rectangle, so every camera sees land meet hills before the fog, never an edge.
struct Land {
  Vec2 lo, hi;
  float margin, cell;
  int seed;

  float outside(float x, float z) const {
    float dx = std::max({lo.x - x, x - hi.x, 0.0f}), dz = std::max({lo.y - z, z - hi.y, 0.0f});
    return std::sqrt(dx * dx + dz * dz);
  }
  float rise(float x, float z) const { return smooth(25, margin * 0.55f, outside(x, z)); }
  // Tree lines: bands of woodland along the slopes.
  float wood(float x, float z) const {
    float t = rise(x, z);
    return t * smooth(0.52f, 0.6f, noise(x / 90, z / 90, seed + 3));
  }
  float height(float x, float z) const {
    float t = rise(x, z);
    if (t <= 0) return 0;
    float hills = 10 + 34 * noise(x / 210, z / 210, seed);
    float roll = 5 * noise(x / 55, z / 55, seed + 1);
    float canopy = wood(x, z) * (5 + 3 * noise(x / 9, z / 9, seed + 4));
    return t * (hills + roll) + canopy;
  }
  Color color(float x, float z) const {
    const Color meadow = rgb(0x4C7A2C), lush = rgb(0x426E28), hill = rgb(0x47703A), far = rgb(0x62806A);
    const Color forest = rgb(0x24441D);
    float t = rise(x, z);
    Color c = mix(meadow, lush, noise(x / 40, z / 40, seed + 5) * 0.8f);
    c = mix(c, hill, t);
    c = mix(c, far, smooth(0.5f, 1.0f, outside(x, z) / margin) * 0.7f);
    c = mix(c, forest, wood(x, z) > 0.25f ? 0.85f : 0.0f);
    // Each cell a shade lighter or darker; gently where the levels are played, since there the
    // cells are seen close up and a hard step between two of them would show.
    const float step = 0.025f + 0.095f * t;
    return shade(
        c,
        1 - step +
            2 * step * hash(static_cast<int>(std::floor(x / cell)), static_cast<int>(std::floor(z / cell)), seed + 6));
  }
};

Mesh land(const Land& l) {
  MeshBuilder b;
  const float x0 = l.lo.x - l.margin, z0 = l.lo.y - l.margin;
  const int nx = static_cast<int>(std::ceil((l.hi.x - l.lo.x + 2 * l.margin) / l.cell));
  const int nz = static_cast<int>(std::ceil((l.hi.y - l.lo.y + 2 * l.margin) / l.cell));
  auto at = [&](int i, int j) {
    float x = x0 + static_cast<float>(i) * l.cell, z = z0 + static_cast<float>(j) * l.cell;
    return Vec3(x, l.height(x, z), z);
  };
  for (int i = 0; i < nx; ++i)
    for (int j = 0; j < nz; ++j) {
      Vec3 p00 = at(i, j), p10 = at(i + 1, j), p01 = at(i, j + 1), p11 = at(i + 1, j + 1);
      Vec3 a[3] = {p11, p10, p00}, c[3] = {p00, p01, p11};
      Vec3 ma = (p11 + p10 + p00) / 3.0f, mc = (p00 + p01 + p11) / 3.0f;
      b.face(a, l.color(ma.x, ma.z));
      b.face(c, l.color(mc.x, mc.z));
    }
  return b.take();
}

const Color kBarnRed = rgb(0xA8322A);
const Color kTrim = rgb(0xF2EDE2);
const Color kRoofGrey = rgb(0x5A5F66);
const Color kTimber = rgb(0x8B5A2B);

// A barn: red walls, a gambrel roof, white-trimmed big doors at +z and a hay loft door.
Mesh barn() {
  MeshBuilder b;
  b.box(Vec3(10, 5, 14), kBarnRed, place(Vec3(0, 2.5f, 0)));
  Vec2 lower[4] = {{-5.4f, 5.0f}, {5.4f, 5.0f}, {3.4f, 7.4f}, {-3.4f, 7.4f}};
  Vec2 upper[3] = {{-3.4f, 7.4f}, {3.4f, 7.4f}, {0, 8.6f}};
  const Mat4 across = place(Vec3(0), Vec3(0, 90, 0));  // the ridge runs along z
  b.extrude(lower, 14.6f, kRoofGrey, across);
  b.extrude(upper, 14.6f, shade(kRoofGrey, 1.1f), across);
  Vec2 gable[4] = {{-5.0f, 5.0f}, {5.0f, 5.0f}, {3.2f, 7.3f}, {-3.2f, 7.3f}};
  for (float z : {-7.0f, 7.0f}) b.extrude(gable, 0.1f, kBarnRed, place(Vec3(0, 0, z), Vec3(0, 90, 0)));
  b.box(Vec3(4.4f, 4.0f, 0.08f), kTrim, place(Vec3(0, 2.0f, 7.03f)));
  b.box(Vec3(4.0f, 3.8f, 0.1f), shade(kBarnRed, 0.8f), place(Vec3(0, 1.9f, 7.05f)));
  for (float s : {-1.0f, 1.0f})  // the white cross of each door leaf
    b.beam(Vec3(s * 0.1f, 0.15f, 7.1f), Vec3(s * 1.9f, 3.7f, 7.1f), Vec2(0.14f, 0.04f), kTrim);
  b.box(Vec3(1.6f, 1.4f, 0.1f), kTrim, place(Vec3(0, 6.0f, 7.03f)));
  b.box(Vec3(1.3f, 1.1f, 0.12f), shade(kBarnRed, 0.7f), place(Vec3(0, 6.0f, 7.05f)));
  return b.take();
}

// An open-fronted shed on posts, a lean-to roof falling to the back.
Mesh shed() {
  MeshBuilder b;
  b.box(Vec3(8, 3.2f, 0.15f), kTimber, place(Vec3(0, 1.6f, -2.4f)));
  for (float x : {-4.0f, 4.0f}) b.box(Vec3(0.15f, 3.2f, 4.8f), kTimber, place(Vec3(x, 1.6f, 0)));
  for (float x : {-4.0f, 0.0f, 4.0f}) b.box(Vec3(0.2f, 3.8f, 0.2f), shade(kTimber, 0.8f), place(Vec3(x, 1.9f, 2.4f)));
  b.box(Vec3(8.6f, 0.12f, 5.6f), rgb(0x7D8A8F), place(Vec3(0, 3.6f, 0), Vec3(-7, 0, 0)));
  b.box(Vec3(2.2f, 1.1f, 1.1f), rgb(0xE2C36A), place(Vec3(-2, 0.55f, -1.4f)));  // straw bales
  b.box(Vec3(2.2f, 1.1f, 1.1f), rgb(0xD8B85E), place(Vec3(-2, 1.65f, -1.4f)));
  b.box(Vec3(2.2f, 1.1f, 1.1f), rgb(0xE2C36A), place(Vec3(0.4f, 0.55f, -1.4f)));
  return b.take();
}

// A grain silo: a ribbed steel drum with a cone roof and a ladder.
Mesh silo() {
  MeshBuilder b;
  const Color steel = rgb(0xC9CDD2);
  b.cylinder(2.6f, 11, 14, steel, place(Vec3(0, 5.5f, 0)));
  for (float y : {2.5f, 5.0f, 7.5f, 10.0f}) b.ring(2.6f, 2.7f, 0.12f, 14, shade(steel, 0.8f), place(Vec3(0, y, 0)));
  b.cone(2.8f, 1.8f, 14, shade(steel, 0.9f), place(Vec3(0, 11.9f, 0)));
  for (float x : {-0.25f, 0.25f}) b.box(Vec3(0.06f, 11.5f, 0.06f), rgb(0x555A60), place(Vec3(x, 5.75f, 2.72f)));
  for (int k = 0; k < 14; ++k)
    b.box(Vec3(0.5f, 0.05f, 0.05f), rgb(0x555A60), place(Vec3(0, 0.6f + 0.8f * static_cast<float>(k), 2.72f)));
  return b.take();
}

// A hedge, 1 m long along x: a bumpy green wall the scene stretches along its run.
Mesh hedge() {
  MeshBuilder b;
  b.box(Vec3(1, 1.5f, 1.2f), rgb(0x3F7A2E), place(Vec3(0, 0.75f, 0)));
  b.box(Vec3(1, 0.4f, 1.0f), rgb(0x4A8A34), place(Vec3(0, 1.6f, 0)));
  return b.take();
}

// The neighbours' fields, 1 m square, stretched by the scene: the surface colour gives the stage.
Mesh patch(unsigned base, unsigned rows) {
  MeshBuilder b;
  for (int i = 0; i < 10; ++i)
    b.quad(Vec2(0.1f, 1), rgb(i % 2 ? base : rows), place(Vec3(-0.45f + 0.1f * static_cast<float>(i), 0, 0)));
  return b.take();
}

// A row of ripe or green crop standing on a patch: a low block with a lumpy top.
Mesh cropBlock(unsigned colour) {
  MeshBuilder b;
  b.box(Vec3(1, 0.7f, 1), rgb(colour), place(Vec3(0, 0.35f, 0)));
  return b.take();
}

// A farm track, 1 m square along z: packed earth worn into two tyre ruts, grass down the middle.
Mesh track() {
  MeshBuilder b;
  struct Strip {
    float from, to;
    unsigned colour;
  };
  const Strip strips[] = {{-0.5f, -0.38f, 0x8A7048},
                          {-0.38f, -0.2f, 0x6A5232},
                          {-0.2f, 0.2f, 0x6A8A3C},
                          {0.2f, 0.38f, 0x6A5232},
                          {0.38f, 0.5f, 0x8A7048}};
  for (const Strip& s : strips)
    b.quad(Vec2(s.to - s.from, 1), rgb(s.colour), place(Vec3((s.from + s.to) / 2, 0.012f, 0)));
  return b.take();
}

// A turntable pad for the garage: a low concrete disc with a yellow rim line.
Mesh pad() {
  MeshBuilder b;
  b.cylinder(4.2f, 0.2f, 20, rgb(0x9FA3A6), place(Vec3(0, 0.1f, 0)));
  b.ring(3.7f, 3.9f, 0.22f, 20, rgb(0xE8C33A), place(Vec3(0, 0.11f, 0)));
  return b.take();
}

// A hedgerow bush, 4 m along x: a dense lumpy mound the scene repeats along a field edge, each one
// turned and sized a little differently so that the run does not read as a wall. `far`: its tops
// with fewer facets, for a hedge seen from afar and for its shadow.
Mesh hedgeBush(bool far = false) {
  MeshBuilder b;
  const int rings = far ? 2 : 3, sides = far ? 5 : 6;
  b.box(Vec3(4.2f, 1.3f, 1.6f), rgb(0x3B7229), place(Vec3(0, 0.65f, 0)));
  b.sphere(1.0f, rings, sides, rgb(0x447F2F), place(Vec3(-1.2f, 1.35f, 0), Vec3(0), Vec3(1.2f, 0.7f, 0.9f)));
  b.sphere(1.0f, rings, sides, rgb(0x3A6E28), place(Vec3(0.3f, 1.5f, 0.1f), Vec3(0, 30, 0), Vec3(1.3f, 0.8f, 0.95f)));
  b.sphere(1.0f, rings, sides, rgb(0x4A8834), place(Vec3(1.5f, 1.3f, -0.1f), Vec3(0, 60, 0), Vec3(1.0f, 0.65f, 0.85f)));
  Mesh m = b.take();
  if (!far) {
    m.coarse = "hedge_bush_far";
    m.coarseBeyond = 30;
  }
  return m;
}

// A poplar: a tall narrow crown on a short trunk, cheap enough to stand in rows along a lane.
Mesh poplar() {
  MeshBuilder b;
  b.cylinder(0.18f, 1.6f, 5, rgb(0x6B4423), place(Vec3(0, 0.8f, 0)));
  b.sphere(1.0f, 4, 6, rgb(0x3C7A2C), place(Vec3(0, 4.6f, 0), Vec3(0), Vec3(1.3f, 3.4f, 1.3f)));
  b.sphere(1.0f, 3, 5, rgb(0x4A8C36), place(Vec3(0.25f, 6.2f, 0.1f), Vec3(0, 40, 0), Vec3(0.9f, 1.9f, 0.9f)));
  return b.take();
}

// A round straw bale lying on its side, its axle along x, 1.5 m across.
Mesh hayBale() {
  MeshBuilder b;
  const Mat4 lying = place(Vec3(0, 0.75f, 0), Vec3(0, 0, 90));
  b.cylinder(0.75f, 1.2f, 10, rgb(0xD9B65A), lying);
  for (float x : {-0.61f, 0.61f})  // the wound ends, darker in their middle
    b.cylinder(0.45f, 0.02f, 8, rgb(0xB8953F), place(Vec3(x, 0.75f, 0), Vec3(0, 0, 90)));
  return b.take();
}

// A galvanised water trough on legs, water near the brim.
Mesh trough() {
  MeshBuilder b;
  const Color zinc = rgb(0xA9B0B5);
  b.box(Vec3(2.4f, 0.55f, 0.1f), zinc, place(Vec3(0, 0.6f, 0.4f)));
  b.box(Vec3(2.4f, 0.55f, 0.1f), zinc, place(Vec3(0, 0.6f, -0.4f)));
  for (float x : {-1.2f, 1.2f}) b.box(Vec3(0.1f, 0.55f, 0.9f), shade(zinc, 0.9f), place(Vec3(x, 0.6f, 0)));
  b.box(Vec3(2.3f, 0.05f, 0.7f), rgb(0x3E7FB8), place(Vec3(0, 0.78f, 0)));
  for (float x : {-1.0f, 1.0f}) b.box(Vec3(0.12f, 0.35f, 0.8f), shade(zinc, 0.7f), place(Vec3(x, 0.17f, 0)));
  return b.take();
}

// A five-bar field gate, 4 m along x between two stout posts, the bars in pale galvanised steel
// with a diagonal brace.
Mesh gate() {
  MeshBuilder b;
  const Color post = rgb(0x7A4E26), bar = rgb(0xC8CDD0);
  for (float x : {-2.15f, 2.15f}) b.box(Vec3(0.24f, 1.5f, 0.24f), post, place(Vec3(x, 0.75f, 0)));
  for (int k = 0; k < 5; ++k)
    b.box(Vec3(4.0f, 0.07f, 0.06f), bar, place(Vec3(0, 0.25f + 0.24f * static_cast<float>(k), 0)));
  for (float x : {-1.95f, 1.95f}) b.box(Vec3(0.08f, 1.05f, 0.08f), bar, place(Vec3(x, 0.74f, 0)));
  b.beam(Vec3(-1.9f, 0.25f, 0), Vec3(1.9f, 1.21f, 0), Vec2(0.06f, 0.06f), bar);
  return b.take();
}

// Grass worn and lush in patches, 1 m square (scaled to tens of metres): six irregular flat
// blotches a shade darker or lighter than the meadow, laid over it so the ground near the camera is
// not one colour.
Mesh grassPatches() {
  MeshBuilder b;
  // Each blotch keeps to its own cell of a 3 x 2 grid: blotches in one plane must not overlap, or
  // they would flicker where they do.
  const unsigned tones[] = {0x44712A, 0x3F6A26, 0x497629, 0x4F7D2E, 0x42702A, 0x4B782B};
  for (int k = 0; k < 6; ++k) {
    float cx = -1.0f / 3 + static_cast<float>(k % 3) / 3 + 0.04f * (hash(k, 1, 41) - 0.5f);
    float cz = -0.25f + 0.5f * static_cast<float>(k / 3) + 0.04f * (hash(k, 2, 41) - 0.5f);
    float r = 0.08f + 0.04f * hash(k, 3, 41);
    Vec3 ring[12];
    for (int i = 0; i < 12; ++i) {
      float a = -2 * kPi * static_cast<float>(i) / 12, rr = r * (0.7f + 0.5f * hash(k, 10 + i, 41));
      ring[i] = Vec3(cx + rr * std::cos(a), 0, cz + rr * std::sin(a) * 1.5f);
    }
    b.face(ring, rgb(tones[k]));
  }
  return b.take();
}

// The shoulders of the 8 m road, in metres across x (13 m, the road down the middle) and 1 m along z
// (stretched by the scene): packed gravel out from the road's edge, then worn grass, then the meadow,
// each band blended into the next with a ragged line, so the road lies in the land rather than on
// it. The colours are per corner, so the bands fade into each other.
Mesh roadVerge() {
  struct Band {
    float x;  // metres out from the middle
    unsigned colour;
  };
  const Band bands[] = {{0, 0x847A64},    {4.3f, 0x847A64}, {4.9f, 0x8A7E62},
                        {5.5f, 0x6F7444}, {6.0f, 0x55793A}, {6.5f, 0x4A772C}};
  constexpr int kBands = 6, kRows = 80;
  Mesh m;
  auto corner = [&](int side, int band, int row) {
    const float z = -0.5f + static_cast<float>(row) / kRows;
    // The outer lines wander by up to 40 cm from row to row; the gravel under the road stays put.
    const float wander = band >= 2 ? 0.4f * (hash(row, band + side * 8, 57) - 0.5f) : 0.0f;
    Color c = rgb(bands[band].colour);
    c = shade(c, 0.94f + 0.12f * hash(row, band + side * 8, 58));
    if (band == kBands - 1) c = rgb(bands[band].colour);  // the meadow's own colour at the rim
    m.vertices.push_back(Vertex{Vec3(static_cast<float>(side) * (bands[band].x + wander), 0, z), Vec3(0, 1, 0), c});
  };
  for (int side : {-1, 1}) {
    const auto first = static_cast<uint32_t>(m.vertices.size());
    for (int row = 0; row <= kRows; ++row)
      for (int band = 0; band < kBands; ++band) corner(side, band, row);
    for (int row = 0; row < kRows; ++row)
      for (int band = 0; band + 1 < kBands; ++band) {
        const uint32_t a = first + static_cast<uint32_t>(row * kBands + band), b = a + kBands;
        m.indices.insert(m.indices.end(), {a, b, b + 1, b + 1, a + 1, a});
      }
  }
  return m;
}

// A mown paddock or lawn, 1 m square: stripes along z in two tones of cut grass.
Mesh mownStripes() {
  MeshBuilder b;
  for (int i = 0; i < 6; ++i)
    b.quad(Vec2(1.0f / 6, 1), rgb(i % 2 ? 0x4E7E2C : 0x5E9236),
           place(Vec3(-0.5f + (static_cast<float>(i) + 0.5f) / 6, 0, 0)));
  return b.take();
}

// A farmyard's hard standing, 1 m square: grey-brown gravel with a darker wet patch.
Mesh yardGravel() {
  MeshBuilder b;
  b.quad(Vec2(1, 1), rgb(0x8C8270));
  b.quad(Vec2(0.4f, 0.3f), rgb(0x736A5A), place(Vec3(0.15f, 0.002f, -0.1f), Vec3(0, 20, 0)));
  return b.take();
}

// A small open lean-to for machinery, a dark green steel shed with a curved-looking roof.
Mesh machineShed() {
  MeshBuilder b;
  const Color green = rgb(0x3F5F45), roof = rgb(0x6E7A74);
  b.box(Vec3(12, 4.5f, 0.2f), green, place(Vec3(0, 2.25f, -3.9f)));
  for (float x : {-6.0f, 6.0f}) b.box(Vec3(0.2f, 4.5f, 8), green, place(Vec3(x, 2.25f, 0)));
  Vec2 arch[5] = {{-4.2f, 4.5f}, {4.2f, 4.5f}, {3.0f, 5.5f}, {0, 6.0f}, {-3.0f, 5.5f}};
  b.extrude(arch, 12.4f, roof);
  b.box(Vec3(2.4f, 1.2f, 1.2f), rgb(0xE2C36A), place(Vec3(-3.5f, 0.6f, -2.6f)));
  b.box(Vec3(2.4f, 1.2f, 1.2f), rgb(0xD8B85E), place(Vec3(-3.5f, 1.8f, -2.6f)));
  return b.take();
}

}  // namespace

void makeLandMeshes(Assets& out) {
  // The gameplay scene's ten levels lie along x from 0 to 2340, their things within about 60 m
  // across and from -60 to 200 along z.
  out.addMesh("land_farm", land(Land{Vec2(-130, -130), Vec2(2470, 290), 620, 30, 11}));
  // The menus' farm, seen from near the origin looking along +z.
  out.addMesh("land_small", land(Land{Vec2(-70, -40), Vec2(70, 110), 560, 24, 23}));
  out.addMesh("barn", barn());
  out.addMesh("shed", shed());
  out.addMesh("silo", silo());
  out.addMesh("hedge", hedge());
  out.addMesh("track", track());
  out.addMesh("road_verge", roadVerge());
  out.addMesh("pad", pad());
  out.addMesh("patch_stubble", patch(0xD9C27E, 0xC7AE68));
  out.addMesh("patch_ploughed", patch(0x6E4626, 0x5A3820));
  out.addMesh("patch_green", patch(0x5FA83A, 0x4F8E30));
  out.addMesh("patch_wheat", patch(0xE0B64A, 0xD0A53C));
  out.addMesh("crop_green", cropBlock(0x5CAA3A));
  out.addMesh("crop_wheat", cropBlock(0xE3BA4E));
  out.addMesh("hedge_bush", hedgeBush());
  out.addMesh("hedge_bush_far", hedgeBush(true));
  out.addMesh("poplar", poplar());
  out.addMesh("hay_bale", hayBale());
  out.addMesh("trough", trough());
  out.addMesh("gate", gate());
  out.addMesh("grass_patches", grassPatches());
  out.addMesh("mown", mownStripes());
  out.addMesh("yard", yardGravel());
  out.addMesh("machine_shed", machineShed());
}

}  // namespace furrow::content::assets
