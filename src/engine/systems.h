// The engine's pluggable systems: physics (Bullet), the renderer (GL ES) and the platform (SDL).
// Headless runs have physics and no renderer or platform.
#pragma once

#include <string>

#include "engine/math.h"

namespace furrow {

class Scene;

class PhysicsSystem {
 public:
  virtual ~PhysicsSystem() = default;
  // One fixed step of `dt` seconds, then the trigger and collision events of that step.
  virtual void step(Scene& scene, float dt) = 0;
  // The scene is going away: drop every body and pair of it without events.
  virtual void clear(Scene& scene) = 0;
};

class RenderSystem {
 public:
  virtual ~RenderSystem() = default;
  virtual void render(Scene& scene) = 0;
  // Makes a PNG of the last rendered frame, scaled by `superSize`, in `png`; false if it could not.
  virtual bool capture(int superSize, std::string& png) = 0;
};

class Platform {
 public:
  virtual ~Platform() = default;
  // Opens a web address in the system browser; false if it could not.
  virtual bool openUrl(const std::string& url) = 0;
  // Whether the game's window can be switched between a window and the whole screen (the
  // settings' fullscreen); a browser's page goes full screen by itself.
  virtual bool switchesFullscreen() const { return false; }
};

}  // namespace furrow
