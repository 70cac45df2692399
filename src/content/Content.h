// The content layer: what scenes are made of besides game logic (generated meshes, sounds and
// sprites, the glue components the scenes wire up, the autopilot).
#pragma once

namespace furrow {
class Engine;
}

namespace furrow::content {

// Registers every component type: the engine's, the game's and the content layer's own.
void registerAllTypes();
// Makes every asset the shipped scenes refer to.
void makeAssets(Engine& engine);
// Gives an engine what the shipped game needs: every asset the scenes refer to (makeAssets), and
// the table of actions that the keys and controller buttons hold.
void prepareEngine(Engine& engine);

}  // namespace furrow::content
