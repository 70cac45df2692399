// Storing a value a key already has: no write when the file is known to hold it, and a whole write
// whenever the file may not (it was damaged, or the last write failed).
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>

#include "engine/log.h"
#include "engine/prefs.h"

namespace furrow {
namespace {

namespace fs = std::filesystem;

class PrefsUnchanged : public ::testing::Test {
 protected:
  void SetUp() override {
    char pattern[] = "/tmp/furrow-prefs-same-XXXXXX";
    ASSERT_NE(::mkdtemp(pattern), nullptr);
    dir_ = pattern;
    log_.setEcho(false);
  }
  void TearDown() override {
    std::error_code ec;
    fs::remove_all(dir_, ec);
  }
  // Every save renames a new file over the old one, so a file dated long ago that still is has not
  // been written. (Inode numbers would not tell: a freed one is handed out again at once.)
  void backdate() const { fs::last_write_time(dir_ / "progress", kLongAgo); }
  bool written() const { return fs::last_write_time(dir_ / "progress") != kLongAgo; }
  static inline const fs::file_time_type kLongAgo = fs::file_time_type::clock::now() - std::chrono::hours(24 * 365);
  void writeFile(const std::string& text) const { std::ofstream(dir_ / "progress", std::ios::binary) << text; }
  // What a new run reads, and whether it had to warn.
  std::map<std::string, int, std::less<>> reread(bool& warned) const {
    Log quiet;
    quiet.setEcho(false);
    Prefs next(quiet);
    next.open(dir_);
    warned = !quiet.recent().empty();
    return next.all();
  }

  fs::path dir_;
  Log log_;
};

TEST_F(PrefsUnchanged, AStoredValueIsNotWrittenAgainButTheListenerHearsOfIt) {
  writeFile("# furrow progress 1\nLevelSuccess=0\nUnlockedLevels=3\n");
  auto store = std::make_unique<Prefs>(log_);
  Prefs& prefs = *store;
  prefs.open(dir_);
  int heard = 0;
  prefs.setListener([&](const std::string&, int) { ++heard; });
  backdate();
  prefs.setInt("LevelSuccess", 0);
  prefs.setInt("UnlockedLevels", 3);
  EXPECT_FALSE(written()) << "an unchanged value was written";
  EXPECT_EQ(heard, 2);

  // A new value, a new key, and 0 for a key that is absent (it reads 0 but is not stored) are writes.
  for (auto [key, value] : {std::pair{"UnlockedLevels", 4}, std::pair{"Earning", 10}, std::pair{"TimesUp", 0}}) {
    backdate();
    prefs.setInt(key, value);
    EXPECT_TRUE(written()) << key << " was not written";
  }
  bool warned = true;
  store.reset();  // the run ends
  EXPECT_EQ(reread(warned), (std::map<std::string, int, std::less<>>{
                                {"Earning", 10}, {"LevelSuccess", 0}, {"TimesUp", 0}, {"UnlockedLevels", 4}}));
  EXPECT_FALSE(warned);
}

TEST_F(PrefsUnchanged, AfterADamagedFileEvenAStoredValueWritesAWholeCleanFile) {
  writeFile("# furrow progress 1\nUnlockedLevels=3\nbroken line\n");
  auto store = std::make_unique<Prefs>(log_);
  Prefs& prefs = *store;
  prefs.open(dir_);
  ASSERT_EQ(prefs.getInt("UnlockedLevels"), 3);
  prefs.setInt("UnlockedLevels", 3);
  bool warned = true;
  store.reset();  // the run ends
  EXPECT_EQ(reread(warned), (std::map<std::string, int, std::less<>>{{"UnlockedLevels", 3}}));
  EXPECT_FALSE(warned) << "the damaged file is still there";
}

TEST_F(PrefsUnchanged, AfterAFailedWriteAStoredValueIsWrittenOnceTheFolderTakesWritesAgain) {
  auto store = std::make_unique<Prefs>(log_);
  Prefs& prefs = *store;
  prefs.open(dir_);
  prefs.setInt("UnlockedLevels", 2);
  // A folder in the file's place makes the next write fail (even for root): it is not replaced.
  fs::remove(dir_ / "progress");
  fs::create_directories(dir_ / "progress" / "inside");
  prefs.setInt("UnlockedLevels", 3);
  ASSERT_EQ(prefs.getInt("UnlockedLevels"), 3);
  ASSERT_TRUE(fs::is_directory(dir_ / "progress" / "inside"));
  fs::remove_all(dir_ / "progress");
  prefs.setInt("UnlockedLevels", 3);
  bool warned = true;
  store.reset();  // the run ends
  EXPECT_EQ(reread(warned), (std::map<std::string, int, std::less<>>{{"UnlockedLevels", 3}}));
}

}  // namespace
}  // namespace furrow
