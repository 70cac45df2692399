// The watch-ad second chance of the HUD: while its button is interactable, a crash or the gauge's
// end shows the dialogue instead of ending the level.
#pragma once

namespace furrow::game {

class MainScript;

// Shows the watch-ad dialogue and returns true if the HUD's watch-ad button is interactable.
bool offerWatchAd(MainScript* hud);

}  // namespace furrow::game
