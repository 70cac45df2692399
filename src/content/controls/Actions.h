// The actions the game is played with: the keys and controller buttons that hold each one unless
// the player has chosen others, and what holding it gives the vehicle and the walking farmer.
// Buttons on screen name these actions as their shortcuts (the scenes' KeyShortcut), and the
// settings panel lists the ones a player may bind.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/input.h"

namespace furrow {
class Engine;
class TextTable;
}  // namespace furrow

namespace furrow::content {

const std::vector<ActionBinding>& actionTable();
// Gives an engine's input the table (every run and every test world does this once).
void useActionTable(Engine& engine);

// What the player reads for an action ("Horn", the text table's "action.Horn") and for a key or
// controller button ("Up arrow", "Space", "Pad A", "W"); `bare` leaves out the "Pad" where the
// words around say it is the controller's ("A").
std::string actionText(const TextTable& texts, std::string_view action);
std::string keyText(const TextTable& texts, std::string_view key, bool bare = false);
// An action's keys as a player reads them: the keyboard's, then the controller's ("Up arrow, W ·
// Pad up"); the table's "keys.none" for none.
std::string keysText(const TextTable& texts, const std::vector<std::string>& keys);

}  // namespace furrow::content
