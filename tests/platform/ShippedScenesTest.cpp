// The shipped scenes as a player first sees them: the main menu, and the first frame of level 4,
// drawn on the software GL driver and checked for the sky, the ground, the vehicle and the HUD.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "engine/assets.h"
#include "engine/render_components.h"
#include "engine/ui.h"
#include "game/Game.h"
#include "game/camera/FollowCamera.h"
#include "game/level/MainScript.h"
#include "platform/RenderFixture.h"

namespace furrow::test {
namespace {

bool haveScenes() { return std::filesystem::exists(std::string(FURROW_SCENES_DIR) + "/build"); }

const Vec2 kScreen(RenderFixture::kWidth, RenderFixture::kHeight);

// Where a world point appears on the screen, by the pinhole model of the camera.
std::optional<Vec2> project(const GameObject& camera, Vec3 p) {
  auto* cam = camera.getComponent<Camera>();
  Vec3 d = glm::inverse(camera.transform().rotation()) * (p - camera.transform().position());
  if (!cam || d.z <= cam->nearClip) return std::nullopt;
  float f = kScreen.y / 2 / std::tan(cam->fieldOfView * kDegToRad / 2);
  return Vec2(kScreen.x / 2 + d.x / d.z * f, kScreen.y / 2 + d.y / d.z * f);
}

// The buttons on screen that should be drawn plainly: active, interactable, with a visible image, on
// a canvas that draws.
std::vector<Button*> visibleButtons(Scene& scene) {
  std::vector<Button*> out;
  for (Button* b : scene.findComponents<Button>()) {
    auto* img = b->getComponent<Image>();
    auto* rect = b->getComponent<RectTransform>();
    auto* canvas = b->gameObject().getComponentInParent<Canvas>();
    if (b->isActiveAndEnabled() && b->interactable && img && img->isActiveAndEnabled() && img->color.a > 0.5f && rect &&
        canvas && canvas->enabled())
      out.push_back(b);
  }
  return out;
}

// The colour an image should show at a place in its rectangle (0..1 from the bottom left).
Color expected(const Image& img, const Assets& assets, Vec2 uv) {
  Color c = img.color;
  if (const Sprite* s = assets.sprite(img.sprite); s && s->atlas && s->atlas->width > 0) {
    int x = s->x + std::clamp(static_cast<int>(uv.x * static_cast<float>(s->width)), 0, s->width - 1);
    int y = s->y + std::clamp(static_cast<int>((1 - uv.y) * static_cast<float>(s->height)), 0, s->height - 1);
    const uint8_t* p = &s->atlas->rgba[(static_cast<size_t>(y) * s->atlas->width + x) * 4];
    c = Color{c.r * p[0] / 255.0f, c.g * p[1] / 255.0f, c.b * p[2] / 255.0f, c.a * p[3] / 255.0f};
  }
  return c;
}

// True if most buttons show their image at one of a few places inside them (labels and icons
// cover some places, never all).
void expectButtonsDrawn(SceneFixture& fx, const Picture& pic) {
  auto buttons = visibleButtons(fx.scene());
  ASSERT_FALSE(buttons.empty()) << "no buttons on screen";
  int drawn = 0;
  for (Button* b : buttons) {
    Rect r = b->getComponent<RectTransform>()->screenRect(kScreen);
    bool seen = false;
    for (Vec2 uv : {Vec2(0.5f, 0.5f), Vec2(0.2f, 0.2f), Vec2(0.8f, 0.2f), Vec2(0.2f, 0.8f), Vec2(0.8f, 0.8f)}) {
      Color want = expected(*b->getComponent<Image>(), fx.engine().assets(), uv);
      // A see-through button shows some of what lies behind it.
      if (want.a > 0.8f && near(pic.at(r.min + r.size() * uv), want, 0.04f + (1 - want.a))) seen = true;
    }
    drawn += seen;
  }
  EXPECT_GE(drawn * 2, static_cast<int>(buttons.size())) << drawn << " of " << buttons.size() << " buttons drawn";
}

class ShippedScenesTest : public ::testing::Test {
 protected:
  ShippedScenesTest() : render(fx) {}
  void SetUp() override {
    if (!haveScenes()) FURROW_UNAVAILABLE("no shipped scenes in " << FURROW_SCENES_DIR);
    FURROW_REQUIRE_GL(render);
  }
  SceneFixture fx;
  RenderFixture render;
};

TEST_F(ShippedScenesTest, MainMenu) {
  fx.loadShipped("MainMenu");
  Picture pic = render.shoot("main-menu");
  EXPECT_GT(pic.distinctColors(), 100) << "the picture looks blank";
  expectButtonsDrawn(fx, pic);
}

TEST_F(ShippedScenesTest, FirstFrameOfLevel4) {
  game::chooseLevel(fx.engine(), 4);
  fx.loadShipped("Gameplay");
  Picture pic = render.shoot("level-4");
  EXPECT_GT(pic.distinctColors(), 200) << "the picture looks blank";
  EXPECT_TRUE(skyLike(pic.mean(Rect{{0, kScreen.y - 8}, {kScreen.x, kScreen.y}}))) << "no sky at the top";
  Color low = pic.mean(Rect{{0, kScreen.y * 0.25f}, {kScreen.x, kScreen.y * 0.4f}});
  EXPECT_FALSE(skyLike(low)) << "no ground lower down";

  GameObject* player = fx.scene().findWithTag("Player");
  GameObject* camera = fx.scene().find("Main Camera");
  ASSERT_NE(player, nullptr);
  ASSERT_NE(camera, nullptr);
  GameObject* pivot = fx.scene().findWithTag("Pivot");
  ASSERT_NE(pivot, nullptr);
  auto at = project(*camera, (player->transform().position() + pivot->transform().position()) * 0.5f);
  ASSERT_TRUE(at.has_value()) << "the vehicle is behind the camera";
  ASSERT_TRUE((Rect{{0, 0}, kScreen}).contains(*at)) << "the vehicle is off screen at " << at->x << "," << at->y;
  // The vehicle is drawn there: without its meshes that place looks different. Half way up to its
  // pivot lies inside its body, where the objective panel of the first frame lies over it and lets
  // it show through.
  std::vector<MeshRenderer*> meshes;
  for (auto* r : fx.scene().findComponents<MeshRenderer>())
    for (GameObject* o = &r->gameObject(); o; o = o->parent())
      if (o == player && r->isActiveAndEnabled()) meshes.push_back(r);
  ASSERT_FALSE(meshes.empty()) << "the player's vehicle has no meshes";
  for (auto* r : meshes) r->setEnabled(false);
  Picture without = render.capture("level-4-without-vehicle");
  for (auto* r : meshes) r->setEnabled(true);
  Rect spot{*at - Vec2(3, 3), *at + Vec2(3, 3)};
  EXPECT_FALSE(near(pic.mean(spot), without.mean(spot), 0.03f)) << "no vehicle where the player is";
  expectButtonsDrawn(fx, pic);
}

// A full-screen layer (fade, dimmer, loading screen) covers every pixel alike: what shows through it
// at the corners is what shows through it at the centre, in the same proportion.
struct FullScreenLayer {
  const char* scene;
  const char* layer;
  float alpha;  // the layer's opacity for the test (a fade at its darkest is 1)
};

void PrintTo(const FullScreenLayer& c, std::ostream* os) { *os << c.scene << " " << c.layer; }

class FullScreenLayerTest : public ShippedScenesTest, public ::testing::WithParamInterface<FullScreenLayer> {};

TEST_P(FullScreenLayerTest, CoversTheScreenEvenlyToItsEdges) {
  const FullScreenLayer& c = GetParam();
  game::chooseLevel(fx.engine(), 1);
  fx.loadShipped(c.scene);
  fx.engine().frame(1.0f / 60);
  GameObject& layer = fx.object(c.layer);
  auto* img = layer.getComponent<Image>();
  ASSERT_NE(img, nullptr) << c.layer << " has no image";
  // Only the layer itself: its own texts and buttons, and what is drawn over it, would hide the
  // places looked at.
  for (auto& child : layer.children()) child->setActive(false);
  bool after = false;
  for (auto& sibling : layer.parent()->children()) {
    if (after) sibling->setActive(false);
    after = after || sibling.get() == &layer;
  }
  layer.setActive(false);
  // One picture name per case: the cases run in parallel processes that share the picture folder.
  std::string picture = std::string(c.scene) + std::string(c.layer);
  std::replace(picture.begin(), picture.end(), '/', '-');
  Picture without = render.capture("layer-off-" + picture);
  img->color.a = c.alpha;
  layer.setActive(true);
  Picture with = render.capture("layer-on-" + picture);
  const float w = kScreen.x - 1, h = kScreen.y - 1;
  for (Vec2 p : {Vec2(0, 0), Vec2(w, 0), Vec2(0, h), Vec2(w, h), Vec2(w / 2, 1), Vec2(w / 2, h / 2)}) {
    Color under = without.at(p), seen = with.at(p), rgb = img->color;
    Color want{under.r + (rgb.r - under.r) * c.alpha, under.g + (rgb.g - under.g) * c.alpha,
               under.b + (rgb.b - under.b) * c.alpha, 1};
    EXPECT_TRUE(near(seen, want, 0.03f)) << "at " << p.x << "," << p.y << ": " << seen.r << " " << seen.g << " "
                                         << seen.b << ", want " << want.r << " " << want.g << " " << want.b;
  }
  if (c.alpha == 1) {
    EXPECT_TRUE(near(with.at(Vec2(0, 0)), with.at(Vec2(w / 2, h / 2)), 0.01f))
        << "the corner of an opaque layer differs from its centre";
  }
}

INSTANTIATE_TEST_SUITE_P(Layers, FullScreenLayerTest,
                         ::testing::Values(FullScreenLayer{"Gameplay", "/Panels/FadingBg", 1},
                                           FullScreenLayer{"Gameplay", "/Panels/PauseScreen", 0.6f},
                                           FullScreenLayer{"Startup", "/Canvas/Backdrop", 1},
                                           FullScreenLayer{"MainMenu", "/Canvas/Loading", 0.85f}));

}  // namespace
}  // namespace furrow::test

namespace furrow::test {
namespace {

// No level starts with what the player controls hidden: once the objective panel is dismissed, the
// body that the follow camera follows is drawn where it stands.
class LevelStartView : public ::testing::TestWithParam<int> {
 protected:
  LevelStartView() : render(fx) {}
  SceneFixture fx;
  RenderFixture render;
};

TEST_P(LevelStartView, ShowsTheFollowedBody) {
  if (!haveScenes()) FURROW_UNAVAILABLE("no shipped scenes in " << FURROW_SCENES_DIR);
  FURROW_REQUIRE_GL(render);
  game::chooseLevel(fx.engine(), GetParam());
  fx.loadShipped("Gameplay");
  fx.frames(2);
  fx.component<game::MainScript>("Main Camera").OkButton();
  fx.frames(1);
  GameObject* pivot = nullptr;
  for (auto* follow : fx.scene().findComponents<game::FollowCamera>())
    if (follow->isActiveAndEnabled()) pivot = follow->target.get();
  ASSERT_TRUE(pivot && pivot->parent()) << "the camera follows nothing";
  GameObject& body = *pivot->parent();
  GameObject& camera = fx.object("Main Camera");
  // Half way up from the body's root to its pivot lies inside the body.
  auto at = project(camera, (body.transform().position() + pivot->transform().position()) * 0.5f);
  ASSERT_TRUE(at && (Rect{{0, 0}, kScreen}).contains(*at)) << "the followed body is off screen";
  Picture pic = render.shoot("start-" + std::to_string(GetParam()));
  std::vector<MeshRenderer*> meshes;
  for (auto* r : fx.scene().findComponents<MeshRenderer>())
    for (GameObject* o = &r->gameObject(); o; o = o->parent())
      if (o == &body && r->isActiveAndEnabled()) meshes.push_back(r);
  for (auto* r : meshes) r->setEnabled(false);
  Picture without = render.capture("start-" + std::to_string(GetParam()) + "-without");
  for (auto* r : meshes) r->setEnabled(true);
  Rect spot{*at - Vec2(2, 2), *at + Vec2(2, 2)};
  EXPECT_FALSE(near(pic.mean(spot), without.mean(spot), 0.03f))
      << "level " << GetParam() << ": '" << body.name() << "' is hidden at the start";
}

INSTANTIATE_TEST_SUITE_P(AllTen, LevelStartView, ::testing::Range(1, 11));

}  // namespace
}  // namespace furrow::test
