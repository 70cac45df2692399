/*
 * Keeps the garage's paint panel in step with the stored paint state. update() reacts to a changed
 * vehicle selection, Pick() to a pressed swatch and Buy() to a purchase; once past its checks,
 * each ends in refresh(), which redraws the whole panel from shown_ and the preferences. shown_ is
 * the scheme being previewed and can differ from the one in use, since a locked scheme can be
 * looked at without being chosen. An entry for which body() gives null leaves the panel with no
 * swatches and no Buy button.
 */
#include "game/menus/PaintShop.h"

#include <string>

#include "engine/host.h"
#include "engine/prefs.h"
#include "engine/texts.h"
#include "engine/ui.h"
#include "game/audio/AudioScript.h"
#include "game/effects/Paintwork.h"
#include "game/menus/MenuServices.h"
#include "game/state/Paint.h"
#include "game/state/StaticVariables.h"
#include "game/state/Wallet.h"

namespace furrow::game {

namespace {
// A locked scheme's swatch is dimmed, so that its lock reads on every colour (the gold too).
constexpr float kLockedShade = 0.55f;

// Takes red, green and blue from a 0xRRGGBB value and scales them to 0 to 1, dimming included, in
// one multiplication. 0xFF8000 gives about 1, 0.5, 0 when owned and 0.55, 0.28, 0 when locked;
// alpha stays 1 either way.
Color colourOf(unsigned hex, bool locked) {
  const float k = (locked ? kLockedShade : 1.0f) / 255.0f;
  return Color{static_cast<float>((hex >> 16) & 0xFF) * k, static_cast<float>((hex >> 8) & 0xFF) * k,
               static_cast<float>(hex & 0xFF) * k, 1};
}
}  // namespace

void PaintShop::describe(Type<PaintShop>& t) {
  t.field("Vehicles", &PaintShop::Vehicles)
      .field("Swatches", &PaintShop::Swatches)
      .field("SchemeName", &PaintShop::SchemeName)
      .field("BuyButton", &PaintShop::BuyButton)
      .field("BuyLabel", &PaintShop::BuyLabel)
      .field("Wallet", &PaintShop::Wallet)
      .field("Notice", &PaintShop::Notice)
      .method("Pick", &PaintShop::Pick)
      .method("Buy", &PaintShop::Buy);
}

void PaintShop::start() {
  audio_ = findAudioService(*this, &gameObject());
  if (Notice) Notice->showPlain("");
}

Paintwork* PaintShop::body() {
  const int selected = StaticVariables::of(*this).selectedBus;
  if (selected < 0 || static_cast<size_t>(selected) >= Vehicles.size()) return nullptr;
  return Vehicles[static_cast<size_t>(selected)].get();
}

void PaintShop::update() {
  // A step to another vehicle shows it in its own chosen paint.
  const int selected = StaticVariables::of(*this).selectedBus;
  // vehicleIndex_ starts at -1, so the first frame with entry 0 selected also gets past this test
  // and fills the panel.
  if (selected == vehicleIndex_) return;
  vehicleIndex_ = selected;
  Paintwork* b = body();
  shown_ = b ? paint::chosen(engine().prefs(), b->vehicle) : 0;
  if (Notice) Notice->showPlain("");
  refresh();
}

void PaintShop::Pick(int scheme) {
  Paintwork* b = body();
  // The range check here is what lets refresh() index the schemes with shown_ without a check of
  // its own.
  if (!b || scheme < 0 || static_cast<size_t>(scheme) >= paint::schemesOf(b->vehicle).size()) return;
  click(audio_.get());
  shown_ = scheme;
  paint::choose(engine().prefs(), b->vehicle, scheme);  // only an owned scheme goes in use
  if (Notice) Notice->showPlain("");
  refresh();
}

void PaintShop::Buy() {
  Paintwork* b = body();
  if (!b) return;
  Prefs& prefs = engine().prefs();
  // Read before buying, for the shortfall below: a price of 2000 with 1500 held reports 500
  // missing.
  const int held = wallet::balance(prefs);
  switch (paint::buy(prefs, b->vehicle, shown_)) {
    case paint::Purchase::Bought:
      if (audio_) play(audio_->CompleteClickSource);
      if (Notice) Notice->show("garage.bought");
      break;
    case paint::Purchase::NotEnough: {
      if (audio_) play(audio_->FailedClickSource);
      const int price = paint::schemesOf(b->vehicle)[static_cast<size_t>(shown_)].price;
      if (Notice) Notice->show("garage.notEnough", {std::to_string(price - held)});
      break;
    }
    case paint::Purchase::AlreadyOwned:
    case paint::Purchase::Unknown: click(audio_.get()); break;
  }
  refresh();
}

void PaintShop::refresh() {
  Prefs& prefs = engine().prefs();
  if (Wallet) Wallet->show("garage.wallet", {std::to_string(wallet::balance(prefs))});
  Paintwork* b = body();
  auto schemes = b ? paint::schemesOf(b->vehicle) : std::span<const paint::Scheme>{};
  // Read anew from the preferences: after a pick of a locked scheme this still names the old one,
  // so the enlarged swatch and the previewed paint differ.
  const int inUse = b ? paint::chosen(prefs, b->vehicle) : 0;
  for (size_t i = 0; i < Swatches.size(); ++i) {
    GameObject* swatch = Swatches[i].get();
    if (!swatch) continue;
    swatch->setActive(i < schemes.size());
    // Past this point b is not null: without a body the schemes are empty, so every index stops
    // here.
    if (i >= schemes.size()) continue;
    const int scheme = static_cast<int>(i);
    const bool locked = !paint::owned(prefs, b->vehicle, scheme);
    if (auto* image = swatch->getComponent<Image>()) image->color = colourOf(schemes[i].colour, locked);
    if (GameObject* lock = swatch->child(0)) lock->setActive(locked);
    const float grown = scheme == inUse ? kInUseScale : 1;
    swatch->transform().setLocalScale(Vec3(grown, grown, 1));
  }
  if (!b || schemes.empty()) {
    setActive(BuyButton.get(), false);
    return;
  }
  b->show(shown_);
  const auto& scheme = schemes[static_cast<size_t>(shown_)];
  const bool forSale = !paint::owned(prefs, b->vehicle, shown_);
  if (SchemeName) {
    const std::string name = engine().texts().text(scheme.name);
    const std::string state = forSale           ? std::to_string(scheme.price)
                              : shown_ == inUse ? engine().texts().text("garage.inUse")
                                                : engine().texts().text("garage.owned");
    SchemeName->show("garage.scheme", {name, state});
  }
  setActive(BuyButton.get(), forSale);
  if (BuyLabel && forSale) BuyLabel->show("garage.buy", {std::to_string(scheme.price)});
}

}  // namespace furrow::game
