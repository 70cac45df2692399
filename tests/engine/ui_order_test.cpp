// The UI's draw order, which the hit test reads from the top: canvases by sort order, then in scene
// order (depth-first, file order); a canvas draws its whole subtree, so one inside another enabled
// canvas is not a canvas of its own; a disabled canvas, or one on an inactive object, draws nothing.
#include <gtest/gtest.h>

#include "engine/ui.h"
#include "support/SceneFixture.h"

namespace furrow {
namespace {

// Each image is named after its object; the draw order reads as a list of names.
std::vector<std::string> order(test::SceneFixture& fx) {
  std::vector<std::string> names;
  for (Image* i : fx.engine().ui().drawOrder(fx.scene())) names.push_back(i->gameObject().name());
  return names;
}

constexpr const char* kCanvases = R"({"objects": [
  {"name": "Back", "components": [{"type": "Canvas", "sortOrder": 1}],
   "children": [{"name": "b1", "components": [{"type": "Image"}]},
                {"name": "Inner", "components": [{"type": "Canvas", "sortOrder": -5}, {"type": "Image"}],
                 "children": [{"name": "i1", "components": [{"type": "Image"}]}]}]},
  {"name": "Holder", "children": [
     {"name": "Front", "components": [{"type": "Canvas", "sortOrder": 1}],
      "children": [{"name": "f1", "components": [{"type": "Image"}]}]}]},
  {"name": "Low", "components": [{"type": "Canvas", "sortOrder": 0}],
   "children": [{"name": "l1", "components": [{"type": "Image"}]}]}
]})";

TEST(UiDrawOrder, SortOrderThenSceneOrderWithNestedCanvasesDrawnByTheirOuterOne) {
  test::SceneFixture fx;
  fx.load(kCanvases);
  EXPECT_EQ(order(fx), (std::vector<std::string>{"l1", "b1", "Inner", "i1", "f1"}));

  // Disabling the outer canvas makes the inner one a canvas of its own (sort order -5); b1 is then
  // under no canvas and draws nothing.
  fx.object("Back").getComponent<Canvas>()->setEnabled(false);
  EXPECT_EQ(order(fx), (std::vector<std::string>{"Inner", "i1", "l1", "f1"}));
  fx.object("Back").getComponent<Canvas>()->setEnabled(true);

  // An inactive object's canvas draws nothing, and draws again in its place once active.
  fx.object("Holder").setActive(false);
  EXPECT_EQ(order(fx), (std::vector<std::string>{"l1", "b1", "Inner", "i1"}));
  fx.object("Holder").setActive(true);
  EXPECT_EQ(order(fx), (std::vector<std::string>{"l1", "b1", "Inner", "i1", "f1"}));
}

TEST(UiDrawOrder, CanvasesMadeWhilePlayingTakeTheirPlaceInSceneOrder) {
  test::SceneFixture fx;
  fx.load(kCanvases);
  // Objects made in code after the scene's own: many plain roots (like wheel marks), then a root
  // canvas behind them, and a canvas added under the first root, which puts it before "Front".
  for (int i = 0; i < 1000; ++i) fx.scene().createObject("Mark");
  GameObject& last = fx.scene().createObject("Last");
  last.addComponent<Canvas>().sortOrder = 1;
  fx.scene().createObject("l2", &last).addComponent<Image>();
  GameObject& early = fx.scene().createObject("Early", &fx.object("Holder"));
  early.addComponent<Canvas>().sortOrder = 1;
  fx.scene().createObject("e1", &early).addComponent<Image>();
  // "Early" is Holder's second child, so it comes after "Front".
  EXPECT_EQ(order(fx), (std::vector<std::string>{"l1", "b1", "Inner", "i1", "f1", "e1", "l2"}));

  // Destroyed canvases leave the order at the end of the frame.
  fx.scene().destroy(fx.object("Front"));
  fx.frames(1);
  EXPECT_EQ(order(fx), (std::vector<std::string>{"l1", "b1", "Inner", "i1", "e1", "l2"}));
}

TEST(UiDrawOrder, ASceneChangeLeavesNoCanvasOfTheOldScene) {
  test::SceneFixture fx;
  fx.load(kCanvases);
  fx.load(R"({"objects": [{"name": "Only", "components": [{"type": "Canvas"}],
               "children": [{"name": "o1", "components": [{"type": "Image"}]}]}]})");
  EXPECT_EQ(order(fx), (std::vector<std::string>{"o1"}));
}

}  // namespace
}  // namespace furrow
