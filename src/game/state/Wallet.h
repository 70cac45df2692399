// The earnings left to spend in the garage. Every earning that the results screen adds to the
// total ("ToatlEarning") goes into the wallet too, and purchases come out of the wallet alone, so
// the total keeps meaning everything ever earned. A progress file from before the wallet has no
// "Wallet" key: it counts as holding the whole total, nothing spent yet.
#pragma once

namespace furrow {
class Prefs;
}

namespace furrow::game::wallet {

int balance(const Prefs& prefs);
// Adds an earning (a negative one, from a damaged store, adds nothing); the balance saturates.
void earn(Prefs& prefs, int amount);
// Takes `price` out when the balance holds it; false (and nothing taken) when it does not.
bool spend(Prefs& prefs, int price);

}  // namespace furrow::game::wallet
