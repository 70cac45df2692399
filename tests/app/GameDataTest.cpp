// Where the program looks for its scenes and font: beside its own folder first, then the install
// prefix (a folder of this test's build, for the test), with FURROW_SCENES naming other scenes.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>

#include "app/GameData.h"

namespace furrow::app {
namespace {

namespace fs = std::filesystem;

void makeDataFolder(const fs::path& folder) {
  fs::create_directories(folder / "scenes");
  std::ofstream(folder / "scenes" / "build") << "startup.json Startup\n";
}

// One test walking its cases in turn: they share the install prefix's folder, which a parallel run
// of separate tests would make and remove under each other.
TEST(GameData, IsFoundBesideTheProgramThenUnderThePrefixAndFurrowScenesNamesOtherScenes) {
  const fs::path prefix = FURROW_INSTALL_DATADIR;
  const fs::path root = fs::temp_directory_path() / ("furrow-game-data-" + std::to_string(::getpid()));
  const fs::path program = root / "opt" / "bin";  // its data folder would be root/opt/share/furrow
  const fs::path beside = root / "opt" / "share" / "furrow";
  const fs::path other = root / "other-scenes";
  const std::optional<std::string> keptScenes =
      std::getenv("FURROW_SCENES") ? std::optional<std::string>(std::getenv("FURROW_SCENES")) : std::nullopt;

  struct Case {
    const char* what;
    bool besideHasData, prefixHasData, programKnown, scenesSet;
    enum { Beside, Prefix, Other, Nowhere } scenesFrom, fontFrom;
  };
  const Case cases[] = {
      {"an installed or unpacked copy", true, false, true, false, Case::Beside, Case::Beside},
      {"both: the copy beside the program wins", true, true, true, false, Case::Beside, Case::Beside},
      {"a program copied away from its data", false, true, true, false, Case::Prefix, Case::Prefix},
      {"no program folder (a build without the platform)", true, true, false, false, Case::Prefix, Case::Prefix},
      {"FURROW_SCENES over an installed copy", true, false, true, true, Case::Other, Case::Beside},
      {"FURROW_SCENES and no data folder", false, false, true, true, Case::Other, Case::Nowhere},
      {"nothing anywhere", false, false, true, false, Case::Nowhere, Case::Nowhere},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    fs::remove_all(root);
    fs::remove_all(prefix);
    fs::create_directories(program);
    if (c.besideHasData) makeDataFolder(beside);
    if (c.prefixHasData) makeDataFolder(prefix);
    if (c.scenesSet)
      ::setenv("FURROW_SCENES", other.c_str(), 1);
    else
      ::unsetenv("FURROW_SCENES");

    GameData found = findGameData(c.programKnown ? program.string() + "/" : "");

    auto folderOf = [&](auto from) -> std::string {
      return from == Case::Beside ? beside.string() : from == Case::Prefix ? prefix.string() : "";
    };
    if (c.scenesFrom == Case::Nowhere) {
      EXPECT_EQ(found.scenesDir, "");
      // The message says where it looked, beside the program first, and what to do.
      size_t besideAt = found.error.find(beside.string() + "/scenes"), prefixAt = found.error.find(prefix.string());
      EXPECT_NE(besideAt, std::string::npos) << found.error;
      EXPECT_NE(prefixAt, std::string::npos) << found.error;
      EXPECT_LT(besideAt, prefixAt) << found.error;
      EXPECT_NE(found.error.find("FURROW_SCENES"), std::string::npos) << found.error;
    } else {
      EXPECT_EQ(found.error, "");
      EXPECT_EQ(found.scenesDir, c.scenesFrom == Case::Other ? other.string() : folderOf(c.scenesFrom) + "/scenes");
    }
    EXPECT_EQ(found.fontFile, c.fontFrom == Case::Nowhere ? "" : folderOf(c.fontFrom) + "/fonts/DejaVuSans.ttf");
  }
  fs::remove_all(root);
  fs::remove_all(prefix);
  if (keptScenes)
    ::setenv("FURROW_SCENES", keptScenes->c_str(), 1);
  else
    ::unsetenv("FURROW_SCENES");
}

}  // namespace
}  // namespace furrow::app
