// The web pages the main menu opens: `<dataDir>/links.json` if present, else the built-in
// addresses below. The file is an object with any of the keys "privacy", "social", "store" and
// "moreApps"; without "moreApps" the more-apps button opens the store page in English.
#pragma once

#include <string>
#include <string_view>

namespace furrow {
class DataFolder;
class Log;
}  // namespace furrow

namespace furrow::game {

struct WebLinks {
  std::string privacy = "https://furrow-farm-games.example/privacy";
  std::string social = "https://social.example/furrowfarmgames";
  std::string store = "https://store.example/developer?id=Furrow+Farm+Games";
  std::string moreApps;  // empty: the store page with the English language parameter

  // The more-apps address: `moreApps`, or `store` with "hl=en" added.
  std::string moreAppsPage() const;

  // Reads the data folder's links.json. No file (or a folder that is not open) gives the built-in addresses; a
  // damaged file, an unknown key or a value that is not a web address is reported as a warning and
  // that address keeps its built-in value.
  // The main menu reads the file each time it shows; the same damage is reported once a run:
  // `reportedDamage` is the damaged file last reported (its path and contents), kept by the caller.
  static WebLinks load(const DataFolder& folder, Log& log, std::string& reportedDamage);
  static WebLinks parse(std::string_view text, const std::string& where, Log& log);
};

}  // namespace furrow::game
