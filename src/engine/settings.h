// The player's settings: music and effects volume, steering mode, tilt steering, graphics quality,
// the language, the text size, the waypoint arrow, the steering and tilt sensitivity, held buttons
// held or toggled, fullscreen and the player's own keys, kept in `<dataDir>/settings.json` across
// runs; the ones in use are the engine's (`Engine::settings()`). A damaged file never stops the game: what cannot be
// read is reported once, in one warning, and takes its default; the damaged file is kept beside the new one as
// `settings.damaged`.
#pragma once

#include <string>
#include <string_view>

#include "engine/keys.h"

namespace furrow {

class DataFolder;
class Log;

enum class SteeringMode { Wheel, Arrows };  // an on-screen steering wheel, or arrow buttons
// low: blob shadows, no particles; medium: a small shadow map; high: a large one, smoothed edges
enum class GraphicsQuality { Low, Medium, High };

struct Settings {
  static constexpr const char* kFileName = "settings.json";
  static constexpr const char* kDamagedName = "settings.damaged";

  float musicVolume = 1;    // 0..1
  float effectsVolume = 1;  // 0..1
  SteeringMode steering = SteeringMode::Arrows;
  bool tilt = false;  // steer by tilting the device, where it has an accelerometer
  GraphicsQuality quality = GraphicsQuality::Medium;
  // The language the player picked ("pl"): empty follows the system's (or the browser's).
  std::string language;
  // The text size in percent of the designed one: one of kTextSizes.
  int textSize = 100;
  static constexpr int kTextSizes[] = {100, 125, 150};
  // The arrow in every driving phase to where the level asks the player to go next.
  bool waypoint = true;
  // How strongly the player's steering (keys, controller, screen) and the device's tilt turn the
  // wheels, in percent: one of kSensitivities.
  int steerSensitivity = 100;
  int tiltSensitivity = 100;
  static constexpr int kSensitivities[] = {50, 75, 100, 125, 150};
  // The buttons held for as long as they work (the saw, "Pull!", running) are pressed once to start
  // and once more to stop, for a player who cannot or would rather not hold them.
  bool toggleHeld = false;
  // The window fills the screen (where the platform has windows).
  bool fullscreen = false;
  // The player's own keys and controller buttons for the game's actions, in place of its table's.
  PlayerKeys keys;

  bool operator==(const Settings&) const = default;

  // Reads the data folder's settings.json; a missing file (or a folder that is not open) gives the
  // defaults.
  static Settings load(DataFolder& folder, Log& log);
  // Reads settings from JSON text; `where` names the source in the warning. `damaged` is set when
  // any part could not be read.
  static Settings parse(std::string_view text, const std::string& where, Log& log, bool* damaged = nullptr);
  std::string toJson() const;
  // Writes the data folder's settings.json durably; false with why in `error`. A folder with no path
  // (a game kept in memory) takes nothing and reports nothing.
  bool save(DataFolder& folder, std::string& error) const;
};

}  // namespace furrow
