// The main menu's one line that tells the player progress is not being kept: shown for each way the
// store can stop keeping it, hidden while it keeps it, and following a problem that comes or goes
// while the menu is up.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>

#include "engine/data_folder.h"
#include "engine/prefs.h"
#include "engine/ui.h"
#include "support/SceneFixture.h"

namespace furrow {
namespace {

namespace fs = std::filesystem;

class SavingNotice : public ::testing::Test {
 protected:
  void SetUp() override {
    char pattern[] = "/tmp/furrow-notice-XXXXXX";
    ASSERT_NE(::mkdtemp(pattern), nullptr);
    root_ = pattern;
  }
  void TearDown() override {
    std::error_code ec;
    fs::remove_all(root_, ec);
  }
  // The notice as the shipped main menu shows it: empty while hidden.
  static std::string shown(test::SceneFixture& world) {
    GameObject& notice = world.object("/Canvas/Saving Notice");
    return notice.activeInHierarchy() ? notice.getComponent<Text>()->text : "";
  }
  fs::path root_;
};

struct NoticeCase {
  const char* name;
  // Prepares `root` and returns the data folder the game is given.
  std::function<fs::path(const fs::path& root)> folder;
  const char* expected;  // part of the line shown, or "" for none
};

void PrintTo(const NoticeCase& c, std::ostream* os) { *os << c.name; }

class SavingNoticeCases : public SavingNotice, public ::testing::WithParamInterface<NoticeCase> {};

TEST_P(SavingNoticeCases, ShowsOneLineOnlyWhileProgressIsNotKept) {
  test::SceneFixture world(GetParam().folder(root_).string());
  world.engine().log().setEcho(false);
  world.loadShipped("MainMenu");
  world.frames(2);
  std::string line = shown(world);
  if (*GetParam().expected == 0) {
    EXPECT_EQ(line, "");
  } else {
    EXPECT_TRUE(line.starts_with("Progress is not being saved: ")) << line;
    EXPECT_NE(line.find(GetParam().expected), std::string::npos) << line;
  }
}

INSTANTIATE_TEST_SUITE_P(, SavingNoticeCases,
                         ::testing::Values(NoticeCase{"WritableFolder", [](const fs::path& r) { return r / "data"; },
                                                      ""},
                                           NoticeCase{"FolderCannotBeMade",
                                                      [](const fs::path& r) {
                                                        std::ofstream(r / "file") << "not a folder";
                                                        return r / "file" / "data";
                                                      },
                                                      "its folder cannot be used"},
                                           NoticeCase{"ProgressCannotBeRead",
                                                      [](const fs::path& r) {
                                                        fs::create_directories(r / "data" / "progress" / "inside");
                                                        return r / "data";
                                                      },
                                                      "the progress file cannot be read"}),
                         [](const auto& i) { return std::string(i.param.name); });

TEST_F(SavingNotice, SaysWhenAnotherGameHoldsTheProgress) {
  DataFolder first;
  first.open((root_ / "data").string());
  test::SceneFixture world((root_ / "data").string());
  world.engine().log().setEcho(false);
  world.loadShipped("MainMenu");
  world.frames(2);
  EXPECT_EQ(shown(world), "Progress is not being saved: another game is open with the same progress.");
}

TEST_F(SavingNotice, FollowsTheStorageProblemThePlatformReportsWhileTheMenuIsUp) {
  test::SceneFixture world((root_ / "data").string());
  world.loadShipped("MainMenu");
  world.frames(2);
  EXPECT_EQ(shown(world), "");
  world.engine().prefs().setStorageProblem("saving.browserRefuses");
  world.frames(1);
  EXPECT_EQ(shown(world), "Progress is not being saved: this browser does not let the game store it.");
  world.engine().prefs().setStorageProblem("");
  world.frames(1);
  EXPECT_EQ(shown(world), "");
}

}  // namespace
}  // namespace furrow
