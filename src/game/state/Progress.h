// The progress keys kept in the persistent store, and the scene names the game asks for.
#pragma once

#include <string>

namespace furrow::game {

namespace keys {
inline constexpr const char* UnlockedLevels = "UnlockedLevels";
inline constexpr const char* LevelSuccess = "LevelSuccess";
inline constexpr const char* TimesUp = "TimesUp";
inline constexpr const char* OneStars = "OneStars";
inline constexpr const char* TwoStars = "TwoStars";
inline constexpr const char* ThreeStars = "ThreeStars";
inline constexpr const char* Earning = "Earning";
inline constexpr const char* ToatlEarning = "ToatlEarning";

// The game's own keys beside the ones above, which keep their meaning: each level's best stars
// (1 to 3; absent until passed) and best time (milliseconds), the earnings left to spend in the
// garage, and the paint bought and chosen for each vehicle.
inline std::string BestStars(int level) { return "BestStars." + std::to_string(level); }
inline std::string BestTime(int level) { return "BestTime." + std::to_string(level); }
inline constexpr const char* Wallet = "Wallet";
inline std::string PaintChosen(const std::string& vehicle) { return "Paint." + vehicle; }
inline std::string PaintOwned(const std::string& vehicle, int scheme) {
  return "PaintOwned." + vehicle + "." + std::to_string(scheme);
}
}  // namespace keys

namespace scenes {
inline constexpr const char* MainMenu = "MainMenu";
inline constexpr const char* LevelSelection = "LevelSelection";
inline constexpr const char* Gameplay = "Gameplay";
inline constexpr const char* GamePlay = "GamePlay";  // the loading bar's spelling
inline constexpr const char* GameOver = "GameOver";
}  // namespace scenes

}  // namespace furrow::game
