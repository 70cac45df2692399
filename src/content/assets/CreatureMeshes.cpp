// The walking character, the child and the camel. Each is a rig of parts with their origins at the
// joints (hips, neck, shoulders), so the animation clips can turn them; the whole-body meshes are the
// same parts put together at rest. docs/assets.md gives the rig as an object hierarchy.
#include <vector>

#include "content/assets/Assets.h"
#include "content/assets/MeshBuilder.h"
#include "engine/assets.h"

namespace furrow::content::assets {

namespace {

struct Look {
  Color shirt, trousers, skin, hair, boots;
  bool hat;
  bool overalls;  // dungarees: the trousers' colour carries on up in a bib with straps
};

const Look kFarmer{rgb(0xC0392B), rgb(0x2F4F8F), rgb(0xE0AC7E), rgb(0x4A3020), rgb(0x4A2E1A), true, true};
const Look kChild{rgb(0xF1C40F), rgb(0x2E86C1), rgb(0xE8B890), rgb(0x2B1B10), rgb(0x333333), false, false};

using PartFn = void (*)(MeshBuilder&, const Look&, const Mat4&);

// Origin at the middle of the hips; the torso rises to the neck at y 0.58, broader at the shoulders.
void humanTorso(MeshBuilder& b, const Look& l, const Mat4& xf) {
  b.box(Vec3(0.34f, 0.18f, 0.2f), l.trousers, xf * place(Vec3(0, 0, 0)));
  b.box(Vec3(0.35f, 0.05f, 0.21f), rgb(0x5A3A1A), xf * place(Vec3(0, 0.1f, 0)));
  b.box(Vec3(0.06f, 0.045f, 0.02f), rgb(0xD4AF37), xf * place(Vec3(0, 0.1f, 0.105f)));  // buckle
  // The chest as a side-view outline, deeper at the chest than at the waist, across the shoulders.
  Vec2 chest[5] = {{-0.1f, 0.12f}, {0.1f, 0.12f}, {0.125f, 0.4f}, {0.1f, 0.55f}, {-0.11f, 0.55f}};
  b.extrude(chest, 0.38f, l.shirt, xf);
  b.box(Vec3(0.48f, 0.1f, 0.23f), l.shirt, xf * place(Vec3(0, 0.5f, 0)));
  b.box(Vec3(0.16f, 0.04f, 0.2f), shade(l.shirt, 0.75f), xf * place(Vec3(0, 0.56f, -0.005f)));  // collar
  if (l.overalls) {
    b.box(Vec3(0.26f, 0.28f, 0.02f), l.trousers, xf * place(Vec3(0, 0.26f, 0.115f)));             // bib
    b.box(Vec3(0.1f, 0.06f, 0.015f), shade(l.trousers, 0.8f), xf * place(Vec3(0, 0.3f, 0.13f)));  // its pocket
    for (float x : {-0.1f, 0.1f}) {
      b.box(Vec3(0.05f, 0.2f, 0.02f), l.trousers, xf * place(Vec3(x, 0.47f, 0.11f)));
      b.box(Vec3(0.05f, 0.5f, 0.02f), l.trousers, xf * place(Vec3(x, 0.33f, -0.115f)));
      b.box(Vec3(0.04f, 0.04f, 0.025f), rgb(0xD4AF37), xf * place(Vec3(x, 0.4f, 0.125f)));
    }
  }
  b.cylinder(0.05f, 0.06f, 6, l.skin, xf * place(Vec3(0, 0.57f, 0)));
}

// Origin at the base of the neck; the face looks along +z.
void humanHead(MeshBuilder& b, const Look& l, const Mat4& xf) {
  b.box(Vec3(0.2f, 0.24f, 0.22f), l.skin, xf * place(Vec3(0, 0.14f, 0)));
  b.box(Vec3(0.17f, 0.05f, 0.2f), l.skin, xf * place(Vec3(0, 0.03f, 0.005f)));  // jaw
  b.box(Vec3(0.21f, 0.07f, 0.23f), l.hair, xf * place(Vec3(0, 0.25f, -0.005f)));
  b.box(Vec3(0.21f, 0.14f, 0.05f), l.hair, xf * place(Vec3(0, 0.18f, -0.1f)));
  for (float x : {-0.105f, 0.105f})
    b.box(Vec3(0.03f, 0.06f, 0.05f), shade(l.skin, 0.9f), xf * place(Vec3(x, 0.14f, 0)));
  for (float x : {-0.045f, 0.045f}) {
    b.box(Vec3(0.035f, 0.035f, 0.02f), rgb(0xF4F4F0), xf * place(Vec3(x, 0.16f, 0.108f)));
    b.box(Vec3(0.02f, 0.025f, 0.02f), rgb(0x1A1A1A), xf * place(Vec3(x, 0.16f, 0.115f)));
    b.box(Vec3(0.045f, 0.012f, 0.02f), l.hair, xf * place(Vec3(x, 0.192f, 0.112f)));  // brow
  }
  b.box(Vec3(0.04f, 0.05f, 0.05f), shade(l.skin, 0.85f), xf * place(Vec3(0, 0.12f, 0.12f)));
  if (l.hat) b.box(Vec3(0.1f, 0.02f, 0.02f), l.hair, xf * place(Vec3(0, 0.085f, 0.112f)));  // moustache
  if (!l.hat) return;
  // A straw hat with a wide brim, a tall crown and a red band: the farmer's mark at any distance.
  const Color straw = rgb(0xE8C872);
  b.cylinder(0.205f, 0.02f, 12, straw, xf * place(Vec3(0, 0.27f, 0)));
  b.frustum(0.215f, 0.2f, 0.015f, 12, shade(straw, 0.85f), xf * place(Vec3(0, 0.255f, 0)));
  b.frustum(0.115f, 0.095f, 0.12f, 10, straw, xf * place(Vec3(0, 0.34f, 0)));
  b.frustum(0.118f, 0.112f, 0.03f, 10, rgb(0x8E3B2E), xf * place(Vec3(0, 0.295f, 0)));
}

// Origin at the shoulder; the arm hangs down to the hand at y -0.68.
void humanArm(MeshBuilder& b, const Look& l, const Mat4& xf) {
  b.box(Vec3(0.12f, 0.12f, 0.13f), l.shirt, xf * place(Vec3(0, -0.04f, 0)));  // shoulder
  b.box(Vec3(0.1f, 0.3f, 0.11f), l.shirt, xf * place(Vec3(0, -0.17f, 0)));
  b.box(Vec3(0.105f, 0.05f, 0.115f), shade(l.shirt, 0.8f), xf * place(Vec3(0, -0.33f, 0)));  // rolled sleeve
  b.box(Vec3(0.085f, 0.24f, 0.095f), l.skin, xf * place(Vec3(0, -0.47f, 0)));
  b.box(Vec3(0.09f, 0.11f, 0.1f), l.skin, xf * place(Vec3(0, -0.625f, 0.01f)));  // hand
}

// Origin at the hip joint; the leg reaches the ground at y -0.92, the boot's toe forward.
void humanLeg(MeshBuilder& b, const Look& l, const Mat4& xf) {
  b.box(Vec3(0.14f, 0.46f, 0.16f), l.trousers, xf * place(Vec3(0, -0.23f, 0)));
  b.box(Vec3(0.125f, 0.36f, 0.14f), l.trousers, xf * place(Vec3(0, -0.64f, 0)));
  b.box(Vec3(0.135f, 0.05f, 0.15f), shade(l.trousers, 0.8f), xf * place(Vec3(0, -0.78f, 0)));  // turn-up
  b.box(Vec3(0.13f, 0.13f, 0.2f), l.boots, xf * place(Vec3(0, -0.855f, 0.01f)));
  b.box(Vec3(0.13f, 0.07f, 0.1f), l.boots, xf * place(Vec3(0, -0.885f, 0.15f)));        // toe
  b.box(Vec3(0.14f, 0.02f, 0.28f), rgb(0x222222), xf * place(Vec3(0, -0.91f, 0.05f)));  // sole
}

const Color kCamel = rgb(0xC8A165);
const Color kCamelDark = rgb(0xA9824A);
const Color kCloth = rgb(0xB03A2E);
const Color kWood = rgb(0x7A5230);

// Origin at the top of the legs, under the middle of the barrel: the barrel, two humps with a
// saddle cloth between them, a wooden pack frame over the rear hump, a tail.
void camelBody(MeshBuilder& b, const Look&, const Mat4& xf) {
  b.sphere(1.0f, 6, 10, kCamel, xf * place(Vec3(0, 0.25f, 0), Vec3(0), Vec3(0.4f, 0.35f, 0.86f)));
  b.sphere(1.0f, 5, 8, kCamel, xf * place(Vec3(0, 0.42f, 0.62f), Vec3(0), Vec3(0.3f, 0.3f, 0.3f)));  // shoulders
  for (float z : {0.38f, -0.38f})
    b.sphere(1.0f, 5, 8, kCamelDark, xf * place(Vec3(0, 0.58f, z), Vec3(0), Vec3(0.25f, 0.3f, 0.27f)));  // humps
  b.sphere(1.0f, 5, 8, kCloth, xf * place(Vec3(0, 0.3f, 0), Vec3(0), Vec3(0.42f, 0.36f, 0.2f)));         // cloth
  // The pack frame stands over the rear hump on four legs; its top is where the goods ride, and the
  // rider sits between the humps in front of it.
  const float top = 1.02f, fz0 = -0.85f, fz1 = -0.25f, fx = 0.22f;
  for (float side : {-1.0f, 1.0f}) {
    b.box(Vec3(0.02f, 0.08f, 0.4f), rgb(0xE8C040), xf * place(Vec3(side * 0.41f, 0.12f, 0)));  // fringe
    b.box(Vec3(0.045f, 0.045f, fz1 - fz0 + 0.05f), kWood, xf * place(Vec3(side * fx, top, (fz0 + fz1) / 2)));
    for (float z : {fz0, fz1}) {
      b.box(Vec3(2 * fx + 0.05f, 0.045f, 0.045f), kWood, xf * place(Vec3(0, top, z)));
      b.tube(Vec3(side * fx, top, z), Vec3(side * 0.36f, 0.3f, z * 0.85f), 0.025f, 5, kWood, xf);
    }
  }
  b.tube(Vec3(0, 0.38f, -0.82f), Vec3(0, -0.15f, -0.97f), 0.035f, 5, kCamelDark, xf);
  b.cone(0.06f, 0.14f, 5, rgb(0x5A4020), xf * place(Vec3(0, -0.2f, -0.98f), Vec3(180, 0, 0)));
}

// Origin at the base of the neck; the neck reaches forward and dips before it rises to the head,
// which looks along +z.
void camelHead(MeshBuilder& b, const Look&, const Mat4& xf) {
  b.tube(Vec3(0), Vec3(0, 0.12f, 0.38f), 0.14f, 7, kCamel, xf);
  b.sphere(0.14f, 3, 7, kCamel, xf * place(Vec3(0, 0.12f, 0.38f)));
  b.tube(Vec3(0, 0.12f, 0.38f), Vec3(0, 0.82f, 0.5f), 0.1f, 7, kCamel, xf);
  b.sphere(0.1f, 3, 7, kCamel, xf * place(Vec3(0, 0.82f, 0.5f)));
  b.box(Vec3(0.2f, 0.2f, 0.3f), kCamel, xf * place(Vec3(0, 0.9f, 0.58f)));
  b.box(Vec3(0.16f, 0.15f, 0.2f), kCamelDark, xf * place(Vec3(0, 0.86f, 0.8f)));      // muzzle
  b.box(Vec3(0.14f, 0.03f, 0.14f), rgb(0x5A4020), xf * place(Vec3(0, 0.8f, 0.84f)));  // mouth
  for (float x : {-0.08f, 0.08f}) {
    b.box(Vec3(0.04f, 0.09f, 0.03f), kCamelDark, xf * place(Vec3(x, 1.04f, 0.5f)));
    b.box(Vec3(0.02f, 0.03f, 0.03f), rgb(0x1A1A1A), xf * place(Vec3(x * 1.3f, 0.95f, 0.66f)));
    b.box(Vec3(0.02f, 0.02f, 0.02f), rgb(0x3A2A1A), xf * place(Vec3(x * 0.5f, 0.9f, 0.905f)));  // nostril
  }
  // A red halter round the muzzle.
  b.box(Vec3(0.18f, 0.03f, 0.03f), kCloth, xf * place(Vec3(0, 0.88f, 0.72f)));
}

// Origin at the top of the leg; it reaches the ground at y -1.25: a thick upper leg, a knobbly knee,
// a thin shank and a broad flat foot.
void camelLeg(MeshBuilder& b, const Look&, const Mat4& xf) {
  b.frustum(0.075f, 0.14f, 0.62f, 7, kCamel, xf * place(Vec3(0, -0.3f, 0)));
  b.sphere(0.085f, 3, 7, kCamelDark, xf * place(Vec3(0, -0.63f, 0.01f)));
  b.frustum(0.055f, 0.065f, 0.55f, 6, kCamel, xf * place(Vec3(0, -0.93f, 0)));
  b.cylinder(0.06f, 0.05f, 6, kCamelDark, xf * place(Vec3(0, -1.18f, 0.01f)));  // fetlock
  b.cylinder(0.1f, 0.05f, 8, kCamelDark, xf * place(Vec3(0, -1.225f, 0.03f), Vec3(0), Vec3(1, 1, 1.25f)));
}

// The farmer sitting astride, for a rider: origin at the seat, facing +z; the legs reach out and down
// round the animal's barrel, the hands forward on the reins.
Mesh seatedFarmer() {
  MeshBuilder b;
  const Look& l = kFarmer;
  const Vec3 hips(0, 0.09f, 0);
  humanTorso(b, l, place(hips));
  humanHead(b, l, place(hips + Vec3(0, 0.58f, 0)));
  for (float side : {-1.0f, 1.0f}) {
    humanArm(b, l, place(hips + Vec3(side * 0.27f, 0.5f, 0), Vec3(-50, 0, side * 8)));
    humanLeg(b, l, place(hips + Vec3(side * 0.1f, 0, 0), Vec3(-35, 0, side * 30)));
  }
  return b.take();
}

// The farmer on a cab seat: origin at the seat, facing +z; the thighs reach forward to the pedals,
// the hands forward and down to a steering wheel about half a metre ahead.
Mesh drivingFarmer() {
  MeshBuilder b;
  const Look& l = kFarmer;
  const Vec3 hips(0, 0.09f, 0);
  humanTorso(b, l, place(hips, Vec3(-6, 0, 0)));
  humanHead(b, l, place(hips + Vec3(0, 0.58f, 0.05f)));
  for (float side : {-1.0f, 1.0f}) {
    humanArm(b, l, place(hips + Vec3(side * 0.27f, 0.5f, 0.03f), Vec3(-58, 0, side * -10)));
    humanLeg(b, l, place(hips + Vec3(side * 0.11f, 0, 0), Vec3(-80, 0, side * 4)));
  }
  return b.take();
}

struct RigPart {
  const char* name;  // the child object the animation clips turn
  PartFn build;
  int parent;     // index of the parent part, or -1 for the body's root
  Vec3 position;  // in the parent part
};

const std::vector<RigPart> kHumanRig = {
    {"torso", humanTorso, -1, {0, 0.92f, 0}},  {"head", humanHead, 0, {0, 0.58f, 0}},
    {"arm_l", humanArm, 0, {-0.27f, 0.5f, 0}}, {"arm_r", humanArm, 0, {0.27f, 0.5f, 0}},
    {"leg_l", humanLeg, 0, {-0.1f, 0, 0}},     {"leg_r", humanLeg, 0, {0.1f, 0, 0}},
};

// A camel's front legs take the arms' names, so one set of clips moves both bodies.
const std::vector<RigPart> kCamelRig = {
    {"torso", camelBody, -1, {0, 1.25f, 0}},     {"head", camelHead, 0, {0, 0.3f, 0.72f}},
    {"arm_l", camelLeg, 0, {-0.22f, 0, 0.55f}},  {"arm_r", camelLeg, 0, {0.22f, 0, 0.55f}},
    {"leg_l", camelLeg, 0, {-0.22f, 0, -0.55f}}, {"leg_r", camelLeg, 0, {0.22f, 0, -0.55f}},
};

// The whole body at rest, scaled by `scale` about its feet.
Mesh body(const std::vector<RigPart>& rig, const Look& look, float scale) {
  MeshBuilder b;
  std::vector<Vec3> at(rig.size());
  for (size_t i = 0; i < rig.size(); ++i) {
    at[i] = rig[i].position + (rig[i].parent >= 0 ? at[rig[i].parent] : Vec3(0));
    rig[i].build(b, look, place(at[i] * scale, Vec3(0), Vec3(scale)));
  }
  return b.take();
}

Mesh part(PartFn build, const Look& look) {
  MeshBuilder b;
  build(b, look, Mat4(1));
  return b.take();
}

}  // namespace

void makeCreatureMeshes(Assets& out) {
  out.addMesh("character", body(kHumanRig, kFarmer, 1.0f));
  out.addMesh("character_torso", part(humanTorso, kFarmer));
  out.addMesh("character_head", part(humanHead, kFarmer));
  out.addMesh("character_arm", part(humanArm, kFarmer));
  out.addMesh("character_leg", part(humanLeg, kFarmer));
  out.addMesh("character_seated", seatedFarmer());
  out.addMesh("character_driving", drivingFarmer());
  out.addMesh("child", body(kHumanRig, kChild, 0.62f));
  out.addMesh("camel", body(kCamelRig, kFarmer, 1.0f));
  out.addMesh("camel_body", part(camelBody, kFarmer));
  out.addMesh("camel_head", part(camelHead, kFarmer));
  out.addMesh("camel_leg", part(camelLeg, kFarmer));
}

}  // namespace furrow::content::assets
