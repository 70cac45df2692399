/*
 * Polls the capture action every frame and asks the host for a numbered picture; there is no check
 * for a fresh press, so holding the key captures again each frame.
 */
#include "game/tools/ScreenShot.h"

#include <string>

#include "engine/host.h"
#include "engine/input.h"
#include "engine/ui.h"

namespace furrow::game {

void ScreenShot::describe(Type<ScreenShot>& t) {
  t.field("count", &ScreenShot::count)
      .field("quality", &ScreenShot::quality)
      .field("Canvas", &ScreenShot::Canvas)
      .field("canvasImages", &ScreenShot::canvasImages)
      .field("canvasTexts", &ScreenShot::canvasTexts);
}

void ScreenShot::update() {
  Host& e = engine();
  if (!e.input().action("Capture")) return;  // the C key, unless the player chose another
  // Raised before the name is built, so a count of 0 makes the first file number 1.
  ++count;
  std::string n = std::to_string(count);
  log().info("ScreenShot" + n + "created");
  e.requestCapture("ScreenShot_" + n + ".png", quality);
}

}  // namespace furrow::game
