// The garage's paint shop, beside the vehicle selection on the garage camera. The shown vehicle's
// schemes are swatches in their colours; a swatch's press shows the vehicle in that paint, puts an
// owned scheme in use at once and offers one not yet owned for its price. Buy takes the price out
// of the wallet (whose balance the shop shows) once, or says how much is missing. The vehicle shown
// follows the selection (`StaticVariables::selectedBus`).
#pragma once

#include <string>
#include <vector>

#include "engine/component.h"
#include "engine/registry.h"

namespace furrow {
class Text;
}

namespace furrow::game {

class AudioScript;
class Paintwork;

class PaintShop : public Component {
 public:
  std::vector<Weak<Paintwork>> Vehicles;  // entry n's body: the vehicle selection's entry n
  // The swatch buttons: each has an Image, tinted with its scheme's colour, and a lock as child 0,
  // shown while the scheme is not owned; the one in use stands larger. A vehicle with fewer
  // schemes hides the rest.
  std::vector<Weak<GameObject>> Swatches;
  static constexpr float kInUseScale = 1.15f;
  Weak<Text> SchemeName;       // the scheme shown and its price, or that it is owned or in use
  Weak<GameObject> BuyButton;  // shown for a scheme not owned
  Weak<Text> BuyLabel;         // "Buy for 2000"
  Weak<Text> Wallet;           // "To spend: 4500"
  Weak<Text> Notice;           // what the last purchase did ("Bought!", "Not enough earnings: ...")

  static void describe(Type<PaintShop>& t);
  void start() override;
  void update() override;

  void Pick(int scheme);
  void Buy();

  int shownScheme() const { return shown_; }

 private:
  // The selected entry's body and vehicle name; null when the entry has none.
  Paintwork* body();
  void refresh();

  Weak<AudioScript> audio_;
  int vehicleIndex_ = -1;
  int shown_ = 0;
};

}  // namespace furrow::game
