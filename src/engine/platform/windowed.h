// The windowed game: a window with the renderer, sound, input, web pages and the ad placeholders
// around an engine, and the loop that runs it.
#pragma once

#include <functional>
#include <string>

#include "engine/assets.h"
#include "engine/ui.h"

namespace furrow {
class Engine;
}

namespace furrow::platform {

struct WindowedOptions {
  std::string title = "Furrow";
  int width = 1280;
  int height = 720;
  Image8 icon;             // the window's icon, straight RGBA; none when empty
  double maxSeconds = -1;  // stop after this much real time; negative runs until the window closes
  // Asked at each pass while a full-screen ad is up: true closes it as soon as its close button
  // shows, by pressing it as a player would (the autopilot, which plays through the game's input,
  // cannot see the placeholder). Unset: the player closes it.
  std::function<bool()> closeAdsWhen;
  // The screen's unsafe strips (a camera cut-out, rounded corners, a home bar), in the window's
  // units; every layout keeps inside them. In a browser the page's env(safe-area-inset-*) is used.
  Insets safeArea;
};

// Runs the engine's current scene in a window until the window is closed, `beforeFrame` returns
// false, or `maxSeconds` pass. Each pass of the loop:
//   1. SDL events: the window's own keys (F11, Alt+Enter), then the ad placeholder if one is up,
//      else the engine's input; the screen size goes to the UI.
//   2. `beforeFrame` (automation), then one engine frame of the real time since the last one,
//      held to at most 0.1 s (a stall does not become a leap).
//   3. The ad placeholder notices what the frame showed; changed settings are saved; the picture
//      is shown (at most 60 a second when the display does not pace it).
// Settings (`<dataDir>/settings.json`) are read at the start and written when the game changes
// them. Returns 0, or 1 if the window could not be opened (the reason is logged).
// In a browser the page drives the loop: this returns 0 once the first frame is scheduled, and the
// run goes on after the caller has returned (see loopOutlivesCall).
int runWindowed(Engine& engine, const WindowedOptions& options, const std::function<bool()>& beforeFrame = {});

// True where runWindowed returns while the run goes on (a browser): whatever the run uses (the
// engine, `beforeFrame` and what it captures) must then be on the heap and stay there.
bool loopOutlivesCall();

}  // namespace furrow::platform
