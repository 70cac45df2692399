// The vehicles and implements. Each stands with its origin on the ground at its centre and faces +z;
// wheels that turn are meshes of their own with the origin at the hub and the axle along x.
// docs/assets.md lists the wheel places and hitch points.
#include <algorithm>
#include <array>
#include <cmath>
#include <string>
#include <vector>

#include "content/assets/Assets.h"
#include "content/assets/MeshBuilder.h"
#include "engine/assets.h"
#include "game/state/Paint.h"

namespace furrow::content::assets {

namespace {

const Color kDark = rgb(0x2A2A2A);
const Color kSteel = rgb(0x6A6A6A);
const Color kChrome = rgb(0xC8C8C8);
const Color kTyre = rgb(0x1C1C1C);
const Color kYellow = rgb(0xF2C500);
const Color kGlass = rgb(0x8FC3DA);
const Color kLamp = rgb(0xFFF3B0);
const Color kTailLamp = rgb(0xD41C1C);
const Color kAmber = rgb(0xFF9A1A);
const Color kWhite = rgb(0xF0F0EC);

struct WheelStyle {
  Color tyre = kTyre, rim = kYellow, hub = kSteel;
  int lugs = 0;           // tread bars on each half of the tyre; 0 for a smooth road tyre
  float rimRatio = 0.6f;  // rim radius over tyre radius
  int sides = 18;         // facets round the tyre
};

// A wheel of `radius` (to the tread's outside) and `width`, its axle along x through the origin. A
// farm tyre's tread is a chevron of bars, each running from the middle of the tread out to a
// shoulder and leaning back, the two halves staggered; a road tyre is smooth with a grooved face.
void wheel(MeshBuilder& b, float radius, float width, const WheelStyle& s, const Mat4& xf) {
  float depth = s.lugs > 0 ? radius * 0.09f : 0.0f;
  float r0 = radius - depth, ri = radius * s.rimRatio, w = width / 2;
  float ch = std::min(width, r0 - ri) * 0.3f;
  const Mat4 axle = xf * place(Vec3(0), Vec3(0, 0, 90));
  Vec2 tyre[8] = {{ri, -w * 0.86f}, {ri + ch * 0.6f, -w}, {r0 - ch, -w},       {r0, -w + ch},
                  {r0, w - ch},     {r0 - ch, w},         {ri + ch * 0.6f, w}, {ri, w * 0.86f}};
  b.lathe(tyre, s.sides, s.tyre, axle, true);
  // The rim: a dished centre inside a raised lip, the hub and its nuts standing out of it.
  b.cylinder(ri, width * 0.62f, s.sides, shade(s.rim, 0.82f), axle);
  b.ring(ri * 0.8f, ri * 1.01f, width * 0.8f, s.sides, s.rim, axle);
  b.cylinder(radius * 0.24f, width * 0.9f, 10, s.hub, axle);
  b.cylinder(radius * 0.1f, width * 1.02f, 8, shade(s.hub, 0.7f), axle);
  for (int k = 0; k < 6; ++k) {
    Mat4 turn = xf * place(Vec3(0), Vec3(60.0f * static_cast<float>(k), 0, 0));
    for (float side : {-1.0f, 1.0f})
      b.box(Vec3(0.03f, radius * 0.05f, radius * 0.05f), kChrome,
            turn * place(Vec3(side * (width * 0.45f + 0.015f), radius * 0.16f, 0)));
  }
  for (int k = 0; k < 2 * s.lugs; ++k) {
    float side = k % 2 ? 1.0f : -1.0f;
    float a = 360.0f * static_cast<float>(k) / static_cast<float>(2 * s.lugs);
    // From beside the tread's middle out over the shoulder, leaning back against the roll.
    Mat4 at = xf * place(Vec3(0), Vec3(a, 0, 0));
    float lean = radius * 0.16f;
    Vec3 from(side * w * 0.08f, r0 + depth / 2 - 0.004f, 0), to(side * (w + 0.005f), r0 + depth / 2 - 0.004f, -lean);
    b.beam(from, to, Vec2(radius * 0.075f, depth + 0.008f), s.tyre, at);
  }
}

// A curved strip (a mudguard) round an axle along x: a circle of `radius` about `centre`, from angle
// a0 to a1 in degrees (0 points forward, +z; 90 up). `section` is (width along x, thickness).
void arc(MeshBuilder& b, Vec3 centre, float radius, float a0, float a1, int segments, Vec2 section, Color c) {
  auto at = [&](float deg) {
    float a = deg * kDegToRad;
    return centre + Vec3(0, std::sin(a), std::cos(a)) * radius;
  };
  for (int k = 0; k < segments; ++k) {
    float s0 = a0 + (a1 - a0) * static_cast<float>(k) / static_cast<float>(segments);
    float s1 = a0 + (a1 - a0) * static_cast<float>(k + 1) / static_cast<float>(segments);
    Vec3 p = at(s0), q = at(s1), d = glm::normalize(q - p) * (section.y / 2);
    b.beam(p - d, q + d, section, c);
  }
}

// The A-frame at an implement's front that a tractor's three-point linkage takes: two lower plates
// `spread` either side of the centre at height `y`, and a top mast; the coupling is at (0, y, frontZ).
void headstock(MeshBuilder& b, float frontZ, float y, float spread, Color c) {
  Vec3 top(0, y + 0.55f, frontZ - 0.1f);
  for (float side : {-1.0f, 1.0f}) {
    b.box(Vec3(0.05f, 0.25f, 0.2f), c, place(Vec3(side * spread, y, frontZ - 0.1f)));
    b.tube(Vec3(side * spread, y + 0.05f, frontZ - 0.15f), top, 0.035f, 6, c);
    b.tube(top, Vec3(side * spread * 0.5f, y, frontZ - 0.55f), 0.03f, 6, c);
    b.tube(Vec3(side * (spread + 0.08f), y, frontZ - 0.05f), Vec3(side * (spread - 0.08f), y, frontZ - 0.05f), 0.025f,
           6, kChrome);
  }
  b.box(Vec3(0.12f, 0.15f, 0.08f), c, place(top + Vec3(0, 0.03f, 0)));
}

struct CultivatorPlan {
  float width;
  int rows, tines;
  Color frame;
  bool roller;  // a crumbler roller behind and gauge wheels in front
};

// A tined cultivator: transverse beams, spring tines staggered over the rows, a headstock in front.
void cultivator(MeshBuilder& b, const CultivatorPlan& p) {
  const float beamY = 0.7f, frontZ = 0.55f, half = p.width / 2;
  const Color tine = rgb(0x9A9A9A), point = rgb(0x4A4A4A);
  auto rowZ = [](int r) { return 0.3f - 0.5f * static_cast<float>(r); };
  const float backZ = rowZ(p.rows - 1);
  for (int r = 0; r < p.rows; ++r) b.box(Vec3(p.width, 0.1f, 0.1f), p.frame, place(Vec3(0, beamY, rowZ(r))));
  for (float x : {-half + 0.1f, -0.45f, 0.45f, half - 0.1f})
    b.boxBetween(Vec3(x - 0.04f, beamY - 0.05f, backZ - 0.05f), Vec3(x + 0.04f, beamY + 0.05f, frontZ), p.frame);
  headstock(b, frontZ, beamY, 0.45f, p.frame);
  for (int i = 0; i < p.tines; ++i) {
    float x = -half + 0.15f + static_cast<float>(i) * (p.width - 0.3f) / static_cast<float>(p.tines - 1);
    float z = rowZ(i % p.rows);
    b.ring(0.045f, 0.08f, 0.05f, 6, tine, place(Vec3(x, beamY - 0.1f, z), Vec3(0, 0, 90)));
    Vec3 a(x, beamY - 0.05f, z), m(x, 0.28f, z + 0.06f), e(x, 0.07f, z + 0.2f);
    b.beam(a, m, Vec2(0.04f, 0.04f), tine);
    b.beam(m, e, Vec2(0.04f, 0.04f), tine);
    b.wedge(Vec3(0.08f, 0.06f, 0.18f), point, place(Vec3(x, 0.035f, z + 0.26f)));
  }
  if (!p.roller) return;
  const float rz = backZ - 0.6f, ry = 0.22f, rx = half - 0.1f;
  for (float side : {-1.0f, 1.0f}) {
    b.cylinder(0.21f, 0.04f, 10, p.frame, place(Vec3(side * rx, ry, rz), Vec3(0, 0, 90)));
    b.beam(Vec3(side * rx, beamY, backZ), Vec3(side * rx, ry, rz), Vec2(0.06f, 0.08f), p.frame);
    // Gauge wheels ahead of the front beam keep the working depth.
    float gx = side * (half - 0.25f);
    b.beam(Vec3(gx, beamY, rowZ(0)), Vec3(gx, 0.22f, 0.62f), Vec2(0.05f, 0.07f), p.frame);
    wheel(b, 0.22f, 0.12f, WheelStyle{kTyre, kChrome, kSteel, 0, 0.55f}, place(Vec3(gx + side * 0.09f, 0.22f, 0.62f)));
  }
  // A gang of levelling discs between the tines and the roller, each dished and set at an angle.
  const float dz = backZ - 0.28f, dy = 0.17f;
  b.box(Vec3(p.width - 0.2f, 0.07f, 0.07f), p.frame, place(Vec3(0, 0.45f, dz)));
  for (int i = 0; i < 10; ++i) {
    float x = -half + 0.3f + static_cast<float>(i) * (p.width - 0.6f) / 9;
    float lean = i < 5 ? 15.0f : -15.0f;
    b.beam(Vec3(x, 0.45f, dz), Vec3(x, dy, dz), Vec2(0.035f, 0.05f), p.frame);
    b.frustum(0.16f, 0.06f, 0.035f, 10, kChrome, place(Vec3(x, dy, dz), Vec3(0, lean, 90)));
  }
  b.tube(Vec3(-rx, ry, rz), Vec3(rx, ry, rz), 0.03f, 6, kSteel);
  for (int k = 0; k < 8; ++k) {
    float a = 2 * kPi * static_cast<float>(k) / 8;
    Vec3 off(0, std::sin(a) * 0.19f, std::cos(a) * 0.19f);
    b.beam(Vec3(-rx, ry, rz) + off, Vec3(rx, ry, rz) + off, Vec2(0.03f, 0.03f), tine);
  }
}

// A lamp: a dark housing with its lens on the face that looks along `facing` (+1 forward, -1 back).
void lamp(MeshBuilder& b, Vec3 at, Vec3 size, float facing, Color lens) {
  b.box(size, kDark, place(at));
  b.box(Vec3(size.x * 0.8f, size.y * 0.7f, 0.02f), lens, place(at + Vec3(0, 0, facing * (size.z / 2 + 0.005f))));
}

// The cab's corner posts, roof and the bars round its panes; the panes themselves are the glass mesh.
// The cab spans x -0.52..0.52, z -1.32..-0.08, from the floor at y 1.21 to the roof at 2.57.
constexpr float kCabX = 0.52f, kCabFront = -0.08f, kCabBack = -1.32f, kCabFloor = 1.21f, kCabTop = 2.57f;

// The tractor in its paint: the bonnet, gearbox, roof and mudguards.
Mesh tractor(Color paint) {
  MeshBuilder b;
  const Color redDark = shade(paint, 0.72f), grey = rgb(0x3A3A3A);
  Vec2 hood[5] = {{-0.05f, 0.75f}, {1.8f, 0.75f}, {1.9f, 1.05f}, {1.8f, 1.32f}, {-0.05f, 1.42f}};
  b.extrude(hood, 0.86f, paint);
  // A pale stripe along each side of the bonnet and louvres for the engine's air.
  for (float side : {-1.0f, 1.0f}) {
    b.box(Vec3(0.02f, 0.05f, 1.7f), kWhite, place(Vec3(side * 0.435f, 1.22f, 0.9f)));
    for (int k = 0; k < 5; ++k)
      b.box(Vec3(0.02f, 0.2f, 0.05f), kDark, place(Vec3(side * 0.435f, 0.97f, 1.2f + 0.11f * static_cast<float>(k))));
  }
  b.boxBetween(Vec3(-0.35f, 0.45f, 0.0f), Vec3(0.35f, 0.75f, 1.8f), kDark);  // engine block
  b.box(Vec3(0.6f, 0.3f, 0.04f), kDark, place(Vec3(0, 1.0f, 1.88f)));        // grille
  for (int k = 0; k < 4; ++k)
    b.box(Vec3(0.56f, 0.025f, 0.02f), grey, place(Vec3(0, 0.9f + 0.065f * static_cast<float>(k), 1.905f)));
  for (float side : {-1.0f, 1.0f}) {
    lamp(b, Vec3(side * 0.3f, 1.17f, 1.85f), Vec3(0.16f, 0.11f, 0.06f), 1, kLamp);  // headlights
    b.box(Vec3(0.06f, 0.05f, 0.03f), kAmber, place(Vec3(side * 0.46f, 1.3f, 1.72f)));
  }
  b.box(Vec3(0.8f, 0.35f, 0.18f), kDark, place(Vec3(0, 0.62f, 1.98f)));  // front weights
  for (int k = 0; k < 5; ++k)
    b.box(Vec3(0.02f, 0.33f, 0.19f), grey, place(Vec3(-0.32f + 0.16f * static_cast<float>(k), 0.62f, 1.98f)));
  b.box(Vec3(1.14f, 0.14f, 0.16f), kDark, place(Vec3(0, 0.5f, 1.3f)));               // front axle
  b.boxBetween(Vec3(-0.45f, 0.45f, -1.35f), Vec3(0.45f, 1.15f, 0.0f), paint);        // gearbox
  b.cylinder(0.13f, 1.2f, 10, kDark, place(Vec3(0, 0.8f, -0.75f), Vec3(0, 0, 90)));  // rear axle
  b.box(Vec3(1.1f, 0.08f, 1.4f), kDark, place(Vec3(0, 1.17f, -0.7f)));               // cab floor

  // The cab: corner posts, a bar round the middle of each pane, the roof with its lining and lamps.
  for (float x : {-kCabX, kCabX})
    for (float z : {kCabBack, kCabFront}) b.box(Vec3(0.07f, 1.36f, 0.07f), kDark, place(Vec3(x, 1.89f, z)));
  for (float z : {kCabBack, kCabFront}) {
    b.box(Vec3(1.04f, 0.06f, 0.06f), kDark, place(Vec3(0, kCabFloor + 0.05f, z)));
    b.box(Vec3(1.04f, 0.06f, 0.06f), kDark, place(Vec3(0, kCabTop - 0.03f, z)));
  }
  for (float x : {-kCabX, kCabX}) {
    b.box(Vec3(0.06f, 0.06f, 1.24f), kDark, place(Vec3(x, kCabTop - 0.03f, -0.7f)));
    b.box(Vec3(0.06f, 0.06f, 1.24f), kDark, place(Vec3(x, 1.6f, -0.7f)));
  }
  b.box(Vec3(0.06f, 1.3f, 0.05f), kDark, place(Vec3(-kCabX, 1.9f, -0.72f)));              // door post
  b.box(Vec3(0.03f, 0.03f, 0.16f), kChrome, place(Vec3(-kCabX - 0.04f, 1.75f, -0.62f)));  // door handle
  b.box(Vec3(1.25f, 0.14f, 1.55f), paint, place(Vec3(0, 2.64f, -0.7f)));                  // roof
  b.box(Vec3(1.1f, 0.04f, 1.4f), shade(paint, 1.12f), place(Vec3(0, 2.725f, -0.7f)));     // roof top
  b.box(Vec3(1.12f, 0.04f, 0.12f), kDark, place(Vec3(0, 2.55f, -0.02f)));                 // sun visor
  b.cylinder(0.06f, 0.1f, 8, kAmber, place(Vec3(0.35f, 2.81f, -0.25f)));                  // beacon
  b.cylinder(0.07f, 0.03f, 8, kDark, place(Vec3(0.35f, 2.775f, -0.25f)));
  for (float side : {-1.0f, 1.0f}) {
    // Work lights on the roof, two looking ahead and two back over the implement.
    for (float x : {0.22f, 0.45f}) {
      lamp(b, Vec3(side * x, 2.63f, 0.1f), Vec3(0.13f, 0.1f, 0.07f), 1, kLamp);
      lamp(b, Vec3(side * x, 2.63f, -1.5f), Vec3(0.13f, 0.1f, 0.07f), -1, kLamp);
    }
    b.box(Vec3(0.2f, 0.03f, 0.03f), kDark, place(Vec3(side * 0.62f, 2.3f, -0.08f)));  // mirror arm
    b.box(Vec3(0.03f, 0.2f, 0.13f), kDark, place(Vec3(side * 0.73f, 2.3f, -0.08f)));  // mirror
    b.box(Vec3(0.01f, 0.16f, 0.1f), kChrome, place(Vec3(side * 0.75f, 2.3f, -0.1f)));
    // The mudguards over the rear wheels: a curved guard with a rolled edge, and its lights behind.
    arc(b, Vec3(side * 0.8f, 0.8f, -0.75f), 0.9f, 10, 172, 10, Vec2(0.5f, 0.04f), paint);
    arc(b, Vec3(side * 1.045f, 0.8f, -0.75f), 0.9f, 10, 172, 10, Vec2(0.03f, 0.07f), redDark);
    b.box(Vec3(0.25f, 0.04f, 1.3f), paint, place(Vec3(side * 0.6f, 1.15f, -0.75f)));  // guard to cab
    lamp(b, Vec3(side * 0.92f, 1.5f, -1.52f), Vec3(0.14f, 0.09f, 0.06f), -1, kTailLamp);
    lamp(b, Vec3(side * 0.72f, 1.5f, -1.52f), Vec3(0.1f, 0.09f, 0.06f), -1, kAmber);
    b.box(Vec3(0.03f, 0.55f, 0.03f), kDark, place(Vec3(side * 0.82f, 1.27f, -1.5f)));               // lamp stalk
    b.tube(Vec3(side * 0.3f, 0.6f, -1.3f), Vec3(side * 0.35f, 0.45f, -1.9f), 0.04f, 6, kDark);      // lower links
    b.tube(Vec3(side * 0.3f, 1.05f, -1.15f), Vec3(side * 0.33f, 0.55f, -1.6f), 0.025f, 6, kSteel);  // lift rods
    b.box(Vec3(0.08f, 0.1f, 0.1f), kDark, place(Vec3(side * 0.35f, 0.45f, -1.9f)));
  }
  // Steps up to the cab door on the left.
  for (int k = 0; k < 2; ++k)
    b.box(Vec3(0.18f, 0.03f, 0.3f), kSteel, place(Vec3(-0.6f, 0.62f + 0.27f * static_cast<float>(k), 0.12f)));
  b.box(Vec3(0.03f, 0.6f, 0.03f), kDark, place(Vec3(-0.69f, 0.8f, 0.12f)));
  // Inside, seen through the glass: seat, steering wheel, dashboard.
  b.box(Vec3(0.42f, 0.1f, 0.42f), grey, place(Vec3(0, 1.5f, -0.95f)));
  b.box(Vec3(0.42f, 0.5f, 0.08f), grey, place(Vec3(0, 1.78f, -1.17f), Vec3(-10, 0, 0)));
  b.box(Vec3(0.12f, 0.3f, 0.12f), kDark, place(Vec3(0, 1.33f, -0.95f)));
  b.box(Vec3(0.6f, 0.22f, 0.18f), kDark, place(Vec3(0, 1.38f, -0.2f)));
  b.tube(Vec3(0, 1.35f, -0.22f), Vec3(0, 1.74f, -0.44f), 0.03f, 6, kDark);  // steering column
  b.ring(0.14f, 0.18f, 0.03f, 10, kDark, place(Vec3(0, 1.76f, -0.45f), Vec3(-30, 0, 0)));
  // The exhaust up the right of the bonnet with its guard and a bent tip.
  b.tube(Vec3(0.3f, 1.35f, 1.45f), Vec3(0.3f, 2.3f, 1.45f), 0.045f, 8, kDark);
  b.tube(Vec3(0.3f, 1.6f, 1.45f), Vec3(0.3f, 2.05f, 1.45f), 0.06f, 8, kChrome);
  b.tube(Vec3(0.3f, 2.3f, 1.45f), Vec3(0.3f, 2.38f, 1.38f), 0.045f, 8, kDark);
  b.box(Vec3(0.36f, 0.14f, 0.03f), rgb(0xF4F0D8), place(Vec3(0, 1.0f, -1.37f)));       // number plate
  b.cylinder(0.05f, 0.14f, 8, kSteel, place(Vec3(0, 0.72f, -1.42f), Vec3(90, 0, 0)));  // power take-off
  b.tube(Vec3(0, 1.05f, -1.35f), Vec3(0, 0.95f, -1.9f), 0.045f, 6, kDark);             // top link
  b.box(Vec3(0.12f, 0.08f, 0.5f), kDark, place(Vec3(0, 0.5f, -1.6f)));                 // drawbar
  return b.take();
}

// The cab's panes, drawn see-through with the `glass` material.
Mesh tractorGlass() {
  MeshBuilder b;
  const Color pane = kWhite;
  const float midX = 0, h = kCabTop - kCabFloor - 0.1f, y = (kCabTop + kCabFloor) / 2;
  b.box(Vec3(2 * kCabX - 0.05f, h, 0.02f), pane, place(Vec3(midX, y, kCabFront)));
  b.box(Vec3(2 * kCabX - 0.05f, h, 0.02f), pane, place(Vec3(midX, y, kCabBack)));
  for (float side : {-1.0f, 1.0f})
    b.box(Vec3(0.02f, h, kCabFront - kCabBack - 0.05f), pane, place(Vec3(side * kCabX, y, (kCabFront + kCabBack) / 2)));
  return b.take();
}

// A wheel's plain stand-in: the tyre as a drum with its rim's colour on the faces. Drawn into the
// sun's shadow map, where tread bars and wheel nuts are smaller than a texel, and far away.
Mesh plainWheel(float radius, float width) {
  MeshBuilder b;
  const Mat4 axle = place(Vec3(0), Vec3(0, 0, 90));
  b.cylinder(radius, width, 12, kTyre, axle);
  b.cylinder(radius * 0.6f, width * 1.01f, 12, kYellow, axle);
  return b.take();
}

// A detailed wheel with its plain stand-in from 40 metres (and in the shadow map), named `name` and `name`_far.
void addWheel(Assets& out, const std::string& name, Mesh detailed, float radius, float width) {
  detailed.coarse = name + "_far";
  detailed.coarseBeyond = 40;
  out.addMesh(name, std::move(detailed));
  out.addMesh(name + "_far", plainWheel(radius, width));
}

Mesh tractorWheel(float radius, float width, int lugs, int sides) {
  MeshBuilder b;
  wheel(b, radius, width, WheelStyle{kTyre, kYellow, kSteel, lugs, 0.6f, sides}, Mat4(1));
  return b.take();
}

Mesh sprayer(bool sprayOnly) {
  MeshBuilder b;
  const float boomY = 0.6f, boomZ = -0.8f, half = 3.0f;
  if (sprayOnly) {
    // A fan of spray under each nozzle, from its tip widening down to the ground.
    for (int k = 0; k < 12; ++k)
      b.cone(0.25f, 0.44f, 8, rgb(0xBFE6FF), place(Vec3(-2.75f + 0.5f * static_cast<float>(k), 0.24f, boomZ)));
    return b.take();
  }
  const Color frame = rgb(0xF4C20D);
  b.box(Vec3(1.3f, 0.1f, 1.1f), frame, place(Vec3(0, 0.4f, -0.05f)));
  for (float x : {-0.55f, 0.55f})
    for (float z : {0.35f, -0.45f}) b.tube(Vec3(x, 0.4f, z), Vec3(x, 0.0f, z), 0.03f, 6, frame);
  headstock(b, 0.6f, 0.55f, 0.4f, frame);
  Vec2 tank[8] = {{0, 0.45f},    {0.3f, 0.46f},  {0.45f, 0.55f}, {0.5f, 0.75f},
                  {0.5f, 1.25f}, {0.44f, 1.42f}, {0.28f, 1.5f},  {0, 1.51f}};
  b.lathe(tank, 12, kWhite, place(Vec3(0, 0, -0.05f)));
  b.cylinder(0.15f, 0.06f, 10, frame, place(Vec3(0, 1.53f, -0.05f)));
  for (float side : {-1.0f, 1.0f}) {
    b.beam(Vec3(side * 0.45f, 0.4f, -0.55f), Vec3(side * 0.45f, boomY + 0.4f, boomZ), Vec2(0.06f, 0.06f), frame);
    b.box(Vec3(0.08f, 0.45f, 0.06f), kAmber, place(Vec3(side * half, boomY + 0.17f, boomZ)));
  }
  b.tube(Vec3(-half, boomY + 0.35f, boomZ), Vec3(half, boomY + 0.35f, boomZ), 0.035f, 6, frame);
  b.tube(Vec3(-half, boomY, boomZ), Vec3(half, boomY, boomZ), 0.035f, 6, frame);
  b.tube(Vec3(-half, boomY + 0.05f, boomZ - 0.05f), Vec3(half, boomY + 0.05f, boomZ - 0.05f), 0.015f, 4,
         kDark);  // feed line
  for (float side : {-1.0f, 1.0f}) lamp(b, Vec3(side * 0.55f, 0.5f, -0.56f), Vec3(0.1f, 0.08f, 0.05f), -1, kTailLamp);
  for (int k = 0; k < 12; ++k) {
    float x0 = -half + 0.5f * static_cast<float>(k), x1 = x0 + 0.5f;
    bool up = k % 2 == 0;
    b.tube(Vec3(x0, up ? boomY : boomY + 0.35f, boomZ), Vec3(x1, up ? boomY + 0.35f : boomY, boomZ), 0.02f, 4, frame);
    float nx = x0 + 0.25f;
    b.tube(Vec3(nx, boomY, boomZ), Vec3(nx, boomY - 0.08f, boomZ), 0.012f, 4, kDark);       // drop pipe
    b.box(Vec3(0.05f, 0.05f, 0.05f), rgb(0x2E6CC4), place(Vec3(nx, boomY - 0.1f, boomZ)));  // nozzle body
    b.cone(0.025f, 0.05f, 6, kWhite, place(Vec3(nx, boomY - 0.145f, boomZ), Vec3(180, 0, 0)));
  }
  return b.take();
}

Mesh seedDrill() {
  MeshBuilder b;
  const Color blue = rgb(0x2A56A8), lid = rgb(0x4A7FD0);
  Vec2 hopper[4] = {{-0.22f, 0.72f}, {0.22f, 0.72f}, {0.45f, 1.3f}, {-0.45f, 1.3f}};
  b.extrude(hopper, 2.5f, blue);
  b.box(Vec3(2.56f, 0.06f, 0.96f), lid, place(Vec3(0, 1.33f, 0)));
  b.box(Vec3(2.6f, 0.1f, 0.12f), kDark, place(Vec3(0, 0.62f, 0)));
  for (float x : {-1.2f, -0.4f, 0.4f, 1.2f}) b.box(Vec3(0.06f, 0.12f, 0.3f), kDark, place(Vec3(x, 0.7f, 0)));
  for (float x : {-0.45f, 0.45f}) b.boxBetween(Vec3(x - 0.04f, 0.58f, 0.06f), Vec3(x + 0.04f, 0.66f, 0.55f), kDark);
  headstock(b, 0.65f, 0.62f, 0.45f, blue);
  b.box(Vec3(2.4f, 0.04f, 0.04f), kDark, place(Vec3(0, 0.35f, -0.5f)));
  for (int i = 0; i < 12; ++i) {
    float x = -1.1f + 0.2f * static_cast<float>(i);
    b.cylinder(0.17f, 0.02f, 10, kSteel, place(Vec3(x, 0.18f, -0.22f), Vec3(0, 0, 90)));  // coulter disc
    b.beam(Vec3(x, 0.6f, 0.05f), Vec3(x, 0.2f, -0.2f), Vec2(0.03f, 0.04f), kDark);
    b.tube(Vec3(x + 0.035f, 0.72f, -0.05f), Vec3(x + 0.035f, 0.3f, -0.18f), 0.015f, 4, kTyre);        // seed tube
    b.beam(Vec3(x + 0.1f, 0.35f, -0.5f), Vec3(x + 0.1f, 0.05f, -0.62f), Vec2(0.02f, 0.02f), kSteel);  // harrow
  }
  for (float side : {-1.0f, 1.0f}) {
    b.beam(Vec3(side * 1.0f, 0.62f, -0.05f), Vec3(side * 1.0f, 0.35f, -0.5f), Vec2(0.04f, 0.05f), kDark);
    b.beam(Vec3(side * 1.25f, 0.62f, 0), Vec3(side * 1.28f, 0.35f, -0.1f), Vec2(0.06f, 0.08f), kDark);  // wheel arm
  }
  b.box(Vec3(1.2f, 0.04f, 0.22f), kSteel, place(Vec3(0, 0.52f, -0.42f)));  // footboard
  return b.take();
}

Mesh seedDrillWheel() {
  MeshBuilder b;
  wheel(b, 0.35f, 0.14f, WheelStyle{kTyre, kYellow, kSteel, 9, 0.55f}, Mat4(1));
  return b.take();
}

Mesh trolley() {
  MeshBuilder b;
  const Color green = rgb(0x3C8D2F), stake = rgb(0x2A6320), floor = rgb(0x9C6B3A);
  b.box(Vec3(2.1f, 0.08f, 4.0f), floor, place(Vec3(0, 0.94f, 0)));
  for (int k = 1; k < 7; ++k)  // the gaps between the floor's planks
    b.box(Vec3(0.02f, 0.01f, 3.9f), shade(floor, 0.7f), place(Vec3(-1.05f + 0.3f * static_cast<float>(k), 0.982f, 0)));
  for (float side : {-1.0f, 1.0f}) {
    b.box(Vec3(0.06f, 0.45f, 4.0f), green, place(Vec3(side * 1.02f, 1.205f, 0)));
    b.box(Vec3(2.1f, 0.45f, 0.06f), green, place(Vec3(0, 1.205f, side * 1.97f)));
    // A darker rail along the top of each side and a line between its two boards.
    b.box(Vec3(0.08f, 0.05f, 4.02f), stake, place(Vec3(side * 1.02f, 1.43f, 0)));
    b.box(Vec3(2.12f, 0.05f, 0.08f), stake, place(Vec3(0, 1.43f, side * 1.97f)));
    b.box(Vec3(0.07f, 0.02f, 4.0f), stake, place(Vec3(side * 1.02f, 1.2f, 0)));
    for (float z : {-1.95f, -0.65f, 0.65f, 1.95f})
      b.box(Vec3(0.08f, 0.47f, 0.08f), stake, place(Vec3(side * 1.04f, 1.205f, z)));
    b.box(Vec3(0.12f, 0.16f, 3.9f), kDark, place(Vec3(side * 0.5f, 0.82f, 0)));      // chassis rail
    b.tube(Vec3(side * 0.5f, 0.8f, 1.95f), Vec3(0, 0.62f, 2.85f), 0.05f, 6, kDark);  // drawbar
    b.box(Vec3(0.12f, 0.08f, 0.03f), kTailLamp, place(Vec3(side * 0.85f, 1.0f, -2.0f)));
    for (float z : {-0.5f, 0.5f}) {
      b.box(Vec3(0.08f, 0.32f, 0.12f), kDark, place(Vec3(side * 0.5f, 0.58f, z)));  // spring
      wheel(b, 0.42f, 0.26f, WheelStyle{kTyre, kSteel, kDark, 0, 0.55f}, place(Vec3(side * 0.82f, 0.42f, z)));
    }
  }
  for (float z : {-0.5f, 0.5f}) b.box(Vec3(1.9f, 0.08f, 0.08f), kDark, place(Vec3(0, 0.42f, z)));  // axles
  b.ring(0.04f, 0.08f, 0.05f, 8, kChrome, place(Vec3(0, 0.62f, 2.92f)));                           // towing eye
  b.tube(Vec3(0, 0.62f, 2.55f), Vec3(0, 0.06f, 2.55f), 0.04f, 6, kDark);                           // jack stand
  b.box(Vec3(0.15f, 0.04f, 0.15f), kDark, place(Vec3(0, 0.02f, 2.55f)));
  return b.take();
}

const Color kHarvesterGreen = rgb(0x2E8B3A);

// The harvester in its paint, with a deeper shade of it on the feeder, pipe and bonnet.
Mesh harvester(Color paint) {
  MeshBuilder b;
  const Color green = paint, darkGreen = paint == kHarvesterGreen ? rgb(0x24702E) : shade(paint, 0.8f);
  Vec2 body[5] = {{-3.0f, 1.0f}, {2.1f, 0.9f}, {2.1f, 2.9f}, {-2.6f, 2.9f}, {-3.0f, 2.5f}};
  b.extrude(body, 2.2f, green);
  Vec2 tank[4] = {{-2.2f, 2.9f}, {0.8f, 2.9f}, {0.9f, 3.75f}, {-2.4f, 3.75f}};
  b.extrude(tank, 2.3f, green);
  Vec2 headerSide[3] = {{3.2f, 0.3f}, {4.5f, 0.3f}, {3.2f, 1.28f}};
  // The cab: posts, roof and a floor, its panes in the glass mesh; a seat and a wheel inside.
  const Color grey = rgb(0x3A3A3A);
  b.box(Vec3(1.7f, 0.08f, 1.4f), kDark, place(Vec3(0, 2.94f, 1.6f)));
  b.box(Vec3(1.85f, 0.12f, 1.6f), kWhite, place(Vec3(0, 4.01f, 1.6f)));
  b.box(Vec3(1.7f, 0.06f, 0.1f), kDark, place(Vec3(0, 3.93f, 2.36f)));  // sun visor
  b.box(Vec3(0.5f, 0.1f, 0.5f), grey, place(Vec3(0, 3.3f, 1.3f)));
  b.box(Vec3(0.5f, 0.55f, 0.1f), grey, place(Vec3(0, 3.6f, 1.05f)));
  b.box(Vec3(1.2f, 0.3f, 0.2f), kDark, place(Vec3(0, 3.12f, 2.15f)));  // dashboard
  b.ring(0.15f, 0.19f, 0.03f, 10, kDark, place(Vec3(0, 3.5f, 1.85f), Vec3(-35, 0, 0)));
  b.tube(Vec3(0, 3.1f, 2.0f), Vec3(0, 3.48f, 1.86f), 0.03f, 6, kDark);
  b.cylinder(0.07f, 0.12f, 8, kAmber, place(Vec3(0.6f, 4.13f, 1.2f)));  // beacon
  for (float side : {-1.0f, 1.0f}) {
    for (float z : {0.9f, 2.3f}) b.box(Vec3(0.08f, 1.05f, 0.08f), kDark, place(Vec3(side * 0.86f, 3.43f, z)));
    b.box(Vec3(0.08f, 0.06f, 1.4f), kDark, place(Vec3(side * 0.86f, 3.93f, 1.6f)));
    for (float x : {0.25f, 0.6f}) lamp(b, Vec3(side * x, 4.12f, 2.38f), Vec3(0.16f, 0.1f, 0.08f), 1, kLamp);
    lamp(b, Vec3(side * 0.7f, 4.12f, 0.82f), Vec3(0.16f, 0.1f, 0.08f), -1, kLamp);
    b.box(Vec3(0.22f, 0.03f, 0.03f), kDark, place(Vec3(side * 1.0f, 3.6f, 2.3f)));  // mirror arm
    b.box(Vec3(0.03f, 0.26f, 0.16f), kDark, place(Vec3(side * 1.12f, 3.6f, 2.3f)));
    // The back: lights at the corners and the engine's air intake high up.
    lamp(b, Vec3(side * 0.95f, 2.55f, -3.0f), Vec3(0.16f, 0.12f, 0.06f), -1, kTailLamp);
    lamp(b, Vec3(side * 0.95f, 2.35f, -3.0f), Vec3(0.16f, 0.1f, 0.06f), -1, kAmber);
    b.box(Vec3(0.02f, 0.45f, 1.2f), kDark, place(Vec3(side * 1.16f, 3.3f, -1.0f)));  // tank window
    for (float z : {-1.3f, 0.2f})                                                    // the seams of the side panels
      b.box(Vec3(0.02f, 1.5f, 0.03f), darkGreen, place(Vec3(side * 1.105f, 1.75f, z)));
    b.box(Vec3(0.02f, 0.1f, 4.6f), kYellow, place(Vec3(side * 1.105f, 2.0f, -0.4f)));    // stripe
    b.box(Vec3(0.02f, 0.4f, 1.0f), kDark, place(Vec3(side * 1.105f, 2.45f, -2.1f)));     // engine grille
    arc(b, Vec3(side * 1.45f, 0.8f, 1.1f), 0.9f, 15, 165, 7, Vec2(0.6f, 0.05f), green);  // mudguard
    b.extrude(headerSide, 0.06f, green, place(Vec3(side * 2.27f, 0, 0)));
    b.cone(0.14f, 0.5f, 4, kYellow, place(Vec3(side * 2.27f, 0.32f, 4.75f), Vec3(90, 0, 0)));  // divider
    b.beam(Vec3(side * 2.15f, 1.28f, 3.25f), Vec3(side * 2.15f, 1.55f, 3.95f), Vec2(0.08f, 0.1f), kYellow);
  }
  b.box(Vec3(2.4f, 0.2f, 0.25f), kDark, place(Vec3(0, 0.8f, 1.1f)));    // front axle
  b.box(Vec3(2.3f, 0.14f, 0.2f), kDark, place(Vec3(0, 0.55f, -2.3f)));  // rear axle
  Vec2 feeder[4] = {{2.1f, 0.9f}, {3.25f, 0.35f}, {3.25f, 1.25f}, {2.1f, 2.0f}};
  b.extrude(feeder, 1.3f, darkGreen);
  b.box(Vec3(4.6f, 0.1f, 1.3f), green, place(Vec3(0, 0.3f, 3.85f)));                 // header floor
  b.box(Vec3(4.6f, 0.95f, 0.1f), green, place(Vec3(0, 0.8f, 3.25f)));                // header back
  b.cylinder(0.2f, 4.4f, 10, kSteel, place(Vec3(0, 0.55f, 3.55f), Vec3(0, 0, 90)));  // header auger
  b.box(Vec3(4.6f, 0.04f, 0.08f), kDark, place(Vec3(0, 0.3f, 4.52f)));               // cutter bar
  for (int k = 0; k < 20; ++k)
    b.wedge(Vec3(0.04f, 0.03f, 0.1f), kChrome, place(Vec3(-2.25f + 0.237f * static_cast<float>(k), 0.3f, 4.6f)));
  // Unloading auger, folded along the left side.
  b.tube(Vec3(-1.28f, 2.4f, -2.35f), Vec3(-1.28f, 3.6f, -2.35f), 0.11f, 8, darkGreen);
  b.tube(Vec3(-1.28f, 3.6f, -2.35f), Vec3(-1.28f, 3.6f, 0.7f), 0.11f, 8, darkGreen);
  b.tube(Vec3(-1.28f, 3.6f, 0.7f), Vec3(-1.28f, 3.35f, 0.85f), 0.11f, 8, darkGreen);
  b.tube(Vec3(0.7f, 2.9f, -2.3f), Vec3(0.7f, 3.5f, -2.3f), 0.06f, 8, kDark);                            // exhaust
  for (float z : {2.05f, 2.35f}) b.box(Vec3(0.04f, 2.4f, 0.04f), kDark, place(Vec3(-1.14f, 1.7f, z)));  // ladder
  for (int k = 0; k < 7; ++k)
    b.box(Vec3(0.04f, 0.03f, 0.3f), kDark, place(Vec3(-1.14f, 0.65f + 0.33f * static_cast<float>(k), 2.2f)));
  // The back: a grille over the radiator, the straw hood and the chaff spreader under it.
  b.box(Vec3(1.7f, 0.75f, 0.04f), kDark, place(Vec3(0, 2.07f, -3.02f)));
  for (int k = 0; k < 6; ++k)
    b.box(Vec3(1.66f, 0.035f, 0.03f), grey, place(Vec3(0, 1.77f + 0.12f * static_cast<float>(k), -3.05f)));
  for (float x : {-0.86f, 0.86f}) b.box(Vec3(0.06f, 0.8f, 0.06f), kSteel, place(Vec3(x, 2.07f, -3.04f)));
  Vec2 hood[4] = {{-3.0f, 1.0f}, {-2.95f, 1.6f}, {-3.45f, 1.45f}, {-3.5f, 1.05f}};
  b.extrude(hood, 1.6f, darkGreen);
  for (float x : {-0.4f, 0.4f}) {
    b.cylinder(0.32f, 0.05f, 10, kSteel, place(Vec3(x, 0.98f, -3.2f)));  // spreader discs
    b.cylinder(0.08f, 0.12f, 8, kDark, place(Vec3(x, 1.02f, -3.2f)));
  }
  b.box(Vec3(0.4f, 0.16f, 0.03f), rgb(0xF4F0D8), place(Vec3(0, 1.25f, -3.51f)));  // number plate
  // The grain tank's rim and the flights of the header auger.
  b.box(Vec3(2.36f, 0.08f, 3.4f), darkGreen, place(Vec3(0, 3.79f, -0.75f)));
  b.box(Vec3(1.9f, 0.02f, 2.8f), rgb(0xC9A23A), place(Vec3(0, 3.835f, -0.75f)));  // grain in the tank
  for (int k = 0; k < 14; ++k)
    b.cylinder(
        0.27f, 0.03f, 10, kChrome,
        place(Vec3(-2.05f + 0.315f * static_cast<float>(k), 0.55f, 3.55f), Vec3(0, 0, 90 + (k < 7 ? 18.0f : -18.0f))));
  return b.take();
}

// The harvester cab's panes, drawn see-through with the `glass` material.
Mesh harvesterGlass() {
  MeshBuilder b;
  const Color pane = kWhite;
  b.box(Vec3(1.64f, 0.95f, 0.02f), pane, place(Vec3(0, 3.43f, 2.3f)));
  b.box(Vec3(1.64f, 0.95f, 0.02f), pane, place(Vec3(0, 3.43f, 0.9f)));
  for (float side : {-1.0f, 1.0f}) b.box(Vec3(0.02f, 0.95f, 1.34f), pane, place(Vec3(side * 0.86f, 3.43f, 1.6f)));
  return b.take();
}

Mesh harvesterReel() {
  MeshBuilder b;
  const float half = 2.2f, r = 0.52f;
  b.tube(Vec3(-half, 0, 0), Vec3(half, 0, 0), 0.05f, 8, kSteel);
  for (int k = 0; k < 6; ++k) {
    float a = 2 * kPi * static_cast<float>(k) / 6;
    Vec3 dir(0, std::sin(a), std::cos(a));
    for (float x : {-2.0f, 0.0f, 2.0f}) b.tube(Vec3(x, 0, 0), Vec3(x, 0, 0) + dir * r, 0.025f, 4, kSteel);
    b.beam(Vec3(-half, 0, 0) + dir * r, Vec3(half, 0, 0) + dir * r, Vec2(0.06f, 0.06f), kYellow);  // bat
    for (int t = 0; t < 11; ++t) {
      Vec3 base = Vec3(-2.0f + 0.4f * static_cast<float>(t), 0, 0) + dir * r;
      b.tube(base, base + dir * 0.12f, 0.01f, 3, kDark);
    }
  }
  return b.take();
}

Mesh harvesterWheel() {
  MeshBuilder b;
  wheel(b, 0.8f, 0.55f, WheelStyle{kTyre, kYellow, kSteel, 20, 0.6f, 24}, Mat4(1));
  return b.take();
}

const Color kExcavatorYellow = rgb(0xF2B705);
const Color kExcavatorDeep = rgb(0xD99A00);

Mesh excavator() {
  MeshBuilder b;
  b.box(Vec3(1.4f, 0.35f, 2.0f), kDark, place(Vec3(0, 0.55f, 0)));  // undercarriage
  b.box(Vec3(2.0f, 0.2f, 0.6f), kDark, place(Vec3(0, 0.5f, 0)));
  b.cylinder(0.75f, 0.15f, 12, kSteel, place(Vec3(0, 0.8f, 0)));                  // slewing ring
  b.box(Vec3(2.3f, 0.25f, 2.6f), kExcavatorYellow, place(Vec3(0, 1.0f, -0.2f)));  // deck
  b.box(Vec3(2.3f, 0.6f, 1.2f), kExcavatorYellow, place(Vec3(0, 1.43f, -0.7f)));  // engine hood
  Vec2 weight[5] = {{-1.25f, 0.9f}, {-1.25f, 1.8f}, {-1.5f, 1.75f}, {-1.62f, 1.45f}, {-1.55f, 1.05f}};
  b.extrude(weight, 2.3f, kExcavatorDeep);
  // The cab: a yellow lower part and back, dark posts round the panes (the glass mesh), a seat.
  const float cx = -0.675f;
  b.box(Vec3(0.85f, 0.6f, 1.0f), kExcavatorYellow, place(Vec3(cx, 1.43f, 0.6f)));
  b.box(Vec3(0.85f, 1.0f, 0.12f), kExcavatorYellow, place(Vec3(cx, 2.23f, 0.16f)));
  for (float x : {cx - 0.39f, cx + 0.39f})
    for (float z : {0.2f, 1.06f}) b.box(Vec3(0.07f, 1.0f, 0.07f), kDark, place(Vec3(x, 2.23f, z)));
  b.box(Vec3(0.85f, 0.08f, 0.07f), kDark, place(Vec3(cx, 2.2f, 1.06f)));
  b.box(Vec3(0.9f, 0.08f, 1.05f), kDark, place(Vec3(cx, 2.77f, 0.6f)));
  b.box(Vec3(0.36f, 0.1f, 0.36f), rgb(0x3A3A3A), place(Vec3(cx, 1.85f, 0.5f)));
  b.box(Vec3(0.36f, 0.5f, 0.08f), rgb(0x3A3A3A), place(Vec3(cx, 2.1f, 0.3f)));
  for (float x : {cx - 0.25f, cx + 0.25f})
    b.tube(Vec3(x, 1.8f, 0.85f), Vec3(x, 2.05f, 0.8f), 0.02f, 5, kDark);      // levers
  lamp(b, Vec3(cx + 0.2f, 2.86f, 1.0f), Vec3(0.14f, 0.1f, 0.08f), 1, kLamp);  // work light
  b.cylinder(0.06f, 0.1f, 8, kAmber, place(Vec3(cx - 0.2f, 2.86f, 0.4f)));    // beacon
  lamp(b, Vec3(0.7f, 1.95f, 0.4f), Vec3(0.14f, 0.1f, 0.08f), 1, kLamp);       // boom light
  for (float x : {-0.7f, 0.7f}) lamp(b, Vec3(x, 1.55f, -1.36f), Vec3(0.12f, 0.08f, 0.05f), -1, kTailLamp);
  for (int k = 0; k < 4; ++k)  // the engine hood's louvres
    b.box(Vec3(0.5f, 0.02f, 0.05f), kDark, place(Vec3(0.6f, 1.74f, -0.45f - 0.15f * static_cast<float>(k))));
  b.tube(Vec3(0.7f, 1.73f, -0.9f), Vec3(0.7f, 2.2f, -0.9f), 0.05f, 8, kDark);  // exhaust
  for (float x : {-0.02f, 0.42f}) b.box(Vec3(0.08f, 0.6f, 0.5f), kExcavatorYellow, place(Vec3(x, 1.3f, 0.95f)));
  b.tube(Vec3(1.1f, 1.73f, -1.2f), Vec3(1.1f, 1.73f, 0.2f), 0.025f, 6, kDark);  // handrail
  return b.take();
}

// The excavator cab's panes, drawn see-through with the `glass` material.
Mesh excavatorGlass() {
  MeshBuilder b;
  const Color pane = kWhite;
  const float cx = -0.675f;
  b.box(Vec3(0.76f, 0.95f, 0.02f), pane, place(Vec3(cx, 2.2f, 1.08f)));
  for (float x : {cx - 0.405f, cx + 0.405f}) b.box(Vec3(0.02f, 1.0f, 0.84f), pane, place(Vec3(x, 2.23f, 0.63f)));
  return b.take();
}

// The outline of a track in its side view, (z, y): round the front end from the bottom up, then
// round the back end from the top down (counter-clockwise, so out is to the right of the way on).
constexpr float kTrackEnd = 0.37f, kTrackAxle = 0.4f, kTrackHalfLength = 1.4f;

std::vector<Vec2> trackOutline() {
  std::vector<Vec2> loop;
  for (int k = 0; k <= 8; ++k) {
    float a = kPi * (static_cast<float>(k) / 8 - 0.5f);
    loop.emplace_back(kTrackHalfLength + kTrackEnd * std::cos(a), kTrackAxle + kTrackEnd * std::sin(a));
  }
  for (int k = 0; k <= 8; ++k) {
    float a = kPi * (static_cast<float>(k) / 8 + 0.5f);
    loop.emplace_back(-kTrackHalfLength + kTrackEnd * std::cos(a), kTrackAxle + kTrackEnd * std::sin(a));
  }
  return loop;
}

// The band of links round the track, textured with the link pattern along its own coordinates: u
// runs round the loop (a whole number of tiles, so it meets itself without a seam) the way the top
// run moves when the excavator drives forward, v across the band. White, so the texture's own
// colours show.
Mesh excavatorTrack() {
  const std::vector<Vec2> loop = trackOutline();
  const size_t n = loop.size();
  const float half = 0.29f, thickness = 0.035f, linkLength = 0.19f;
  std::vector<Vec2> out(n);  // outwards at each corner, between its two sides
  float perimeter = 0;
  for (size_t k = 0; k < n; ++k) {
    Vec2 before = glm::normalize(loop[k] - loop[(k + n - 1) % n]), after = glm::normalize(loop[(k + 1) % n] - loop[k]);
    Vec2 d = glm::normalize(before + after);
    out[k] = Vec2(d.y, -d.x);
    perimeter += glm::length(loop[(k + 1) % n] - loop[k]);
  }
  const float tiles = std::max(1.0f, std::round(perimeter / linkLength / 2));  // two links a tile
  Mesh m;
  // A flat quad wound so that it faces `outward` (the band is a closed ring of links).
  auto quad = [&](std::array<Vec3, 4> p, std::array<Vec2, 4> uv, Vec3 outward) {
    Vec3 normal = glm::normalize(glm::cross(p[1] - p[0], p[2] - p[0]));
    if (glm::dot(normal, outward) < 0) {
      std::swap(p[1], p[3]);
      std::swap(uv[1], uv[3]);
      normal = -normal;
    }
    auto base = static_cast<uint32_t>(m.vertices.size());
    for (size_t i = 0; i < 4; ++i) {
      m.vertices.push_back({p[i], normal, Color{1, 1, 1, 1}});
      m.uvs.push_back(uv[i]);
    }
    for (uint32_t i : {0u, 1u, 2u, 0u, 2u, 3u}) m.indices.push_back(base + i);
  };
  auto at = [](float x, Vec2 zy) { return Vec3(x, zy.y, zy.x); };
  float along = 0;
  for (size_t k = 0; k < n; ++k) {
    size_t j = (k + 1) % n;
    Vec2 d = glm::normalize(loop[j] - loop[k]);
    Vec3 away(0, -d.x, d.y);  // out of the loop, square to this side
    float length = glm::length(loop[j] - loop[k]);
    // Against the outline's way round, so the texture's offset moves the top run forwards.
    float ua = (perimeter - along) / perimeter * tiles, ub = (perimeter - along - length) / perimeter * tiles;
    along += length;
    Vec2 a = loop[k] + out[k] * thickness, b = loop[j] + out[j] * thickness;
    std::array<Vec2, 4> across{Vec2(ua, 0), Vec2(ua, 1), Vec2(ub, 1), Vec2(ub, 0)};
    quad({at(-half, a), at(half, a), at(half, b), at(-half, b)}, across, away);
    quad({at(-half, loop[k]), at(half, loop[k]), at(half, loop[j]), at(-half, loop[j])}, across, -away);
    for (float side : {-half, half}) {  // the band's edges, in the rails' colour
      float v = side < 0 ? 0.02f : 0.98f;
      quad({at(side, loop[k]), at(side, a), at(side, b), at(side, loop[j])},
           {Vec2(ua, v), Vec2(ua, v), Vec2(ub, v), Vec2(ub, v)}, Vec3(side, 0, 0));
    }
  }
  m.computeBounds();
  return m;
}

// What the band runs round: the track frame, its idlers and rollers, and the dark inside of the band.
Mesh excavatorTrackFrame() {
  MeshBuilder b;
  const float cy = kTrackAxle, cz = kTrackHalfLength;
  b.extrude(trackOutline(), 0.55f, rgb(0x222222));
  for (float z : {-cz, cz}) b.cylinder(0.3f, 0.6f, 12, kSteel, place(Vec3(0, cy, z), Vec3(0, 0, 90)));
  for (float z : {-0.8f, -0.25f, 0.3f, 0.85f})
    b.cylinder(0.12f, 0.57f, 8, kSteel, place(Vec3(0, 0.16f, z), Vec3(0, 0, 90)));
  b.box(Vec3(0.58f, 0.25f, 2.4f), kExcavatorYellow, place(Vec3(0, 0.42f, 0)));
  return b.take();
}

Mesh excavatorArm() {
  MeshBuilder b;
  const Color bucket = rgb(0x555555);
  b.cylinder(0.2f, 0.44f, 10, kSteel, place(Vec3(0), Vec3(0, 0, 90)));              // pivot boss
  b.beam(Vec3(0, 0, 0), Vec3(0, 1.5f, 1.8f), Vec2(0.36f, 0.4f), kExcavatorYellow);  // boom
  b.beam(Vec3(0, 1.5f, 1.8f), Vec3(0, 1.0f, 3.0f), Vec2(0.34f, 0.36f), kExcavatorYellow);
  b.box(Vec3(0.38f, 0.45f, 0.45f), kExcavatorYellow, place(Vec3(0, 1.5f, 1.8f), Vec3(-20, 0, 0)));
  b.beam(Vec3(0, 1.35f, 2.85f), Vec3(0, -0.85f, 3.55f), Vec2(0.3f, 0.3f), kExcavatorDeep);  // stick
  Vec2 scoop[5] = {{3.4f, -0.75f}, {3.95f, -0.7f}, {4.05f, -1.25f}, {3.75f, -1.5f}, {3.45f, -1.25f}};
  b.extrude(scoop, 0.75f, bucket);
  for (float x : {-0.27f, -0.09f, 0.09f, 0.27f})
    b.wedge(Vec3(0.08f, 0.06f, 0.14f), kDark, place(Vec3(x, -1.3f, 4.08f), Vec3(40, 0, 0)));
  for (float side : {-1.0f, 1.0f}) {  // boom cylinders, one each side
    b.tube(Vec3(side * 0.22f, -0.35f, 0.35f), Vec3(side * 0.22f, 0.85f, 1.35f), 0.08f, 8, kSteel);
    b.tube(Vec3(side * 0.22f, 0.85f, 1.35f), Vec3(side * 0.22f, 1.2f, 1.62f), 0.04f, 6, kChrome);
  }
  b.tube(Vec3(0, 1.85f, 1.5f), Vec3(0, 1.7f, 2.5f), 0.08f, 8, kSteel);  // stick cylinder
  b.tube(Vec3(0, 1.7f, 2.5f), Vec3(0, 1.6f, 2.9f), 0.04f, 6, kChrome);
  b.tube(Vec3(0, 0.9f, 3.2f), Vec3(0, -0.2f, 3.55f), 0.07f, 8, kSteel);  // bucket cylinder
  b.tube(Vec3(0, -0.2f, 3.55f), Vec3(0, -0.6f, 3.7f), 0.035f, 6, kChrome);
  return b.take();
}

void carWheel(MeshBuilder& b, const Mat4& xf) {
  wheel(b, 0.33f, 0.22f, WheelStyle{kTyre, kChrome, kSteel, 0, 0.6f}, xf);
}

// The saloon car; `withWheels` false leaves the wheels off, for a car whose wheels turn (`car_wheel`
// at (±0.78, 0.33, ±1.3)).
Mesh trafficCar(bool withWheels) {
  MeshBuilder b;
  const Color paint = rgb(0x2B6CC4);
  Vec2 body[8] = {{-2.1f, 0.3f}, {2.05f, 0.3f},  {2.15f, 0.5f},   {2.1f, 0.78f},
                  {1.2f, 0.9f},  {-1.9f, 0.92f}, {-2.12f, 0.82f}, {-2.15f, 0.45f}};
  b.extrude(body, 1.75f, paint);
  Vec2 cabin[4] = {{-1.6f, 0.9f}, {1.15f, 0.9f}, {0.35f, 1.42f}, {-1.3f, 1.42f}};
  b.extrude(cabin, 1.5f, rgb(0x6F9FB8));
  b.box(Vec3(1.55f, 0.06f, 1.7f), paint, place(Vec3(0, 1.45f, -0.47f)));
  for (float side : {-1.0f, 1.0f}) {
    b.beam(Vec3(side * 0.74f, 0.9f, 1.13f), Vec3(side * 0.74f, 1.42f, 0.36f), Vec2(0.06f, 0.06f), paint);
    b.beam(Vec3(side * 0.74f, 0.9f, -1.58f), Vec3(side * 0.74f, 1.42f, -1.29f), Vec2(0.06f, 0.06f), paint);
    b.box(Vec3(0.06f, 0.52f, 0.08f), paint, place(Vec3(side * 0.75f, 1.16f, -0.45f)));
    b.box(Vec3(0.3f, 0.1f, 0.04f), kLamp, place(Vec3(side * 0.6f, 0.68f, 2.12f)));
    b.box(Vec3(0.25f, 0.1f, 0.04f), kTailLamp, place(Vec3(side * 0.65f, 0.72f, -2.14f)));
    for (float z : {-1.3f, 1.3f}) {
      arc(b, Vec3(side * 0.8f, 0.33f, z), 0.4f, 0, 180, 6, Vec2(0.2f, 0.03f), kDark);  // wheel arch
      if (withWheels) carWheel(b, place(Vec3(side * 0.78f, 0.33f, z)));
    }
  }
  for (float z : {-2.16f, 2.14f}) b.box(Vec3(1.8f, 0.14f, 0.12f), kSteel, place(Vec3(0, 0.42f, z)));
  return b.take();
}

}  // namespace

void makeVehicleMeshes(Assets& out) {
  // Every paint scheme's body, the vehicle's own among them.
  for (const auto& scheme : game::paint::schemesOf("tractor")) out.addMesh(scheme.mesh, tractor(rgb(scheme.colour)));
  out.addMesh("tractor_glass", tractorGlass());
  addWheel(out, "tractor_wheel_front", tractorWheel(0.5f, 0.3f, 13, 18), 0.5f, 0.3f);
  addWheel(out, "tractor_wheel_rear", tractorWheel(0.8f, 0.45f, 19, 24), 0.8f, 0.45f);
  out.addMesh("cultivator_simple", [] {
    MeshBuilder b;
    cultivator(b, CultivatorPlan{2.4f, 2, 9, rgb(0x2F6DB5), false});
    return b.take();
  }());
  out.addMesh("cultivator_red", [] {
    MeshBuilder b;
    cultivator(b, CultivatorPlan{3.0f, 3, 13, rgb(0xE4572E), true});
    return b.take();
  }());
  out.addMesh("sprayer", sprayer(false));
  out.addMesh("spray", sprayer(true));
  out.addMesh("seed_drill", seedDrill());
  out.addMesh("seed_drill_wheel", seedDrillWheel());
  out.addMesh("trolley", trolley());
  for (const auto& scheme : game::paint::schemesOf("harvester"))
    out.addMesh(scheme.mesh, harvester(rgb(scheme.colour)));
  out.addMesh("harvester_glass", harvesterGlass());
  out.addMesh("harvester_reel", harvesterReel());
  addWheel(out, "harvester_wheel", harvesterWheel(), 0.8f, 0.55f);
  out.addMesh("excavator", excavator());
  out.addMesh("excavator_glass", excavatorGlass());
  out.addMesh("excavator_arm", excavatorArm());
  out.addMesh("excavator_track", excavatorTrack());
  out.addMesh("excavator_track_frame", excavatorTrackFrame());
  out.addMesh("traffic_car", trafficCar(true));
  out.addMesh("traffic_car_body", trafficCar(false));
  out.addMesh("car_wheel", [] {
    MeshBuilder b;
    carWheel(b, Mat4(1));
    return b.take();
  }());
}

}  // namespace furrow::content::assets
