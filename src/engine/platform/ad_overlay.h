// The ad placeholders on screen: a full-screen cover for an interstitial, video or rewarded video
// that the player can close after a short wait, and the banner strip. While a full-screen ad is up
// the game's time stands still (time scale 0) and the game gets no input; closing it puts the
// time scale back as it was.
#pragma once

#include <optional>
#include <string>

#include "engine/input.h"
#include "engine/platform/ui_painter.h"

namespace furrow {
class Engine;
}

namespace furrow::platform {

class AdOverlay {
 public:
  static constexpr double kCloseAfter = 2.0;  // seconds before the close button appears

  explicit AdOverlay(Engine& engine) : engine_(engine) {}

  // Once a frame, with the real time in seconds: notices an ad coming or going.
  void update(double now);
  bool showing() const { return up_; }
  bool closable(double now) const { return up_ && now - since_ >= kCloseAfter; }
  // A pointer event: true if the overlay took it. While an ad is up it takes every one (a press on
  // the close button, once shown, closes the ad); a press on the banner is the banner's.
  bool handlePointer(const PointerEvent& e, Vec2 screen, double now);
  // A key while an ad is up: Escape closes it once it can be closed. True if the overlay took it
  // (every key while an ad is up).
  bool handleKey(const std::string& name, bool down, double now);

  Rect closeButton(Vec2 screen) const;
  // The banner strip, if the banner network shows one.
  std::optional<Rect> bannerRect(Vec2 screen) const;
  void paint(UiPainter& p, Vec2 screen, double now) const;

 private:
  void close(double now);
  Engine& engine_;
  bool up_ = false;
  double since_ = 0;
  float keptTimeScale_ = 1;
  std::string shownKind_, shownNetwork_;
};

}  // namespace furrow::platform
