// The paint a vehicle can wear: each vehicle's schemes (the first is its own, always owned), their
// prices in earnings, and what the player has bought and chosen, kept in keys of their own
// ("PaintOwned.<vehicle>.<scheme>" = 1, "Paint.<vehicle>" = the scheme in use). A scheme is the
// vehicle's body mesh made in its colour; the content makes one mesh per scheme by these names.
#pragma once

#include <span>
#include <string>
#include <string_view>

#include "engine/math.h"

namespace furrow {
class Prefs;
}

namespace furrow::game::paint {

struct Scheme {
  const char* name;  // a key of the text table
  const char* mesh;  // the body mesh in this paint
  int price;         // in earnings; 0 for the vehicle's own
  unsigned colour;   // 0xRRGGBB, the body's main colour
};

// The schemes of a vehicle ("tractor", "harvester"); empty for one that has none.
std::span<const Scheme> schemesOf(std::string_view vehicle);

bool owned(const Prefs& prefs, std::string_view vehicle, int scheme);
// The scheme in use: the chosen one while it is owned, else the vehicle's own (0).
int chosen(const Prefs& prefs, std::string_view vehicle);
// The body mesh to draw for the vehicle in the chosen paint; empty for a vehicle without schemes.
std::string meshInUse(const Prefs& prefs, std::string_view vehicle);

enum class Purchase { Bought, AlreadyOwned, NotEnough, Unknown };
// Buys a scheme and puts it in use: its price comes out of the wallet once; a scheme already owned
// is put in use for nothing; without the earnings nothing changes.
Purchase buy(Prefs& prefs, std::string_view vehicle, int scheme);
// Puts an owned scheme in use; false (nothing changed) for one not owned.
bool choose(Prefs& prefs, std::string_view vehicle, int scheme);

}  // namespace furrow::game::paint
