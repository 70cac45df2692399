// The renderer, through the pictures it makes of small scenes on the software GL driver: what is
// drawn where (sky, ground, objects, UI), draw order, the batching that keeps long mark trails and
// static scenery cheap, and captures.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>

#include "engine/assets.h"
#include "engine/marks.h"
#include "engine/render_components.h"
#include "engine/systems.h"
#include "engine/ui.h"
#include "platform/RenderFixture.h"

namespace furrow::test {
namespace {

const Color kRed{0.85f, 0.1f, 0.1f, 1};
const Color kBlue{0.1f, 0.3f, 0.9f, 1};

const char* kScene = R"({
  "objects": [
    { "name": "Main Camera", "position": [0, 3, -8], "rotation": [12, 0, 0],
      "components": [ { "type": "Camera", "fieldOfView": 60, "main": true } ] },
    { "name": "Ground", "components": [ { "type": "MeshRenderer", "mesh": "plane", "material": "grass", "isStatic": true } ] },
    { "name": "Vehicle", "position": [0, 0.75, 0],
      "components": [ { "type": "MeshRenderer", "mesh": "box", "material": "red", "castShadow": true } ] },
    { "name": "Marker", "position": [4, 1, 4],
      "components": [ { "type": "MeshRenderer", "mesh": "cube", "material": "yellow" } ] },
    { "name": "HUD", "components": [ { "type": "Canvas" }, { "type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0] } ],
      "children": [
        { "name": "Go", "components": [
            { "type": "RectTransform", "anchorMin": [1, 0], "anchorMax": [1, 0], "pivot": [1, 0],
              "anchoredPosition": [-40, 40], "sizeDelta": [240, 120] },
            { "type": "Image", "color": [0.1, 0.3, 0.9, 1] },
            { "type": "Button" } ],
          "children": [
            { "name": "Label", "components": [
                { "type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0] },
                { "type": "Text", "text": "GO", "fontSize": 60, "color": [1, 1, 1, 1] } ] } ] },
        { "name": "Bar", "components": [
            { "type": "RectTransform", "anchorMin": [0, 1], "anchorMax": [0, 1], "pivot": [0, 1],
              "anchoredPosition": [40, -40], "sizeDelta": [400, 60] },
            { "type": "Image", "color": [1, 0.8, 0, 1], "fillMethod": "none" } ] }
      ] }
  ]
})";

// Where a world point appears on a screen of `size`, by the pinhole model of a camera that looks
// along its forward (z) axis with y up and x to the right.
Vec2 project(const GameObject& camera, Vec3 p, float fovDeg, Vec2 size) {
  Vec3 d = glm::inverse(camera.transform().rotation()) * (p - camera.transform().position());
  float f = size.y / 2 / std::tan(fovDeg * kDegToRad / 2);
  return Vec2(size.x / 2 + d.x / d.z * f, size.y / 2 + d.y / d.z * f);
}

class RendererTest : public ::testing::Test {
 protected:
  RendererTest() : render(fx) {
    Assets& a = fx.engine().assets();
    a.addMesh("plane", planeMesh(400));
    a.addMesh("box", boxMesh(Vec3(2, 1.5f, 4)));
    a.addMesh("cube", boxMesh(Vec3(1, 1, 1)));
    a.addMaterial("grass", Material{Color{0.45f, 0.7f, 0.3f, 1}, "ground", false, false});
    a.addMaterial("red", Material{kRed, "", false, false});
    a.addMaterial("yellow", Material{Color{0.95f, 0.85f, 0.1f, 1}, "", false, false});
    a.addMaterial("glass", Material{Color{0.1f, 0.3f, 1.0f, 0.5f}, "", true, false});
    a.addMaterial("tyre", Material{Color{0.1f, 0.08f, 0.05f, 0.9f}, "", true, true});
  }
  void SetUp() override {
    FURROW_REQUIRE_GL(render);
    fx.load(kScene);
  }
  Rect rectOf(const char* name) {
    return fx.component<RectTransform>(name).screenRect(Vec2(RenderFixture::kWidth, RenderFixture::kHeight));
  }
  Vec2 screenOf(Vec3 world) {
    return project(fx.object("Main Camera"), world, 60, Vec2(RenderFixture::kWidth, RenderFixture::kHeight));
  }
  // Adds `count` marks in a strip along z in front of the vehicle, each 0.5 m long.
  void addMarks(int count, const char* material, float x = 0, float y = 0) {
    for (int i = 0; i < count; ++i) {
      auto& q = fx.scene().createObject("Mark").addComponent<MarkQuad>();
      float z = -3.0f + 0.5f * static_cast<float>(i % 6);  // overlapping patches keep the strip short
      q.corners = {Vec3(x + 0.6f, y, z), Vec3(x - 0.6f, y, z), Vec3(x - 0.6f, y, z + 0.5f),
                   Vec3(x + 0.6f, y, z + 0.5f)};
      q.setMaterial(material);
    }
  }

  SceneFixture fx;
  RenderFixture render;
};

TEST_F(RendererTest, DrawsSkyGroundObjectsAndUiWhereTheyBelong) {
  Picture pic = render.shoot("fixture");
  ASSERT_EQ(pic.width, RenderFixture::kWidth);
  EXPECT_GT(pic.distinctColors(), 200) << "the picture looks blank";

  EXPECT_TRUE(skyLike(pic.at(RenderFixture::kWidth / 2, RenderFixture::kHeight - 4))) << "no sky at the top";
  EXPECT_TRUE(grassLike(pic.at(RenderFixture::kWidth / 5, 20))) << "no grass low down";

  Vec2 vehicle = screenOf(Vec3(0, 0.75f, 0));
  Color c = pic.at(vehicle);
  EXPECT_TRUE(c.r > 0.3f && c.r > 2 * c.g && c.r > 2 * c.b)
      << "the vehicle is not at " << vehicle.x << "," << vehicle.y;

  // Left-handed world: +x must come out on the right of the picture, not mirrored.
  Vec2 marker = screenOf(Vec3(4, 1, 4));
  ASSERT_GT(marker.x, RenderFixture::kWidth / 2.0f);
  Color m = pic.at(marker);
  EXPECT_TRUE(m.r > 0.3f && m.g > 0.3f && m.b < 0.5f * m.g) << "the yellow marker is not at its place on the right";

  Rect go = rectOf("Go");
  EXPECT_TRUE(near(pic.at(go.min + Vec2(6, 6)), kBlue, 0.05f)) << "the button image is missing";
  // The label's glyphs (or, without the font, its box) are lighter than the button.
  int light = 0;
  for (int y = static_cast<int>(go.min.y); y < static_cast<int>(go.max.y); ++y)
    for (int x = static_cast<int>(go.min.x); x < static_cast<int>(go.max.x); ++x) light += pic.at(x, y).r > 0.5f;
  EXPECT_GT(light, 100) << "the button's label is not drawn";
}

// A mesh edited in place (a field's worked ground) shows its new colours once the edit is marked,
// without being added again.
TEST_F(RendererTest, MeshEditedInPlaceIsDrawnWithItsMarkedChanges) {
  fx.engine().assets().addMesh("paint", boxMesh(Vec3(2, 1.5f, 4), Color{0.9f, 0.9f, 0.9f, 1}));
  auto& renderer = fx.component<MeshRenderer>("Vehicle");
  renderer.mesh = "paint";
  renderer.material = "";
  const Vec2 at = screenOf(fx.object("Vehicle").transform().position() + Vec3(0, 0.75f, 0));
  const Rect spot{at - Vec2(3, 3), at + Vec2(3, 3)};
  Color before = render.shoot("edited-mesh-before").mean(spot);

  Mesh* mesh = fx.engine().assets().editMesh("paint");
  ASSERT_NE(mesh, nullptr);
  for (size_t i = 8; i < 12; ++i) mesh->vertices[i].color = kBlue;  // the top face
  mesh->markDirty(8, 12);
  Color after = render.shoot("edited-mesh-after").mean(spot);
  EXPECT_GT(before.r, 0.5f);
  EXPECT_LT(after.r, before.r - 0.3f) << "the edit was not uploaded";
  EXPECT_GT(after.b, after.r);
}

// A texture on a mesh's own coordinates follows its renderer's texture offset (a track's links
// scrolling round it): half a link moves the pattern, a whole tile brings it back, and another
// renderer of the same mesh and material keeps its own offset.
TEST_F(RendererTest, TextureOffsetMovesTheTextureAlongTheMeshsOwnCoordinates) {
  Mesh band;  // 2 m across x, 4 m along z, facing up; u runs along z, a tile (two links) every 2 m
  for (Vec3 p : {Vec3(-1, 0, -2), Vec3(1, 0, -2), Vec3(1, 0, 2), Vec3(-1, 0, 2)}) {
    band.vertices.push_back({p, Vec3(0, 1, 0), Color{1, 1, 1, 1}});
    band.uvs.emplace_back((p.z + 2) / 2, (p.x + 1) / 2);
  }
  band.indices = {0, 1, 2, 0, 2, 3};
  fx.engine().assets().addMesh("band", band);
  fx.engine().assets().addMaterial("links", Material{Color{1, 1, 1, 1}, textures::kTrack, false, false});
  GameObject* bands[2];
  for (int i = 0; i < 2; ++i) {
    bands[i] = &fx.scene().createObject(i ? "Other band" : "Band");
    bands[i]->transform().setPosition(Vec3(i ? -2.5f : 0, 1.52f, 0));
    auto& r = bands[i]->addComponent<MeshRenderer>();
    r.mesh = "band";
    r.material = "links";
  }
  // Brightness along the middle of each band.
  auto profile = [&](const Picture& pic, float x) {
    std::vector<float> v;
    for (float z = -1.8f; z <= 1.8f; z += 0.04f) {
      Color c = pic.at(screenOf(Vec3(x, 1.52f, z)));
      v.push_back(c.r + c.g + c.b);
    }
    return v;
  };
  auto difference = [](const std::vector<float>& a, const std::vector<float>& b) {
    float sum = 0;
    for (size_t i = 0; i < a.size(); ++i) sum += std::fabs(a[i] - b[i]);
    return sum / static_cast<float>(a.size());
  };
  Picture still = render.shoot("texture-offset-0");
  auto& moved = bands[0]->getComponent<MeshRenderer>()->mainTextureOffset;
  moved = Vec2(-0.25f, 0);  // half a link
  Picture half = render.shoot("texture-offset-half-link");
  moved = Vec2(-1, 0);  // a whole tile
  Picture whole = render.shoot("texture-offset-one-tile");
  EXPECT_GT(difference(profile(still, 0), profile(half, 0)), 0.15f) << "half a link did not move the pattern";
  EXPECT_LT(difference(profile(still, 0), profile(whole, 0)), 0.02f) << "a whole tile is not the same pattern";
  EXPECT_LT(difference(profile(still, -2.5f), profile(half, -2.5f)), 0.02f) << "the other band moved too";
}

// A mesh between the camera and what it follows is drawn see-through, so the vehicle shows.
TEST_F(RendererTest, MeshBetweenCameraAndFocusIsSeeThrough) {
  GameObject& wall = fx.scene().createObject("Wall");
  wall.transform().setPosition(Vec3(0, 1.5f, -4));
  wall.transform().setLocalScale(Vec3(6, 4, 0.5f));
  auto& r = wall.addComponent<MeshRenderer>();
  r.mesh = "cube";
  r.material = "yellow";
  const Vec2 at = screenOf(fx.object("Vehicle").transform().position());
  const Rect spot{at - Vec2(3, 3), at + Vec2(3, 3)};
  Color hidden = render.shoot("focus-hidden").mean(spot);
  auto& camera = fx.component<Camera>("Main Camera");
  camera.hasFocus = true;
  camera.focus = fx.object("Vehicle").transform().position() + Vec3(0, 1.5f, 0);
  Color shown = render.shoot("focus-shown").mean(spot);
  EXPECT_GT(hidden.g, 0.6f) << "the wall does not stand in front of the vehicle";
  EXPECT_LT(shown.g, hidden.g - 0.3f) << "the vehicle does not show through the wall";
  EXPECT_GT(shown.r, shown.g);
  // Away from the line of sight the wall stays solid.
  camera.focus = Vec3(-40, 1, 0);
  Color elsewhere = render.shoot("focus-elsewhere").mean(spot);
  EXPECT_TRUE(near(elsewhere, hidden, 0.03f)) << elsewhere.r << " " << elsewhere.g << " " << elsewhere.b << " vs "
                                              << hidden.r << " " << hidden.g << " " << hidden.b;
  // Ground that takes marks (a field's soil) lies under what it carries: it stays solid even on the
  // line of sight, as a worked field seen past the tractor on it.
  camera.focus = fx.object("Vehicle").transform().position() + Vec3(0, 1.5f, 0);
  r.takesMarks = true;
  Color ground = render.shoot("focus-ground").mean(spot);
  EXPECT_TRUE(near(ground, hidden, 0.03f))
      << ground.r << " " << ground.g << " " << ground.b << " vs " << hidden.r << " " << hidden.g << " " << hidden.b;
}

struct ShadowCase {
  GraphicsQuality quality;
  bool map;  // the sun's shadow map, else a blob
};

void PrintTo(const ShadowCase& c, std::ostream* os) {
  *os << (c.map ? "shadow map" : "blob") << " quality " << static_cast<int>(c.quality);
}

class ShadowTest : public RendererTest, public ::testing::WithParamInterface<ShadowCase> {};

// Seen from straight above: the ground just beside the vehicle on the side away from the sun is in
// its shadow at every quality; with the shadow map the sun side stays lit (a blob is round).
TEST_P(ShadowTest, TheVehicleShadowsTheGroundAwayFromTheSun) {
  const ShadowCase& c = GetParam();
  GameObject& camera = fx.object("Main Camera");
  camera.transform().setPosition(Vec3(0, 12, 0));
  camera.transform().setEulerAngles(Vec3(90, 0, 0));  // straight down
  Vec3 sun = render.renderer().lighting().towardSun;
  ASSERT_LT(sun.x, 0.9f);
  Vec3 away = glm::normalize(Vec3(-sun.x, 0, -sun.z));
  // Just outside the box (2 x 1.5 x 4), along the ground away from the sun and towards it.
  auto spot = [&](Vec3 dir) {
    float t = std::min(std::fabs(dir.x) > 1e-3f ? 1.25f / std::fabs(dir.x) : 99.0f,
                       std::fabs(dir.z) > 1e-3f ? 2.25f / std::fabs(dir.z) : 99.0f);
    Vec2 p = screenOf(dir * t);
    return Rect{p - Vec2(2, 2), p + Vec2(2, 2)};
  };
  Rect shaded = spot(away), sunny = spot(-away);
  render.renderer().setQuality(c.quality);
  auto& vehicle = fx.component<MeshRenderer>("Vehicle");
  vehicle.setEnabled(false);
  Picture open = render.shoot("no-vehicle");
  vehicle.setEnabled(true);
  Picture pic = render.shoot(c.map ? "shadow-map" : "blob-shadow");
  EXPECT_LT(pic.mean(shaded).g, open.mean(shaded).g * 0.8f) << "no shadow away from the sun";
  if (c.map) {
    EXPECT_TRUE(near(pic.mean(sunny), open.mean(sunny), 0.04f)) << "a shadow on the sunny side";
    EXPECT_GE(render.renderer().stats().shadowCasters, 1);
    EXPECT_EQ(render.renderer().stats().shadows, 0);
  } else {
    EXPECT_EQ(render.renderer().stats().shadows, 1);
  }
}

INSTANTIATE_TEST_SUITE_P(Qualities, ShadowTest,
                         ::testing::Values(ShadowCase{GraphicsQuality::Low, false},
                                           ShadowCase{GraphicsQuality::Medium, true},
                                           ShadowCase{GraphicsQuality::High, true}));

struct ButtonCase {
  const char* name;
  bool pressed, interactable;
  bool pressedPicture = false;  // the image has a picture of its own for the pressed button
};
// Readable case names in test lists and failure messages.
void PrintTo(const ButtonCase& c, std::ostream* os) { *os << c.name; }

class ButtonStateTest : public RendererTest, public ::testing::WithParamInterface<ButtonCase> {};

TEST_P(ButtonStateTest, ShowsTheButtonState) {
  const ButtonCase& k = GetParam();
  auto& button = fx.component<Button>("Go");
  button.interactable = k.interactable;
  if (k.pressedPicture) {
    // Two one-colour pictures side by side in one small atlas: white, and the pressed one green.
    auto atlas = std::make_shared<Image8>();
    atlas->width = 16, atlas->height = 8;
    for (int y = 0; y < 8; ++y)
      for (int x = 0; x < 16; ++x)
        atlas->rgba.insert(atlas->rgba.end(), {uint8_t(x < 8 ? 255 : 40), 255, uint8_t(x < 8 ? 255 : 40), 255});
    fx.engine().assets().addSprite("up", Sprite{atlas, 0, 0, 8, 8});
    fx.engine().assets().addSprite("down", Sprite{atlas, 8, 0, 8, 8});
    auto& image = fx.component<Image>("Go");
    image.sprite = "up", image.pressedSprite = "down", image.color = Color{1, 1, 1, 1};
  }
  if (k.pressed) button.press();
  Color c = render.shoot(std::string("button-") + k.name).at(rectOf("Go").min + Vec2(6, 6));
  if (k.pressedPicture) {
    // The pressed picture as it is, not darkened; released, the picture it has otherwise.
    const Color green{40 / 255.0f, 1, 40 / 255.0f, 1};
    EXPECT_TRUE(near(c, k.pressed ? green : Color{1, 1, 1, 1}, 0.06f)) << c.r << " " << c.g << " " << c.b;
  } else if (!k.interactable) {
    // Greyed: the blue mostly drained, and see-through onto what lies under it.
    EXPECT_LT(c.b - c.r, (kBlue.b - kBlue.r) * 0.5f) << c.r << " " << c.g << " " << c.b;
  } else if (k.pressed) {
    EXPECT_LT(c.b, kBlue.b - 0.15f);
    EXPECT_GT(c.b, c.r + 0.3f) << "pressed should still be the same blue, darker";
  } else {
    EXPECT_TRUE(near(c, kBlue, 0.05f));
  }
}

INSTANTIATE_TEST_SUITE_P(States, ButtonStateTest,
                         ::testing::Values(ButtonCase{"normal", false, true}, ButtonCase{"pressed", true, true},
                                           ButtonCase{"disabled", false, false},
                                           ButtonCase{"pressedPicture", true, true, true},
                                           ButtonCase{"releasedPicture", false, true, true}),
                         [](const auto& p) { return std::string(p.param.name); });

struct FillCase {
  const char* name;
  Image::Fill method;
  float amount;
  Vec2 inside, outside;  // places in the bar, 0..1 from its bottom left
};
// Readable case names in test lists and failure messages.
void PrintTo(const FillCase& c, std::ostream* os) { *os << c.name; }

class FillTest : public RendererTest, public ::testing::WithParamInterface<FillCase> {};

TEST_P(FillTest, DrawsOnlyTheFilledPart) {
  const FillCase& k = GetParam();
  auto& bar = fx.component<Image>("Bar");
  bar.fillMethod = k.method;
  bar.setFillAmount(k.amount);
  Picture pic = render.shoot(std::string("fill-") + k.name);
  Rect r = rectOf("Bar");
  const Color yellow{1, 0.8f, 0, 1};
  EXPECT_TRUE(near(pic.at(r.min + r.size() * k.inside), yellow, 0.05f));
  EXPECT_FALSE(near(pic.at(r.min + r.size() * k.outside), yellow, 0.2f));
}

INSTANTIATE_TEST_SUITE_P(
    Methods, FillTest,
    ::testing::Values(FillCase{"horizontal", Image::Fill::Horizontal, 0.5f, {0.25f, 0.5f}, {0.75f, 0.5f}},
                      FillCase{"vertical", Image::Fill::Vertical, 0.5f, {0.5f, 0.25f}, {0.5f, 0.75f}},
                      // Clockwise from the top: a quarter covers the upper right, not the upper left.
                      FillCase{"radial", Image::Fill::Radial, 0.25f, {0.8f, 0.8f}, {0.2f, 0.8f}}),
    [](const auto& p) { return std::string(p.param.name); });

// A sliced sprite stretched over a wide bar keeps its edges at their own size (a card's rim stays
// a thin line however large the card), where a plain stretch would widen them with the bar.
TEST_F(RendererTest, ASlicedSpriteKeepsItsEdgesWhenStretched) {
  auto atlas = std::make_shared<Image8>();
  atlas->width = atlas->height = 16;
  for (int y = 0; y < 16; ++y)
    for (int x = 0; x < 16; ++x) {
      const bool edge = x < 4 || y < 4 || x >= 12 || y >= 12;
      atlas->rgba.insert(atlas->rgba.end(), {uint8_t(edge ? 230 : 20), 20, uint8_t(edge ? 20 : 230), 255});
    }
  Sprite sliced{atlas, 0, 0, 16, 16};
  sliced.slice = 4;
  fx.engine().assets().addSprite("sliced", sliced);
  auto& bar = fx.component<Image>("Bar");
  bar.sprite = "sliced", bar.color = Color{1, 1, 1, 1};
  Picture pic = render.shoot("sliced");
  const Rect r = rectOf("Bar");
  // 4 canvas units of edge: 2 pixels on this half-size screen.
  const float edge = 4 * fx.component<Canvas>("HUD").scaleFor(Vec2(RenderFixture::kWidth, RenderFixture::kHeight));
  const Vec2 middle = r.center();
  auto red = [](Color c) { return c.r > 0.6f && c.b < 0.3f; };
  auto blue = [](Color c) { return c.b > 0.6f && c.r < 0.3f; };
  EXPECT_TRUE(red(pic.at({r.min.x + 0.5f, middle.y}))) << "no edge at the left";
  EXPECT_TRUE(red(pic.at({r.max.x - 0.5f, middle.y}))) << "no edge at the right";
  EXPECT_TRUE(red(pic.at({middle.x, r.max.y - 0.5f}))) << "no edge at the top";
  // Stretched, the edge would cover a quarter of the bar's width from each end.
  const float in = std::max(edge + 3, r.size().x * 0.1f);
  EXPECT_TRUE(blue(pic.at({r.min.x + in, middle.y}))) << "the left edge is stretched";
  EXPECT_TRUE(blue(pic.at({r.max.x - in, middle.y}))) << "the right edge is stretched";
  EXPECT_TRUE(blue(pic.at({middle.x, r.min.y + edge + 3}))) << "the lower edge is stretched";
}

TEST_F(RendererTest, TransparentMeshesBlendOverWhatIsBehindThem) {
  GameObject& glass = fx.scene().createObject("Glass");
  glass.transform().setPosition(Vec3(0, 0.75f, -2.7f));  // between the camera and the vehicle
  auto& r = glass.addComponent<MeshRenderer>();
  r.mesh = "cube";
  r.material = "glass";
  Color c = render.shoot("glass").at(screenOf(Vec3(0, 0.75f, -2.7f)));
  // Red shows through blue: both are there.
  EXPECT_GT(c.r, 0.15f);
  EXPECT_GT(c.b, 0.2f);
}

TEST_F(RendererTest, StaticSceneryCostsOneDrawCallPerMaterial) {
  auto addPosts = [&](int n) {
    for (int i = 0; i < n; ++i) {
      GameObject& o = fx.scene().createObject("Post");
      o.transform().setPosition(
          Vec3(-10.0f + static_cast<float>(i % 10) * 2, 0.5f, 10.0f + static_cast<float>(i / 10) * 2));
      auto& r = o.addComponent<MeshRenderer>();
      r.mesh = "cube";
      r.material = "yellow";
      r.isStatic = true;
    }
  };
  render.shoot("posts-none");
  platform::RenderStats none = render.renderer().stats();  // the ground (cut into squares of land)
  addPosts(4);
  render.shoot("posts-few");
  platform::RenderStats few = render.renderer().stats();
  addPosts(60);
  render.shoot("posts-many");
  platform::RenderStats many = render.renderer().stats();
  EXPECT_EQ(few.staticBatches, none.staticBatches + 1);  // the posts
  EXPECT_EQ(many.staticBatches, few.staticBatches);
  EXPECT_EQ(many.drawCalls, few.drawCalls);

  // Moving static scenery is still drawn where it now is.
  fx.object("Ground").transform().setPosition(Vec3(1000, 0, 0));
  EXPECT_FALSE(grassLike(render.shoot("ground-moved").at(RenderFixture::kWidth / 5, 20)));
}

// High quality smooths a slanted edge (black against the sky) with in-between shades that medium
// quality does not have, and leaves flat parts away from edges as they are.
TEST_F(RendererTest, HighQualitySmoothsEdgesAndLeavesFlatPartsAlone) {
  fx.engine().assets().addMaterial("ink", Material{Color{0, 0, 0, 1}, "", false, true});
  GameObject& slab = fx.scene().createObject("Slab");
  slab.transform().setPosition(Vec3(1.5f, 4.2f, -3));
  slab.transform().setEulerAngles(Vec3(0, 0, 25));
  slab.transform().setLocalScale(Vec3(3, 2, 0.05f));
  auto& r = slab.addComponent<MeshRenderer>();
  r.mesh = "cube";
  r.material = "ink";
  auto look = [&](GraphicsQuality q, const char* name) {
    render.renderer().setQuality(q);
    return render.shoot(name);
  };
  Picture plain = look(GraphicsQuality::Medium, "edge-medium"), smooth = look(GraphicsQuality::High, "edge-high");
  render.renderer().setQuality(GraphicsQuality::Medium);
  // In the upper third only sky and the black slab: count the shades in between.
  auto between = [](const Picture& p) {
    int n = 0;
    for (int y = RenderFixture::kHeight * 2 / 3; y < RenderFixture::kHeight; ++y)
      for (int x = 0; x < RenderFixture::kWidth; ++x) {
        Color c = p.at(x, y);
        float l = 0.3f * c.r + 0.59f * c.g + 0.11f * c.b;
        n += l > 0.08f && l < 0.3f;
      }
    return n;
  };
  int slabPixels = 0;
  for (int y = RenderFixture::kHeight * 2 / 3; y < RenderFixture::kHeight; ++y)
    for (int x = 0; x < RenderFixture::kWidth; ++x) slabPixels += plain.at(x, y).r < 0.02f;
  ASSERT_GT(slabPixels, 2000) << "the slab is not in the upper third";
  EXPECT_LT(between(plain), 10);
  EXPECT_GT(between(smooth), 60);
  // Far from any edge: the sky in the upper left, the middle of the slab.
  Vec2 sky(20, RenderFixture::kHeight - 20);
  EXPECT_TRUE(near(smooth.at(sky), plain.at(sky), 0.01f));
  Vec2 middle = screenOf(Vec3(1.5f, 4.2f, -3));
  EXPECT_TRUE(near(smooth.at(middle), Color{0, 0, 0, 1}, 0.01f));
}

// A mesh with a coarse version is drawn as that from its distance on, and as itself nearer; a coarse
// version may have a coarser one still. Moving meshes go down the chain one by one; static scenery
// is drawn by the stretch it was merged into (each box its own here), as it is or as its first
// coarse version.
class CoarseMeshTest : public RendererTest, public ::testing::WithParamInterface<bool> {};

TEST_P(CoarseMeshTest, StandsInForTheDetailedOneFarAway) {
  const bool isStatic = GetParam();
  const Color kGreen{0.1f, 0.8f, 0.2f, 1};
  Assets& a = fx.engine().assets();
  Mesh detailed = boxMesh(Vec3(1, 1, 1), kRed);
  detailed.coarse = "plain_box", detailed.coarseBeyond = 15;
  Mesh plain = boxMesh(Vec3(1, 1, 1), kBlue);
  plain.coarse = "plainest_box", plain.coarseBeyond = 45;
  a.addMesh("detailed_box", std::move(detailed));
  a.addMesh("plain_box", std::move(plain));
  a.addMesh("plainest_box", boxMesh(Vec3(1, 1, 1), kGreen));
  struct Box {
    Vec3 at;
    float scale;
    Color seen;
    const char* what;
  };
  const Box boxes[] = {{Vec3(-1.5f, 1.5f, 0), 1, kRed, "the near box is not the detailed one"},
                       {Vec3(6, 3, 30), 1, kBlue, "the far box is not the coarse one"},
                       {Vec3(8, 5, 52), 3, isStatic ? kBlue : kGreen, "the farthest box is not the coarsest one"}};
  for (const Box& box : boxes) {
    GameObject& o = fx.scene().createObject("Box");
    o.transform().setPosition(box.at);
    o.transform().setLocalScale(Vec3(box.scale));
    auto& r = o.addComponent<MeshRenderer>();
    r.mesh = "detailed_box";
    r.material = "white " + std::to_string(box.at.z);
    r.isStatic = isStatic;
    a.addMaterial(r.material, Material{Color{1, 1, 1, 1}, "", false, true});
  }
  Picture pic = render.shoot(isStatic ? "coarse-static" : "coarse");
  for (const Box& box : boxes) EXPECT_TRUE(near(pic.at(screenOf(box.at)), box.seen, 0.1f)) << box.what;
}

INSTANTIATE_TEST_SUITE_P(MovingAndStatic, CoarseMeshTest, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& p) { return p.param ? "Static" : "Moving"; });

// Many moving objects of one mesh and material (a field of crops) are one instanced draw, each at
// its own place, turned and scaled; static scenery far out of view is left out.
TEST_F(RendererTest, RepeatedMeshesAreOneDrawAndFarSceneryIsCulled) {
  render.shoot("crops-none");
  platform::RenderStats none = render.renderer().stats();
  std::vector<Vec3> places;
  for (int i = 0; i < 40; ++i) {
    GameObject& o = fx.scene().createObject("Crop");
    Vec3 at(-6.0f + static_cast<float>(i % 8) * 1.5f, 0.3f, 6.0f + static_cast<float>(i / 8) * 2);
    o.transform().setPosition(at);
    o.transform().setRotation(glm::angleAxis(static_cast<float>(i) * 0.4f, Vec3(0, 1, 0)));
    o.transform().setLocalScale(Vec3(0.6f));
    auto& r = o.addComponent<MeshRenderer>();
    r.mesh = "cube";
    r.material = "red";
    places.push_back(at);
  }
  // Behind the camera, a whole stretch of static posts of their own.
  for (int i = 0; i < 800; ++i) {
    GameObject& o = fx.scene().createObject("Post");
    o.transform().setPosition(Vec3(static_cast<float>(i % 40), 0.5f, -200.0f - static_cast<float>(i / 40)));
    auto& r = o.addComponent<MeshRenderer>();
    r.mesh = "cube";
    r.material = "yellow";
    r.isStatic = true;
  }
  Picture pic = render.shoot("crops");
  platform::RenderStats s = render.renderer().stats();
  EXPECT_EQ(s.drawCalls, none.drawCalls + 1) << "the crops are not one draw";
  EXPECT_EQ(s.meshesDrawn, none.meshesDrawn + 40);
  EXPECT_GE(s.staticCulled, 1) << "the posts behind the camera were drawn";
  for (size_t i : {0u, 1u, 32u, 34u}) {  // clear of the vehicle and the marker
    Color c = pic.at(screenOf(places[i] + Vec3(0, 0.15f, 0)));
    EXPECT_TRUE(c.r > 0.4f && c.g < 0.3f) << "crop " << i << " is not at its place";
  }
}

TEST_F(RendererTest, MarksOfOneMaterialAreOneBatchThatOnlyGrows) {
  render.shoot("marks-none");
  int before = render.renderer().stats().drawCalls;
  Color ground = render.shoot("marks-none").at(screenOf(Vec3(0, 0, -2.75f)));

  addMarks(3000, "tyre");
  Picture pic = render.shoot("marks");
  const platform::RenderStats& s = render.renderer().stats();
  EXPECT_EQ(s.marks, 3000u);
  EXPECT_EQ(s.markBatches, 1);
  EXPECT_EQ(s.drawCalls, before + 1);
  EXPECT_LT(pic.at(screenOf(Vec3(0, 0, -2.75f))).g, ground.g * 0.5f) << "the marks are not on the ground";

  addMarks(10, "tyre");
  render.shoot("marks-more");
  EXPECT_EQ(render.renderer().stats().marksWritten, 10u) << "old marks were sent again";
  render.shoot("marks-same");
  EXPECT_EQ(render.renderer().stats().marksWritten, 0u);

  addMarks(5, "skid", 3);
  render.shoot("marks-two-materials");
  EXPECT_EQ(render.renderer().stats().markBatches, 2);
  EXPECT_EQ(render.renderer().stats().marks, 3015u);
}

// A mark darkens the lit ground it lies on, and marks laid over each other (wheels in each other's
// tracks, a field driven again) darken it once: the picture is the same for one layer or many.
TEST_F(RendererTest, StackedMarksDarkenTheGroundOnce) {
  Vec2 spot = screenOf(Vec3(0, 0, -2.75f));
  Color ground = render.shoot("stack-none").at(spot);
  addMarks(6, "tyre");  // one layer
  Color one = render.shoot("stack-one").at(spot);
  addMarks(60, "tyre");  // ten more
  Color eleven = render.shoot("stack-eleven").at(spot);
  EXPECT_LT(one.g, ground.g * 0.5f) << "the mark does not darken the ground";
  EXPECT_GT(one.g, 0.02f) << "the mark hides the ground instead of darkening it";
  EXPECT_NEAR(eleven.r, one.r, 0.01f);
  EXPECT_NEAR(eleven.g, one.g, 0.01f);
  EXPECT_NEAR(eleven.b, one.b, 0.01f);
}

TEST_F(RendererTest, MarksThatGoAwayLeaveTheirTrail) {
  addMarks(100, "tyre");
  render.shoot("trail");
  std::vector<GameObject*> marks;
  for (auto& root : fx.scene().roots())
    if (root->name() == "Mark") marks.push_back(root.get());
  for (size_t i = 50; i < marks.size(); ++i) fx.scene().destroy(*marks[i]);  // the newest half
  marks[10]->setActive(false);
  render.shoot("trail-cut");  // destroyed objects are still drawn in the frame that destroys them
  render.shoot("trail-cut");
  EXPECT_EQ(render.renderer().stats().marks, 49u);
  // Marks made after the cut take the freed places and are still drawn from their own corners.
  addMarks(20, "tyre");
  render.shoot("trail-regrown");
  EXPECT_EQ(render.renderer().stats().marks, 69u);
  marks[10]->setActive(true);
  render.shoot("trail-back");
  EXPECT_EQ(render.renderer().stats().marks, 70u);
}

// A surface that takes marks (a field's soil) has the marks lying wholly over it painted into it,
// not drawn one by one: the picture is the one the drawn marks give, layers of marks still darken
// it once, a mark off the surface is drawn as before, and marks that go away leave it bare again.
TEST_F(RendererTest, MarksOverASurfaceThatTakesThemArePaintedIntoIt) {
  fx.engine().assets().addMesh("soil", planeMesh(4));
  fx.engine().assets().addMaterial("soil", Material{Color{0.55f, 0.4f, 0.25f, 1}, "ground", false, false});
  GameObject& field = fx.scene().createObject("Soil");
  field.transform().setPosition(Vec3(0, 0.02f, -2));
  auto& soil = field.addComponent<MeshRenderer>();
  soil.mesh = soil.material = "soil";
  soil.takesMarks = true;
  const Vec2 on = screenOf(Vec3(0, 0.02f, -2.75f)), off = screenOf(Vec3(3.5f, 0, -2.75f));
  const Color bare = render.shoot("painted-none").at(on), grass = render.shoot("painted-none").at(off);

  addMarks(6, "tyre", 0, 0.03f);  // over the soil
  addMarks(6, "tyre", 3.5f);      // on the grass beside it
  // New marks may wait a few frames to be painted: a few frames, and how many were painted in them.
  auto settle = [&](const std::string& name) {
    size_t painted = 0;
    for (int i = 0; i < 8; ++i) {
      fx.frames(1);
      painted += render.renderer().stats().marksPainted;
    }
    return std::pair{render.capture(name), painted};
  };
  auto [first, paintedFirst] = settle("painted");
  const Color painted = first.at(on);
  const platform::RenderStats& s = render.renderer().stats();
  EXPECT_EQ(s.markCanvases, 1);
  EXPECT_EQ(paintedFirst, 6u) << "each mark over the soil is painted once";
  EXPECT_EQ(s.marks, 12u);
  EXPECT_LE(s.markQuads, 6u) << "the painted marks are drawn over the soil as well";
  EXPECT_LT(painted.g, bare.g * 0.5f) << "the painted marks do not darken the soil";
  EXPECT_GT(painted.g, 0.02f);
  EXPECT_LT(first.at(off).g, grass.g * 0.5f) << "the mark beside the soil is not drawn";

  addMarks(60, "tyre", 0, 0.03f);  // ten layers more
  auto [layered, paintedLayers] = settle("painted-layers");
  EXPECT_EQ(paintedLayers, 60u);
  EXPECT_NEAR(layered.at(on).g, painted.g, 0.01f) << "layers of painted marks darken the soil more than once";

  soil.takesMarks = false;  // the same marks drawn one by one
  const Color drawn = render.shoot("painted-drawn").at(on);
  EXPECT_TRUE(near(drawn, painted, 0.05f)) << "painted " << painted.r << "," << painted.g << "," << painted.b
                                           << " against drawn " << drawn.r << "," << drawn.g << "," << drawn.b;

  soil.takesMarks = true;
  for (auto& root : fx.scene().roots())
    if (root->name() == "Mark") fx.scene().destroy(*root);
  render.shoot("painted-gone");
  EXPECT_TRUE(near(render.shoot("painted-gone").at(on), bare, 0.02f)) << "marks gone stay painted";
}

TEST_F(RendererTest, CaptureAtASizeFactorDrawsTheSamePictureLarger) {
  Picture small = render.shoot("capture-1");
  Picture large = render.shoot("capture-2", 2);
  ASSERT_EQ(large.width, 2 * small.width);
  ASSERT_EQ(large.height, 2 * small.height);
  Vec2 vehicle = screenOf(Vec3(0, 0.75f, 0));
  EXPECT_TRUE(near(large.at(vehicle * 2.0f), small.at(vehicle), 0.08f));
  Rect go = rectOf("Go");
  EXPECT_TRUE(near(large.at((go.min + Vec2(6, 6)) * 2.0f), kBlue, 0.05f)) << "the UI did not scale with the picture";
}

TEST_F(RendererTest, OtherAspectRatiosKeepTheLayout) {
  for (Vec2 size : {Vec2(480, 360), Vec2(840, 360)}) {  // 4:3 and 21:9
    render.renderer().setViewport(size);
    fx.engine().ui().setScreen(size);
    Picture pic = render.shoot("aspect-" + std::to_string(static_cast<int>(size.x)));
    ASSERT_EQ(pic.width, static_cast<int>(size.x));
    Rect go = fx.component<RectTransform>("Go").screenRect(size);
    EXPECT_NEAR(go.max.x, size.x - 40 * fx.component<Canvas>("HUD").scaleFor(size), 1) << "the button left its corner";
    EXPECT_TRUE(near(pic.at(go.min + Vec2(6, 6)), kBlue, 0.05f));
    EXPECT_TRUE(skyLike(pic.at(static_cast<int>(size.x) / 2, RenderFixture::kHeight - 4)));
    // The vertical field of view is kept: the vehicle stays at the same height on screen.
    Vec2 v = project(fx.object("Main Camera"), Vec3(0, 0.75f, 0), 60, size);
    Color c = pic.at(v);
    EXPECT_TRUE(c.r > 0.3f && c.r > 2 * c.g) << size.x;
  }
}

TEST_F(RendererTest, LooksThroughTheCameraMarkedMain) {
  GameObject& other = fx.scene().createObject("Sky Camera");
  other.transform().setPosition(Vec3(0, 2, -20));
  other.transform().setEulerAngles(Vec3(300, 0, 0));  // looking up
  auto& sky = other.addComponent<Camera>();
  auto& first = fx.component<Camera>("Main Camera");
  struct Case {
    bool firstMain, otherMain, otherActive;
    bool seesSky;
  };
  // The marked camera wins wherever it stands in the scene; unmarked, the first active one.
  const Case cases[] = {
      {true, false, true, false}, {false, true, true, true}, {false, false, true, false}, {false, true, false, false}};
  for (const Case& c : cases) {
    first.main = c.firstMain;
    sky.main = c.otherMain;
    other.setActive(c.otherActive);
    Color at = render.shoot("cameras").at(RenderFixture::kWidth / 5, 20);
    EXPECT_EQ(skyLike(at), c.seesSky) << c.firstMain << c.otherMain << c.otherActive;
    EXPECT_EQ(grassLike(at), !c.seesSky) << c.firstMain << c.otherMain << c.otherActive;
  }
}

TEST_F(RendererTest, MissingAssetsAndBadMeshesAreReportedNotFatal) {
  Mesh broken = boxMesh(Vec3(1, 1, 1));
  broken.indices.push_back(9999);
  broken.indices.push_back(0);
  fx.engine().assets().addMesh("broken", broken);
  for (auto [mesh, material] : {std::pair{"nope", "red"}, std::pair{"cube", "nope"}, std::pair{"broken", "red"}}) {
    auto& r = fx.scene().createObject("Bad").addComponent<MeshRenderer>();
    r.mesh = mesh;
    r.material = material;
  }
  fx.engine().assets().addMaterial("odd", Material{Color{1, 1, 1, 1}, "marble", false, false});
  fx.component<MeshRenderer>("Marker").material = "odd";
  render.shoot("bad-assets");
  render.shoot("bad-assets");
  auto lines = [&](std::string_view part) {
    int n = 0;
    for (auto& [level, text] : fx.engine().log().recent()) n += text.find(part) != std::string::npos;
    return n;
  };
  EXPECT_EQ(lines("no mesh named 'nope'"), 1);
  EXPECT_EQ(lines("no material named 'nope'"), 1);
  EXPECT_EQ(lines("mesh 'broken' has triangles"), 1);
  EXPECT_EQ(lines("no generated texture named 'marble'"), 1);
}

// A moving emitter fills its kind's pool and the pool is one instanced draw, at high quality only;
// the pool never grows past its fixed size, and a standing emitter with no steady rate adds nothing.
TEST_F(RendererTest, ParticlesComeFromMovingEmittersInOneBatchPerKindAndOnlyAtHighQuality) {
  GameObject& wheel = fx.scene().createObject("Wheel");
  auto& dust = wheel.addComponent<ParticleEmitter>();
  dust.kind = "dust";
  dust.perMetre = 40;
  auto drive = [&](int frames) {
    for (int i = 0; i < frames; ++i) {
      wheel.transform().setPosition(Vec3(0, 0.2f, static_cast<float>(i) * 0.5f));
      fx.frames(1);
    }
    render.shoot("particles");
  };
  const struct {
    GraphicsQuality quality;
    bool drawn;
  } cases[] = {{GraphicsQuality::High, true}, {GraphicsQuality::Low, false}};
  for (const auto& c : cases) {
    render.renderer().setQuality(c.quality);
    drive(30);  // 15 m at 40 a metre: more than a pool holds
    const platform::RenderStats& st = render.renderer().stats();
    EXPECT_EQ(st.particleBatches, c.drawn ? 1 : 0);
    EXPECT_EQ(st.particles > 0, c.drawn);
    EXPECT_LE(st.particles, platform::ParticlePool().capacity());
  }
  render.renderer().setQuality(GraphicsQuality::High);
  fx.frames(120);  // longer than any particle lives
  render.shoot("particles-standing");
  EXPECT_EQ(render.renderer().stats().particles, 0u);
}

// A crash's burst: a standing emitter throws the particles asked for in the next frame drawn, once.
TEST_F(RendererTest, ABurstThrowsItsParticlesInTheNextFrameDrawnOnce) {
  GameObject& crash = fx.scene().createObject("Crash");
  crash.transform().setPosition(Vec3(0, 1, 6));
  auto& knock = crash.addComponent<ParticleEmitter>();
  knock.kind = "knock";
  render.renderer().setQuality(GraphicsQuality::High);
  render.shoot("burst-before");
  EXPECT_EQ(render.renderer().stats().particles, 0u);
  knock.burst(20);
  render.shoot("burst");
  EXPECT_EQ(render.renderer().stats().particles, 20u);
  EXPECT_EQ(knock.pendingBurst(), 0);
  fx.frames(10);
  render.shoot("burst-after");
  EXPECT_EQ(render.renderer().stats().particles, 20u) << "burst again";
}

TEST_F(RendererTest, WithoutACameraOnlyTheUiIsDrawn) {
  fx.object("Main Camera").setActive(false);
  Picture pic = render.shoot("ui-only");
  EXPECT_FALSE(skyLike(pic.at(RenderFixture::kWidth / 2, RenderFixture::kHeight - 4)));
  EXPECT_TRUE(near(pic.at(rectOf("Go").min + Vec2(6, 6)), kBlue, 0.05f));
}

}  // namespace
}  // namespace furrow::test
