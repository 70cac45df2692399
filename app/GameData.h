// Where the game's own files are: its scenes and its font, in one folder laid out as installed
// (share/furrow/ beside the program's bin/ folder), so a copy of the game works wherever it lies.
#pragma once

#include <string>
#include <vector>

namespace furrow::app {

struct GameData {
  std::string scenesDir;  // the build list and the scene files
  std::string fontFile;   // the texts' font; empty when no data folder was found
  std::string error;      // set when no scenes can be found: where they were looked for, what to do
};

// The folders a data folder is looked for in, in turn: share/furrow beside the program's folder
// (`programFolder`, empty when it cannot be told), then under the install prefix.
std::vector<std::string> dataFolders(const std::string& programFolder);

// The first of dataFolders() that holds scenes/build. FURROW_SCENES, when set, names the scenes
// folder instead (the font still comes from the data folder, if there is one).
GameData findGameData(const std::string& programFolder);

}  // namespace furrow::app
