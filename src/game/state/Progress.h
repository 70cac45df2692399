// The progress keys kept in the persistent store, and the scene names the game asks for.
#pragma once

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
}  // namespace keys

namespace scenes {
inline constexpr const char* MainMenu = "MainMenu";
inline constexpr const char* LevelSelection = "LevelSelection";
inline constexpr const char* Gameplay = "Gameplay";
inline constexpr const char* GamePlay = "GamePlay";  // the loading bar's spelling
inline constexpr const char* GameOver = "GameOver";
}  // namespace scenes

}  // namespace furrow::game
