// The actions the game is played with: the keys and controller buttons that hold each one unless
// the player has chosen others, and what holding it gives the vehicle and the walking farmer.
// Buttons on screen name these actions as their shortcuts (the scenes' KeyShortcut), and the
// settings panel lists the ones a player may bind.
#pragma once

#include <vector>

#include "engine/input.h"

namespace furrow {
class Engine;
}

namespace furrow::content {

const std::vector<ActionBinding>& actionTable();
// Gives an engine's input the table (every run and every test world does this once).
void useActionTable(Engine& engine);

}  // namespace furrow::content
