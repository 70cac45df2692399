/*
 * Works on one stored number that is never read as negative; the first earn or successful spend
 * writes the "Wallet" key, and from then on the total is no longer consulted.
 */
#include "game/state/Wallet.h"

#include <algorithm>
#include <climits>

#include "engine/prefs.h"
#include "game/state/Progress.h"

namespace furrow::game::wallet {

int balance(const Prefs& prefs) {
  const int held = prefs.hasKey(keys::Wallet) ? prefs.getInt(keys::Wallet) : prefs.getInt(keys::ToatlEarning);
  return std::max(0, held);
}

void earn(Prefs& prefs, int amount) {
  // Summed in 64 bits because int could overflow: 2147483000 plus 1500 is stored as 2147483647.
  const long long sum = static_cast<long long>(balance(prefs)) + std::max(0, amount);
  prefs.setInt(keys::Wallet, static_cast<int>(std::min<long long>(sum, INT_MAX)));
}

bool spend(Prefs& prefs, int price) {
  const int held = balance(prefs);
  if (price < 0 || held < price) return false;
  prefs.setInt(keys::Wallet, held - price);
  return true;
}

}  // namespace furrow::game::wallet
