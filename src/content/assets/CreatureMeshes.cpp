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
};

const Look kFarmer{rgb(0xC0392B), rgb(0x2F4F8F), rgb(0xE0AC7E), rgb(0x4A3020), rgb(0x4A2E1A), true};
const Look kChild{rgb(0xF1C40F), rgb(0x2E86C1), rgb(0xE8B890), rgb(0x2B1B10), rgb(0x333333), false};

using PartFn = void (*)(MeshBuilder&, const Look&, const Mat4&);

// Origin at the middle of the hips; the torso rises to the neck at y 0.58.
void humanTorso(MeshBuilder& b, const Look& l, const Mat4& xf) {
  b.box(Vec3(0.34f, 0.18f, 0.2f), l.trousers, xf * place(Vec3(0, 0, 0)));
  b.box(Vec3(0.35f, 0.05f, 0.21f), rgb(0x5A3A1A), xf * place(Vec3(0, 0.1f, 0)));
  b.box(Vec3(0.4f, 0.42f, 0.23f), l.shirt, xf * place(Vec3(0, 0.33f, 0)));
  b.box(Vec3(0.48f, 0.1f, 0.24f), l.shirt, xf * place(Vec3(0, 0.5f, 0)));
  b.cylinder(0.05f, 0.06f, 6, l.skin, xf * place(Vec3(0, 0.57f, 0)));
}

// Origin at the base of the neck; the face looks along +z.
void humanHead(MeshBuilder& b, const Look& l, const Mat4& xf) {
  b.box(Vec3(0.2f, 0.24f, 0.22f), l.skin, xf * place(Vec3(0, 0.14f, 0)));
  b.box(Vec3(0.21f, 0.07f, 0.23f), l.hair, xf * place(Vec3(0, 0.25f, -0.005f)));
  b.box(Vec3(0.21f, 0.14f, 0.05f), l.hair, xf * place(Vec3(0, 0.18f, -0.1f)));
  for (float x : {-0.045f, 0.045f}) b.box(Vec3(0.03f, 0.03f, 0.02f), rgb(0x1A1A1A), xf * place(Vec3(x, 0.16f, 0.11f)));
  b.box(Vec3(0.04f, 0.05f, 0.04f), shade(l.skin, 0.85f), xf * place(Vec3(0, 0.12f, 0.12f)));
  if (!l.hat) return;
  const Color straw = rgb(0xE8C872);
  b.cylinder(0.2f, 0.02f, 10, straw, xf * place(Vec3(0, 0.27f, 0)));
  b.frustum(0.11f, 0.09f, 0.1f, 10, straw, xf * place(Vec3(0, 0.33f, 0)));
  b.frustum(0.112f, 0.108f, 0.025f, 10, rgb(0x8E3B2E), xf * place(Vec3(0, 0.295f, 0)));
}

// Origin at the shoulder; the arm hangs down to the hand at y -0.68.
void humanArm(MeshBuilder& b, const Look& l, const Mat4& xf) {
  b.box(Vec3(0.1f, 0.32f, 0.11f), l.shirt, xf * place(Vec3(0, -0.14f, 0)));
  b.box(Vec3(0.09f, 0.28f, 0.1f), l.skin, xf * place(Vec3(0, -0.44f, 0)));
  b.box(Vec3(0.09f, 0.1f, 0.08f), l.skin, xf * place(Vec3(0, -0.63f, 0)));
}

// Origin at the hip joint; the leg reaches the ground at y -0.92, the boot's toe forward.
void humanLeg(MeshBuilder& b, const Look& l, const Mat4& xf) {
  b.box(Vec3(0.14f, 0.46f, 0.16f), l.trousers, xf * place(Vec3(0, -0.23f, 0)));
  b.box(Vec3(0.12f, 0.4f, 0.14f), l.trousers, xf * place(Vec3(0, -0.66f, 0)));
  b.box(Vec3(0.13f, 0.1f, 0.26f), l.boots, xf * place(Vec3(0, -0.87f, 0.04f)));
}

const Color kCamel = rgb(0xC8A165);
const Color kCamelDark = rgb(0xA9824A);

// Origin at the top of the legs, under the middle of the barrel.
void camelBody(MeshBuilder& b, const Look&, const Mat4& xf) {
  b.sphere(1.0f, 5, 8, kCamel, xf * place(Vec3(0, 0.25f, 0), Vec3(0), Vec3(0.38f, 0.33f, 0.85f)));
  b.sphere(1.0f, 4, 8, kCamelDark, xf * place(Vec3(0, 0.55f, -0.05f), Vec3(0), Vec3(0.28f, 0.35f, 0.38f)));
  // A saddle cloth wrapped round the barrel in front of the hump.
  b.sphere(1.0f, 5, 8, rgb(0xB03A2E), xf * place(Vec3(0, 0.25f, 0.38f), Vec3(0), Vec3(0.4f, 0.35f, 0.22f)));
  b.tube(Vec3(0, 0.35f, -0.82f), Vec3(0, -0.15f, -0.95f), 0.03f, 5, kCamelDark, xf);
  b.cone(0.05f, 0.12f, 5, rgb(0x5A4020), xf * place(Vec3(0, -0.2f, -0.96f), Vec3(180, 0, 0)));
}

// Origin at the base of the neck; the neck rises forward to the head, which looks along +z.
void camelHead(MeshBuilder& b, const Look&, const Mat4& xf) {
  b.tube(Vec3(0), Vec3(0, 0.45f, 0.35f), 0.12f, 7, kCamel, xf);
  b.tube(Vec3(0, 0.45f, 0.35f), Vec3(0, 0.85f, 0.45f), 0.09f, 7, kCamel, xf);
  b.box(Vec3(0.2f, 0.2f, 0.42f), kCamel, xf * place(Vec3(0, 0.9f, 0.62f)));
  b.box(Vec3(0.16f, 0.14f, 0.14f), kCamelDark, xf * place(Vec3(0, 0.86f, 0.85f)));
  for (float x : {-0.08f, 0.08f}) {
    b.box(Vec3(0.04f, 0.08f, 0.03f), kCamelDark, xf * place(Vec3(x, 1.03f, 0.5f)));
    b.box(Vec3(0.02f, 0.03f, 0.03f), rgb(0x1A1A1A), xf * place(Vec3(x * 1.3f, 0.95f, 0.7f)));
  }
}

// Origin at the top of the leg; it reaches the ground at y -1.25.
void camelLeg(MeshBuilder& b, const Look&, const Mat4& xf) {
  b.frustum(0.06f, 0.1f, 0.62f, 6, kCamel, xf * place(Vec3(0, -0.3f, 0)));
  b.box(Vec3(0.1f, 0.1f, 0.1f), kCamelDark, xf * place(Vec3(0, -0.62f, 0)));
  b.frustum(0.05f, 0.06f, 0.55f, 6, kCamel, xf * place(Vec3(0, -0.92f, 0)));
  b.cylinder(0.1f, 0.06f, 7, kCamelDark, xf * place(Vec3(0, -1.22f, 0.02f), Vec3(0), Vec3(1, 1, 1.2f)));
}

struct RigPart {
  const char* name;  // the child object the animation clips turn
  PartFn build;
  int parent;     // index of the parent part, or -1 for the body's root
  Vec3 position;  // in the parent part
};

const std::vector<RigPart> kHumanRig = {
    {"torso", humanTorso, -1, {0, 0.92f, 0}},  {"head", humanHead, 0, {0, 0.58f, 0}},
    {"arm_l", humanArm, 0, {-0.25f, 0.5f, 0}}, {"arm_r", humanArm, 0, {0.25f, 0.5f, 0}},
    {"leg_l", humanLeg, 0, {-0.09f, 0, 0}},    {"leg_r", humanLeg, 0, {0.09f, 0, 0}},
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
  out.addMesh("child", body(kHumanRig, kChild, 0.62f));
  out.addMesh("camel", body(kCamelRig, kFarmer, 1.0f));
  out.addMesh("camel_body", part(camelBody, kFarmer));
  out.addMesh("camel_head", part(camelHead, kFarmer));
  out.addMesh("camel_leg", part(camelLeg, kFarmer));
}

}  // namespace furrow::content::assets
