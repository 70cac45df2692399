// Saves numbered screen captures while the C key is held: one capture per frame held, written to the
// data folder as "ScreenShot_<n>.png" at `quality` times the screen resolution, UI included. The
// numbering starts again with each scene load.
#pragma once

#include <vector>

#include "engine/component.h"
#include "engine/registry.h"
#include "engine/ui.h"

namespace furrow {
class Image;
class Text;
}  // namespace furrow

namespace furrow::game {

class ScreenShot : public Component {
 public:
  int count = 0;    // captures taken; also the number of the next file
  int quality = 2;  // size factor of the capture
  Weak<GameObject> Canvas;
  std::vector<Weak<Image>> canvasImages;
  std::vector<Weak<Text>> canvasTexts;

  static void describe(Type<ScreenShot>& t);
  void update() override;
};

}  // namespace furrow::game
