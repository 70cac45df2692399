// Scenery, ground, goods and markers. Things that stand have their origin on the ground at their
// centre; unit pieces (field, grass, road, fence) are 1 m and the scene scales or repeats them.
#include <cmath>
#include <span>

#include "content/assets/Assets.h"
#include "content/assets/MeshBuilder.h"
#include "engine/assets.h"

namespace furrow::content::assets {

namespace {

// Builds the world's static models from simple solids in code and registers them under string
// names. makeWorldMeshes calls one function per model; each fills its own local MeshBuilder with
// coloured parts in metres and returns what take() gives. The functions share only the colour
// constants and kLieFlat, so their order does not matter. The tree and crop also come in coarser
// versions, linked by name: the finer mesh stores the coarser one's name and the distance beyond
// which it applies, so those strings must match the names registered at the end.
const Color kBark = rgb(0x6B4423);
const Color kCutWood = rgb(0xD9B77E);
const Color kWood = rgb(0x8B5A2B);
const Color kLightWood = rgb(0xA87040);
const Color kDarkMetal = rgb(0x3A3A3A);
const Color kSteel = rgb(0xB8BCC2);

// Lays a (z, x) outline flat: the extrusion then runs along y. The swap of axes mirrors, which the
// builder undoes for the winding.
const Mat4 kLieFlat(Vec4(0, 1, 0, 0), Vec4(1, 0, 0, 0), Vec4(0, 0, 1, 0), Vec4(0, 0, 0, 1));

// A broadleaf tree. `far`: the same outline in a third of the triangles (no branches, rounder
// facets), for where a tree is a few dozen pixels tall and for its shadow.
Mesh tree(bool far = false) {
  MeshBuilder b;
  // Outline points are (radius, height). The trunk closes to radius 0 at 2.7 m, hidden inside the
  // main crown ball, whose underside is at 3.3 - 1.35 = 1.95 m. The two branches likewise end
  // inside side balls, so no open end shows.
  Vec2 trunk[4] = {{0.24f, 0}, {0.2f, 1.2f}, {0.14f, 2.6f}, {0, 2.7f}};
  b.lathe(trunk, far ? 4 : 7, kBark);
  if (!far) {
    b.tube(Vec3(0, 1.8f, 0), Vec3(0.6f, 2.6f, 0.2f), 0.07f, 5, kBark);
    b.tube(Vec3(0, 2.0f, 0), Vec3(-0.5f, 2.7f, -0.3f), 0.07f, 5, kBark);
  }
  struct Blob {
    Vec3 at;
    float r;
    unsigned colour;
  };
  const Blob blobs[] = {{{0, 3.3f, 0}, 1.35f, 0x3E8E2E},
                        {{0.75f, 2.8f, 0.25f}, 0.9f, 0x4FA33A},
                        {{-0.65f, 3.0f, -0.35f}, 0.95f, 0x357A27},
                        {{0.1f, 4.1f, -0.1f}, 0.85f, 0x4FA33A}};
  // The yaw, 40 degrees per metre of x offset, keeps the facets of the balls from lining up: x =
  // 0.75 gives 30 degrees and x = -0.65 gives -26.
  for (const Blob& blob : blobs)
    b.sphere(blob.r, far ? 3 : 4, far ? 5 : 7, rgb(blob.colour), place(blob.at, Vec3(0, blob.at.x * 40, 0)));
  Mesh m = b.take();
  // Only the detailed tree names a successor. The far one leaves these fields alone, which ends
  // the chain.
  if (!far) {
    m.coarse = "tree_far";
    m.coarseBeyond = 35;
  }
  return m;
}

Mesh treeStump() {
  MeshBuilder b;
  Vec2 stump[3] = {{0.32f, 0}, {0.27f, 0.12f}, {0.25f, 0.32f}};
  b.lathe(stump, 8, kBark);
  // The cut face is a disc from 0.32 to 0.34 m, so it starts exactly where the bark outline ends.
  b.cylinder(0.23f, 0.02f, 8, kCutWood, place(Vec3(0, 0.33f, 0)));
  for (int k = 0; k < 3; ++k) {
    // Three roots at 20, 140 and 260 degrees. The same angle places the wedge on a 0.3 m circle
    // and yaws it, so its long z side points away from the stump. The centre height 0.06 is half
    // the wedge's 0.12, which puts its foot on the ground.
    float a = 120.0f * static_cast<float>(k) + 20.0f;
    Vec3 at(std::sin(a * kDegToRad) * 0.3f, 0.06f, std::cos(a * kDegToRad) * 0.3f);
    b.wedge(Vec3(0.1f, 0.12f, 0.25f), kBark, place(at, Vec3(0, a, 0)));
  }
  return b.take();
}

// A wheat plant: five stalks with their ears, and coarser versions for where it is small on the
// screen: `Far` (three-sided ears on a plainer outline: a few dozen pixels tall) and `Distant` (three
// of the stalks, their ears a little fuller so that the field looks as dense).
enum class CropDetail { Full, Far, Distant };

Mesh crop(CropDetail detail = CropDetail::Full) {
  MeshBuilder b;
  struct Stalk {
    float dx, dz, h;
  };
  const Stalk stalks[] = {
      {0, 0, 0.95f}, {0.06f, 0.03f, 0.85f}, {-0.05f, 0.04f, 0.9f}, {0.03f, -0.06f, 0.8f}, {-0.04f, -0.04f, 0.88f}};
  Vec2 ear[5] = {{0, 0}, {0.028f, 0.03f}, {0.032f, 0.1f}, {0.02f, 0.16f}, {0, 0.19f}};
  Vec2 farEar[3] = {{0, 0}, {0.032f, 0.08f}, {0, 0.19f}};
  Vec2 distantEar[3] = {{0, 0}, {0.042f, 0.08f}, {0, 0.19f}};
  const bool full = detail == CropDetail::Full, distant = detail == CropDetail::Distant;
  for (size_t i = 0; i < std::size(stalks); ++i) {
    // Dropping the odd indices keeps stalks 0, 2 and 4, so reordering the table changes which
    // stalks survive at a distance.
    if (distant && i % 2 == 1) continue;
    const Stalk& s = stalks[i];
    // Doubling the offset at the top makes the stalks fan outwards: the second runs from (0.06, 0,
    // 0.03) to (0.12, 0.85, 0.06).
    Vec3 base(s.dx, 0, s.dz), top(s.dx * 2, s.h, s.dz * 2);
    b.tube(base, top, 0.012f, 3, rgb(0xC9A646));
    // A span carries its own length, so the five-point ear and the three-point coarse ones go
    // through the same call.
    std::span<const Vec2> outline = ear;
    if (!full) outline = distant ? std::span<const Vec2>(distantEar) : std::span<const Vec2>(farEar);
    // The ear starts 1 cm below the stalk's top, so the two overlap and no gap opens at the joint.
    b.lathe(outline, full ? 5 : 3, rgb(0xE3B94E), place(top - Vec3(0, 0.01f, 0)));
  }
  Mesh m = b.take();
  // Past these distances from the camera the plant is a few dozen pixels tall, then a dozen or so.
  if (full) m.coarse = "crop_far", m.coarseBeyond = 12;
  // Second link of the chain: crop, then crop_far beyond 12, then crop_distant beyond 28. The
  // distances must keep rising along it for the middle version to have a range of its own.
  if (detail == CropDetail::Far) m.coarse = "crop_distant", m.coarseBeyond = 28;
  return m;
}

// Eight stripes of 0.125 m fill the metre exactly, with centres from -0.4375 to 0.4375. The even
// count keeps the two tones alternating across the seam when pieces are repeated along x.
Mesh field() {
  MeshBuilder b;
  // Furrows run along z: stripes of two soil tones across x.
  for (int i = 0; i < 8; ++i)
    b.box(Vec3(0.125f, 0.02f, 1), rgb(i % 2 ? 0x6A4526 : 0x7A5230),
          place(Vec3(-0.5f + 0.125f * (static_cast<float>(i) + 0.5f), 0.01f, 0)));
  return b.take();
}

Mesh grass() {
  MeshBuilder b;
  // The index formula scatters the tones without a random source, so the pattern is the same on
  // each run. For i = 2, j = 3 it gives (14 + 39 + 6) % 4 = 3. The modulus must stay equal to the
  // number of tones.
  const unsigned tones[] = {0x5DA03A, 0x62A83E, 0x58993A, 0x67AD42};
  for (int i = 0; i < 10; ++i)
    for (int j = 0; j < 10; ++j)
      b.quad(Vec2(0.1f, 0.1f), rgb(tones[(i * 7 + j * 13 + i * j) % 4]),
             place(Vec3(-0.45f + 0.1f * static_cast<float>(i), 0, -0.45f + 0.1f * static_cast<float>(j))));
  return b.take();
}

Mesh road() {
  MeshBuilder b;
  b.box(Vec3(1, 0.02f, 1), rgb(0x4A4A4E), place(Vec3(0, 0.01f, 0)));
  // The markings span 0.020 to 0.024 m, just above the slab's top at 0.02. Level with it, the two
  // surfaces would flicker against each other.
  for (float x : {-0.44f, 0.44f}) b.box(Vec3(0.03f, 0.004f, 1), rgb(0xF2F2F2), place(Vec3(x, 0.022f, 0)));
  // The dash is half the piece's length, so road pieces repeated along z show half a metre of line
  // and half a metre of gap.
  b.box(Vec3(0.025f, 0.004f, 0.5f), rgb(0xF2F2E0), place(Vec3(0, 0.022f, 0)));
  return b.take();
}

Mesh fence() {
  MeshBuilder b;
  b.box(Vec3(0.1f, 1.1f, 0.1f), kWood, place(Vec3(0, 0.55f, 0)));
  // A four-sided cone turned 45 degrees to match the square post. Its radius 0.07 is about half
  // the post's diagonal (0.0707), and its base sits at 1.10 m, the post's top.
  b.cone(0.07f, 0.08f, 4, kWood, place(Vec3(0, 1.14f, 0), Vec3(0, 45, 0)));
  // The rails touch the post's front face at z = 0.05 and run the full metre, so neighbouring
  // pieces join without a gap.
  for (float y : {0.45f, 0.85f}) b.box(Vec3(1.0f, 0.1f, 0.04f), kLightWood, place(Vec3(0, y, 0.07f)));
  return b.take();
}

Mesh well() {
  MeshBuilder b;
  const Color stone = rgb(0x9A9A94);
  b.ring(0.6f, 0.8f, 0.8f, 10, stone, place(Vec3(0, 0.4f, 0)));
  b.ring(0.58f, 0.85f, 0.08f, 10, shade(stone, 0.8f), place(Vec3(0, 0.84f, 0)));
  b.cylinder(0.6f, 0.04f, 10, rgb(0x2F6FA8), place(Vec3(0, 0.55f, 0)));
  // The posts stand on the wall, not the ground: 1.6 m tall and centred at 1.6, they run from 0.8
  // to 2.4 m.
  for (float x : {-0.75f, 0.75f}) b.box(Vec3(0.1f, 1.6f, 0.1f), kWood, place(Vec3(x, 1.6f, 0)));
  for (float z : {-0.6f, 0.6f}) b.beam(Vec3(0, 2.35f, z), Vec3(0, 2.75f, 0), Vec2(2.0f, 0.05f), rgb(0xA83A2A));
  b.box(Vec3(2.0f, 0.06f, 0.06f), kWood, place(Vec3(0, 2.77f, 0)));
  b.tube(Vec3(-0.85f, 1.7f, 0), Vec3(0.85f, 1.7f, 0), 0.05f, 8, kWood);  // winding drum
  // The rope ends at 1.11 m, the height of the bucket's rim. The bucket's bottom at 0.89 just
  // clears the coping, whose top is at 0.88, so these heights have to move together.
  b.tube(Vec3(0, 1.7f, 0), Vec3(0, 1.11f, 0), 0.015f, 4, rgb(0xC8A46A));
  Vec2 bucket[2] = {{0.13f, 0.89f}, {0.16f, 1.11f}};
  b.lathe(bucket, 8, kDarkMetal, Mat4(1));
  return b.take();
}

// The origin is the hub's centre, not the ground, and the axle lies along x, so a rotation about x
// spins the wheel in place.
Mesh wellWheel() {
  MeshBuilder b;
  const Mat4 axle = place(Vec3(0), Vec3(0, 0, 90));
  b.ring(0.26f, 0.3f, 0.05f, 12, kWood, axle);
  b.cylinder(0.06f, 0.1f, 8, kDarkMetal, axle);
  for (int k = 0; k < 6; ++k) {
    float a = kPi * static_cast<float>(k) / 3;
    // Spokes reach 0.27, slightly past the rim's inner radius of 0.26, so they end inside the
    // wood.
    b.beam(Vec3(0), Vec3(0, std::sin(a), std::cos(a)) * 0.27f, Vec2(0.03f, 0.03f), kWood);
  }
  b.tube(Vec3(0.02f, 0.28f, 0), Vec3(0.16f, 0.28f, 0), 0.02f, 6, kDarkMetal);  // handle
  return b.take();
}

Mesh waterTank() {
  MeshBuilder b;
  const Color blue = rgb(0x2F7FD0);
  // The outline starts and ends at radius 0, which closes the bottom and the top. The steps from
  // 0.5 to 0.52 and back form the two ribs.
  Vec2 tank[15] = {{0, 0},         {0.48f, 0},   {0.5f, 0.05f},  {0.5f, 0.3f},   {0.52f, 0.32f},
                   {0.52f, 0.38f}, {0.5f, 0.4f}, {0.5f, 0.7f},   {0.52f, 0.72f}, {0.52f, 0.78f},
                   {0.5f, 0.8f},   {0.5f, 1.0f}, {0.42f, 1.12f}, {0.2f, 1.18f},  {0, 1.19f}};
  b.lathe(tank, 14, blue);
  b.cylinder(0.16f, 0.06f, 10, shade(blue, 0.7f), place(Vec3(0, 1.21f, 0)));
  // The tap begins at z = 0.45, inside the 0.5 m body, so its inner end is hidden.
  b.tube(Vec3(0, 0.12f, 0.45f), Vec3(0, 0.12f, 0.6f), 0.03f, 6, kDarkMetal);  // tap
  b.box(Vec3(0.03f, 0.08f, 0.03f), rgb(0xD41C1C), place(Vec3(0, 0.18f, 0.56f)));
  return b.take();
}

Mesh oilTank() {
  MeshBuilder b;
  Vec2 drum[14] = {{0, 0},          {0.29f, 0},    {0.3f, 0.02f}, {0.3f, 0.28f},  {0.315f, 0.3f},
                   {0.315f, 0.32f}, {0.3f, 0.34f}, {0.3f, 0.58f}, {0.315f, 0.6f}, {0.315f, 0.62f},
                   {0.3f, 0.64f},   {0.3f, 0.88f}, {0.29f, 0.9f}, {0, 0.9f}};
  b.lathe(drum, 14, rgb(0xB22222));
  // Both caps are centred at 0.915 with height 0.03, so they rest on the drum's lid at 0.9.
  b.cylinder(0.04f, 0.03f, 8, kDarkMetal, place(Vec3(0.15f, 0.915f, 0.1f)));
  b.cylinder(0.03f, 0.03f, 8, kDarkMetal, place(Vec3(-0.16f, 0.915f, -0.08f)));
  return b.take();
}

Mesh grassBed() {
  MeshBuilder b;
  b.box(Vec3(0.9f, 0.5f, 0.6f), rgb(0x9BBF45), place(Vec3(0, 0.25f, 0)));
  // The bands are 1 cm higher than the bale and stand 1 cm out at front and back, which keeps them
  // from sharing a surface with it.
  for (float x : {-0.25f, 0.25f}) b.box(Vec3(0.04f, 0.51f, 0.62f), rgb(0x6B5A2A), place(Vec3(x, 0.255f, 0)));
  const Vec3 tufts[] = {{-0.32f, 0.5f, 0.15f}, {-0.1f, 0.5f, -0.18f}, {0.05f, 0.5f, 0.12f},
                        {0.18f, 0.5f, -0.05f}, {0.35f, 0.5f, 0.2f},   {-0.2f, 0.5f, 0.05f}};
  // Each tuft's tilt comes from its position: the first, at x = -0.32 and z = 0.15, gets 9 degrees
  // about x and -16 about z. Lifting the 0.12 m cone by only 0.04 leaves its base 2 cm inside the
  // bale.
  for (const Vec3& t : tufts)
    b.cone(0.06f, 0.12f, 5, rgb(0x7FB03A), place(t + Vec3(0, 0.04f, 0), Vec3(t.z * 60, 0, t.x * 50)));
  return b.take();
}

Mesh woodPile() {
  MeshBuilder b;
  struct Log {
    float y, z;
  };
  // Rows are 0.21 m apart in height and shifted by half the 0.25 m spacing, so a log lies in the
  // hollow below. Centres are then about 0.244 m apart, just over two radii of 0.12, and the logs
  // do not intersect.
  const Log logs[] = {{0.12f, -0.25f}, {0.12f, 0}, {0.12f, 0.25f}, {0.33f, -0.125f}, {0.33f, 0.125f}, {0.54f, 0}};
  for (const Log& l : logs) {
    b.cylinder(0.12f, 1.2f, 8, kBark, place(Vec3(0, l.y, l.z), Vec3(0, 0, 90)));
    // The end discs start where the 1.2 m log stops, at 0.6, and are 2 cm smaller in radius,
    // leaving a ring of bark around the cut wood.
    for (float x : {-0.605f, 0.605f}) b.cylinder(0.1f, 0.01f, 8, kCutWood, place(Vec3(x, l.y, l.z), Vec3(0, 0, 90)));
  }
  return b.take();
}

Mesh bags() {
  MeshBuilder b;
  struct Sack {
    Vec3 at;
    float yaw;
    unsigned colour;
  };
  const Sack sacks[] = {
      {{0, 0.17f, -0.26f}, 0, 0xC9B27C}, {{0, 0.17f, 0.26f}, 4, 0xBFA870}, {{0, 0.48f, 0}, 8, 0xD1BC88}};
  for (const Sack& s : sacks) {
    // A unit sphere scaled to half-sizes 0.42, 0.17 and 0.27. The lower sacks' centre height
    // equals their vertical half-size, so they touch the ground.
    b.sphere(1.0f, 4, 8, rgb(s.colour), place(s.at, Vec3(0, s.yaw, 0), Vec3(0.42f, 0.17f, 0.27f)));
    b.cone(0.05f, 0.1f, 5, rgb(0x8A7448), place(s.at + Vec3(0.44f, 0, 0), Vec3(0, s.yaw, -90)));  // tied neck
  }
  return b.take();
}

Mesh house() {
  MeshBuilder b;
  b.box(Vec3(5, 3, 4), rgb(0xF1E3C6), place(Vec3(0, 1.5f, 0)));
  // Outline points are (z, y), and the extrusion runs along x. Against the 5 by 4 m walls this
  // leaves an overhang of 0.2 m at each gable and 0.3 m at the eaves.
  Vec2 roof[3] = {{-2.3f, 3.0f}, {2.3f, 3.0f}, {0, 4.6f}};
  b.extrude(roof, 5.4f, rgb(0xA83A2A));
  b.box(Vec3(0.4f, 1.0f, 0.4f), rgb(0x8E4B3A), place(Vec3(1.4f, 4.1f, -0.6f)));  // chimney
  b.box(Vec3(1.0f, 2.0f, 0.06f), kWood, place(Vec3(0, 1.0f, 2.02f)));            // door
  b.box(Vec3(1.4f, 0.15f, 0.5f), rgb(0x9A9A94), place(Vec3(0, 0.075f, 2.25f)));  // step
  const Color glass = rgb(0x8FC3DA), frame = rgb(0xFFFFFF);
  for (float x : {-1.6f, 1.6f}) {
    b.box(Vec3(1.0f, 0.9f, 0.04f), frame, place(Vec3(x, 1.7f, 2.01f)));
    // Frame and glass both start just inside the wall, but the glass reaches z = 2.05 and the
    // frame 2.03. The pane therefore covers the frame's middle and leaves a 7.5 cm border.
    b.box(Vec3(0.85f, 0.75f, 0.06f), glass, place(Vec3(x, 1.7f, 2.02f)));
  }
  for (float x : {-2.52f, 2.52f}) {
    // The factor brings the frame's centre in to about 2.51, so its outer face (2.53) stays behind
    // the glass (2.55), as on the front.
    b.box(Vec3(0.04f, 0.9f, 1.0f), frame, place(Vec3(x * 0.996f, 1.7f, 0)));
    b.box(Vec3(0.06f, 0.75f, 0.85f), glass, place(Vec3(x, 1.7f, 0)));
  }
  return b.take();
}

// The origin is the hub's centre and the blades lie around the z axis, so a rotation about z turns
// them.
Mesh windmillBlades() {
  MeshBuilder b;
  b.cylinder(0.25f, 0.3f, 10, kWood, place(Vec3(0), Vec3(90, 0, 0)));
  for (int k = 0; k < 4; ++k) {
    float a = kPi / 2 * static_cast<float>(k);
    // side is dir turned by 90 degrees: for k = 1 they are (-1, 0, 0) and (0, 1, 0). Offsetting
    // the sails along it puts them on the same side of their spars all the way round.
    Vec3 dir(std::cos(a), std::sin(a), 0), side(-std::sin(a), std::cos(a), 0);
    b.beam(Vec3(0), dir * 3.0f, Vec2(0.1f, 0.1f), kWood);
    b.beam(dir * 0.6f + side * 0.3f, dir * 3.0f + side * 0.3f, Vec2(0.55f, 0.03f), rgb(0xEFE8D8));
  }
  return b.take();
}

Mesh windmillTower() {
  MeshBuilder b;
  b.frustum(1.6f, 1.0f, 6.0f, 10, rgb(0xE8E2D4), place(Vec3(0, 3.0f, 0)));
  b.cone(1.3f, 1.5f, 10, rgb(0x8E3B2E), place(Vec3(0, 6.75f, 0)));
  // The tilt follows the wall, which narrows by 0.6 m over 6 m, or about 5.7 degrees. At the
  // door's centre height of 0.8 the radius is 1.52, where the door's inner face lies.
  b.box(Vec3(0.8f, 1.6f, 0.1f), kWood, place(Vec3(0, 0.8f, 1.57f), Vec3(-5.7f, 0, 0)));
  b.tube(Vec3(0, 6.3f, 0.6f), Vec3(0, 6.3f, 1.25f), 0.12f, 8, kWood);  // shaft to the blades' hub
  return b.take();
}

Mesh arrow() {
  MeshBuilder b;
  const Color c = rgb(0xFFC21A);
  // With kLieFlat the points are (z, x), so the arrow points along +z. Shaft and head meet at z =
  // 0.2; as separate pieces both outlines stay convex, which a single one would not.
  Vec2 shaft[4] = {{-1.0f, -0.2f}, {0.2f, -0.2f}, {0.2f, 0.2f}, {-1.0f, 0.2f}};
  Vec2 head[3] = {{0.2f, -0.55f}, {1.0f, 0}, {0.2f, 0.55f}};
  b.extrude(shaft, 0.25f, c, kLieFlat);
  b.extrude(head, 0.25f, c, kLieFlat);
  return b.take();
}

Mesh saw() {
  MeshBuilder b;
  const Mat4 axle = place(Vec3(0), Vec3(0, 0, 90));
  b.cylinder(0.5f, 0.03f, 24, kSteel, axle);
  b.ring(0.3f, 0.33f, 0.034f, 24, shade(kSteel, 1.3f), axle);
  b.cylinder(0.1f, 0.06f, 10, kDarkMetal, axle);
  for (int k = 0; k < 24; ++k) {
    // s is half of one tooth's 15 degree share, so neighbouring teeth meet at their bases. The
    // bases sit at 0.49, inside the disc's edge, and the tip at a + s makes the teeth lean one
    // way.
    float a = 2 * kPi * static_cast<float>(k) / 24, s = kPi / 24;
    auto at = [](float r, float ang) { return Vec2(r * std::cos(ang), r * std::sin(ang)); };
    Vec2 tooth[3] = {at(0.49f, a - s), at(0.49f, a + s), at(0.6f, a + s)};
    b.extrude(tooth, 0.03f, rgb(0x8A8F96));
  }
  return b.take();
}

Mesh rope() {
  MeshBuilder b;
  // Twenty half-metre pieces stack from the ground to 10 m. Each turns 30 degrees more than the
  // last, half of a hexagon's 60, so corners sit above the faces below and the rope looks twisted.
  for (int k = 0; k < 20; ++k)
    b.cylinder(0.1f, 0.5f, 6, rgb(k % 2 ? 0xA88650 : 0xC8A46A),
               place(Vec3(0, 0.25f + 0.5f * static_cast<float>(k), 0), Vec3(0, 30.0f * static_cast<float>(k), 0)));
  return b.take();
}

}  // namespace

void makeWorldMeshes(Assets& out) {
  out.addMesh("tree", tree());
  out.addMesh("tree_far", tree(true));
  out.addMesh("tree_stump", treeStump());
  out.addMesh("crop", crop());
  out.addMesh("crop_far", crop(CropDetail::Far));
  out.addMesh("crop_distant", crop(CropDetail::Distant));
  out.addMesh("field", field());
  out.addMesh("grass", grass());
  out.addMesh("road", road());
  out.addMesh("fence", fence());
  out.addMesh("well", well());
  out.addMesh("well_wheel", wellWheel());
  out.addMesh("water_tank", waterTank());
  out.addMesh("oil_tank", oilTank());
  out.addMesh("grass_bed", grassBed());
  out.addMesh("wood_pile", woodPile());
  out.addMesh("bags", bags());
  out.addMesh("house", house());
  out.addMesh("windmill_blades", windmillBlades());
  out.addMesh("windmill_tower", windmillTower());
  out.addMesh("arrow", arrow());
  out.addMesh("saw", saw());
  out.addMesh("rope", rope());
  out.addMesh("destination_marker", [] {
    MeshBuilder b;
    b.ring(1.6f, 2.0f, 0.05f, 24, rgb(0x3BE37A), place(Vec3(0, 0.025f, 0)));
    return b.take();
  }());
  // A white 1 m cube centred on the origin, so its lower half is below y = 0, unlike the standing
  // models.
  out.addMesh("box", [] {
    MeshBuilder b;
    b.box(Vec3(1), rgb(0xFFFFFF));
    return b.take();
  }());
}

}  // namespace furrow::content::assets
