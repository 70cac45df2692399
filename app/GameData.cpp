/*
 * Finds the installed scenes and font by trying candidate folders in order and keeping the first
 * that holds the build list. The environment is read after that search, so it can replace the
 * scenes folder while the font stays as found. The error text is set only if both steps leave the
 * scenes folder empty.
 */
#include "GameData.h"

#include <cstdlib>
#include <filesystem>
#include <system_error>

#include "engine/files.h"

namespace furrow::app {

namespace {
constexpr const char* kBuildList = "scenes/build";
constexpr const char* kFont = "fonts/DejaVuSans.ttf";

// Passing `ec` makes a folder that cannot be examined count as no match instead of throwing.
bool holdsScenes(const std::string& folder) {
  std::error_code ec;
  return std::filesystem::is_regular_file(std::filesystem::path(folder) / kBuildList, ec);
}
}  // namespace

std::vector<std::string> dataFolders(const std::string& programFolder) {
  std::vector<std::string> out;
  // The `..` is resolved as text, without touching the disk: /opt/x/bin gives /opt/x/share/furrow.
  if (!programFolder.empty())
    out.push_back((std::filesystem::path(programFolder) / ".." / "share" / "furrow").lexically_normal().string());
  out.emplace_back(FURROW_INSTALL_DATADIR);  // <prefix>/share/furrow, from the build's install prefix
  return out;
}

GameData findGameData(const std::string& programFolder) {
  GameData found;
  std::vector<std::string> folders = dataFolders(programFolder);
  for (const std::string& folder : folders)
    if (holdsScenes(folder)) {
      found.scenesDir = folder + "/scenes";
      found.fontFile = folder + "/" + kFont;
      break;
    }
  if (const char* s = std::getenv("FURROW_SCENES"); s && *s) found.scenesDir = s;
  if (found.scenesDir.empty()) {
    std::string looked;
    for (size_t i = 0; i < folders.size(); ++i)
      looked += (i == 0 ? "" : i + 1 == folders.size() ? " and " : ", ") + printable(folders[i]) + "/scenes";
    found.error = "cannot find the game's scenes (looked in " + looked +
                  "): reinstall the game, or set FURROW_SCENES to a folder of scenes";
  }
  return found;
}

}  // namespace furrow::app
