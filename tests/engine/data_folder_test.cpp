// The data folder as one game keeps it: one game at a time (a second reads but never writes, and a
// game that dies lets the folder go), pinned once found (a folder moved or a parent swapped for a link
// mid-run keeps every save where the folder is), made durably where missing, and cleared of the
// temporaries a killed run left of the game's own files.
#include <gtest/gtest.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>

#include "engine/data_folder.h"
#include "engine/log.h"
#include "engine/prefs.h"

namespace furrow {
namespace {

namespace fs = std::filesystem;

std::string readFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

class DataFolderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    char pattern[] = "/tmp/furrow-folder-XXXXXX";
    ASSERT_NE(::mkdtemp(pattern), nullptr);
    root_ = pattern;
    log_.setEcho(false);
  }
  void TearDown() override {
    std::error_code ec;
    fs::remove_all(root_, ec);
  }
  std::set<std::string> names(const fs::path& dir) const {
    std::set<std::string> out;
    for (auto& e : fs::directory_iterator(dir)) out.insert(e.path().filename().string());
    return out;
  }
  fs::path root_;
  Log log_;
};

// A window left open while the whole game is played in another: the one that came second never
// writes, so what the first keeps is never overwritten, and it says why in the player's words.
TEST_F(DataFolderTest, ASecondGameOnTheFolderReadsButNeverWrites) {
  const std::string dir = (root_ / "data").string();
  DataFolder first, second;
  first.open(dir);
  second.open(dir);
  ASSERT_TRUE(first.writable()) << first.problem();
  EXPECT_TRUE(second.heldByAnotherGame());
  EXPECT_FALSE(second.writable());
  EXPECT_TRUE(second.readable());
  EXPECT_NE(second.problem().find("another game is using the data folder " + dir), std::string::npos)
      << second.problem();

  Prefs played(log_), leftOpen(log_);
  played.open(first);
  leftOpen.open(second);
  played.setInt("UnlockedLevels", 10);
  played.setInt("ToatlEarning", 4500);
  leftOpen.setInt("UnlockedLevels", 1);
  EXPECT_EQ(readFile(fs::path(dir) / "progress"), "# furrow progress 1\nToatlEarning=4500\nUnlockedLevels=10\n");
  EXPECT_FALSE(leftOpen.keeping());
  EXPECT_EQ(leftOpen.notKeptWhy(), "saving.otherGame");
  EXPECT_EQ(second.unsaved().count("progress"), 1u);
  EXPECT_TRUE(played.keeping());
}

// The lock belongs to the process: when a game dies, however it dies, the kernel lets it go.
TEST_F(DataFolderTest, AGameThatIsKilledLetsTheFolderGo) {
  const std::string dir = (root_ / "data").string();
  int ready[2];
  ASSERT_EQ(::pipe(ready), 0);
  pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    ::prctl(PR_SET_PDEATHSIG, SIGKILL);
    DataFolder held;
    held.open(dir);
    char c = held.writable() ? 'y' : 'n';
    if (::write(ready[1], &c, 1) != 1) ::_exit(1);
    for (;;) ::pause();
  }
  char c = 0;
  ASSERT_EQ(::read(ready[0], &c, 1), 1);
  ASSERT_EQ(c, 'y');
  DataFolder meanwhile;
  meanwhile.open(dir);
  EXPECT_TRUE(meanwhile.heldByAnotherGame());

  ::kill(child, SIGKILL);
  ::waitpid(child, nullptr, 0);
  ::close(ready[0]);
  ::close(ready[1]);
  DataFolder after;
  after.open(dir);
  EXPECT_TRUE(after.writable()) << after.problem();
}

// Found once, by its path: a parent swapped for a link in the middle of a run cannot send a save
// elsewhere, and a folder made where there was none is used from then on.
TEST_F(DataFolderTest, SavesGoWhereTheFolderWasFoundWhateverHappensToItsPath) {
  fs::create_directories(root_ / "elsewhere" / "data");
  DataFolder folder;
  folder.open((root_ / "home" / "data").string());  // made, with the folder above it
  ASSERT_TRUE(folder.writable()) << folder.problem();
  fs::rename(root_ / "home", root_ / "moved");
  fs::create_directory_symlink(root_ / "elsewhere", root_ / "home");

  Prefs prefs(log_);
  prefs.open(folder);
  prefs.setInt("UnlockedLevels", 4);
  EXPECT_EQ(readFile(root_ / "moved" / "data" / "progress"), "# furrow progress 1\nUnlockedLevels=4\n");
  EXPECT_TRUE(fs::is_empty(root_ / "elsewhere" / "data"));
  EXPECT_TRUE(log_.recent().empty());
}

// A killed run leaves the temporary of the file it was writing; the next game to hold the folder
// removes those of its own names, and nothing else. A game that does not hold the folder removes
// nothing: the temporary may be the other game's write in flight.
TEST_F(DataFolderTest, TemporariesOfTheGamesOwnFilesAreRemovedByTheGameThatHoldsTheFolder) {
  const fs::path dir = root_ / "data";
  fs::create_directories(dir / "progress.tmp-9-9-9");  // a folder: not something the game made
  const std::set<std::string> stale = {"progress.tmp-4242-0-1a2b3c", "settings.json.tmp-17-3-ff",
                                       "ScreenShot_3.png.tmp-5-0-abc", "progress.damaged.2.tmp-5-1-0"};
  const std::set<std::string> others = {"notes.tmp-1-2-ff", "progress.tmp", "progress.tmp-x-1-2", "progress.tmp-9-9-9"};
  for (const auto& set : {stale, others})
    for (const std::string& name : set)
      if (!fs::exists(dir / name)) std::ofstream(dir / name) << "left behind\n";

  DataFolder holder;
  holder.open(dir.string());
  DataFolder second;
  second.open(dir.string());  // finds the folder held: removes nothing
  std::set<std::string> expected = others;
  expected.insert(DataFolder::kLockName);
  EXPECT_EQ(names(dir), expected);

  for (const std::string& name : stale) std::ofstream(dir / name) << "left behind\n";
  second.open(dir.string());
  EXPECT_EQ(names(dir).size(), expected.size() + stale.size());
}

TEST(DataFolderNames, TheGamesOwnNamesAreKnown) {
  struct Case {
    const char* name;
    bool owned;
  };
  const Case cases[] = {
      {"progress", true},
      {"progress.damaged", true},
      {"progress.damaged.12", true},
      {"settings.json", true},
      {"settings.damaged", true},
      {"ads.json", true},
      {"links.json", true},
      {"furrow.lock", true},
      {"ScreenShot_7.png", true},
      {"progress.tmp-1-2-ff", true},
      {"my-capture.png", false},
      {"ScreenShot_.png", false},
      {"ScreenShot_x.png", false},
      {"progress.damaged.x", false},
      {"notes.tmp-1-2-ff", false},
      {"progress.tmp", false},
      {"Progress", false},
  };
  for (const Case& c : cases) EXPECT_EQ(DataFolder::ownedName(c.name), c.owned) << c.name;
}

}  // namespace
}  // namespace furrow
