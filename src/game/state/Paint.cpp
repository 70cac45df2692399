/*
 * Holds the paint price tables and works out what a vehicle wears from the saved keys, keeping no
 * copy of its own. A scheme is its index in the vehicle's table, checked against that table before
 * it is used. A saved choice that is not owned reads as scheme 0, and the key is left as it is.
 */
#include "game/state/Paint.h"

#include "engine/prefs.h"
#include "game/state/Progress.h"
#include "game/state/Wallet.h"

namespace furrow::game::paint {

namespace {
// Priced so that a scheme is a few levels' earnings (a pass earns 500 to 1500).
constexpr Scheme kTractor[] = {
    {"paint.red", "tractor", 0, 0xC62E1F},
    {"paint.green", "tractor_green", 2000, 0x3C8D2F},
    {"paint.blue", "tractor_blue", 3500, 0x2A6FBF},
    {"paint.gold", "tractor_gold", 6000, 0xD9A21B},
};
// Saved keys hold the index into these tables, so new schemes go at the end; reordering would give
// players paints other than those they bought.
constexpr Scheme kHarvester[] = {
    {"paint.green", "harvester", 0, 0x2E8B3A},
    {"paint.red", "harvester_red", 3000, 0xB8321F},
    {"paint.white", "harvester_white", 5000, 0xE6E4DC},
};

bool known(std::string_view vehicle, int scheme) {
  return scheme >= 0 && static_cast<size_t>(scheme) < schemesOf(vehicle).size();
}
std::string str(std::string_view s) { return std::string(s); }
}  // namespace

std::span<const Scheme> schemesOf(std::string_view vehicle) {
  if (vehicle == "tractor") return kTractor;
  if (vehicle == "harvester") return kHarvester;
  return {};
}

bool owned(const Prefs& prefs, std::string_view vehicle, int scheme) {
  if (!known(vehicle, scheme)) return false;
  return scheme == 0 || prefs.getInt(keys::PaintOwned(str(vehicle), scheme)) == 1;
}

int chosen(const Prefs& prefs, std::string_view vehicle) {
  const int scheme = prefs.getInt(keys::PaintChosen(str(vehicle)));
  return owned(prefs, vehicle, scheme) ? scheme : 0;
}

std::string meshInUse(const Prefs& prefs, std::string_view vehicle) {
  // The choice is 0 even for a vehicle without schemes, so the empty check must come before the
  // indexing.
  auto schemes = schemesOf(vehicle);
  return schemes.empty() ? std::string() : schemes[static_cast<size_t>(chosen(prefs, vehicle))].mesh;
}

Purchase buy(Prefs& prefs, std::string_view vehicle, int scheme) {
  if (!known(vehicle, scheme)) return Purchase::Unknown;
  if (owned(prefs, vehicle, scheme)) {
    choose(prefs, vehicle, scheme);
    return Purchase::AlreadyOwned;
  }
  // The charge is the last test before the keys are written: with 3499 held, the tractor scheme at
  // 3500 returns here and no key changes; with 3500 it leaves 0.
  if (!wallet::spend(prefs, schemesOf(vehicle)[static_cast<size_t>(scheme)].price)) return Purchase::NotEnough;
  prefs.setInt(keys::PaintOwned(str(vehicle), scheme), 1);
  prefs.setInt(keys::PaintChosen(str(vehicle)), scheme);
  return Purchase::Bought;
}

bool choose(Prefs& prefs, std::string_view vehicle, int scheme) {
  if (!owned(prefs, vehicle, scheme)) return false;
  prefs.setInt(keys::PaintChosen(str(vehicle)), scheme);
  return true;
}

}  // namespace furrow::game::paint
