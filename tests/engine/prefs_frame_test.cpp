// Progress stored during a frame is written once, at the frame's end: nothing reaches the disk while
// the frame runs, and everything it stored is on disk when the next frame starts.
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <functional>

#include "engine/engine.h"
#include "engine/prefs.h"
#include "support/SceneFixture.h"

namespace furrow {
namespace {

namespace fs = std::filesystem;

// Runs a test's code in its update, once per frame.
class Storer : public Component {
 public:
  std::function<void(Prefs&)> each;
  void update() override {
    if (each) each(engine().prefs());
  }
};

class PrefsInAFrame : public ::testing::Test {
 protected:
  PrefsInAFrame() : dir_(makeDir()), world(dir_.string()) {
    world.load(R"({ "objects": [] })");
    storer = &world.scene().createObject("Storer").addComponent<Storer>();
  }
  ~PrefsInAFrame() override {
    std::error_code ec;
    fs::remove_all(dir_, ec);
  }
  static fs::path makeDir() {
    char pattern[] = "/tmp/furrow-prefs-frame-XXXXXX";
    EXPECT_NE(::mkdtemp(pattern), nullptr);
    return pattern;
  }
  // Every save renames a new file over the old one, so a file dated long ago that still is has not
  // been written since.
  void backdate() const { fs::last_write_time(dir_ / "progress", kLongAgo); }
  bool written() const { return fs::last_write_time(dir_ / "progress") != kLongAgo; }
  static inline const fs::file_time_type kLongAgo = fs::file_time_type::clock::now() - std::chrono::hours(24 * 365);
  // What a run started now would read.
  std::map<std::string, int, std::less<>> onDisk() const {
    Log quiet;
    quiet.setEcho(false);
    Prefs next(quiet);
    next.open(dir_.string());
    return next.all();
  }

  fs::path dir_;
  test::SceneFixture world;
  Storer* storer = nullptr;
};

TEST_F(PrefsInAFrame, StoresOfAFrameReachTheDiskTogetherAtItsEnd) {
  // Outside a frame a store is written before it returns.
  world.engine().prefs().setInt("Gone", 7);
  ASSERT_EQ(onDisk().at("Gone"), 7);
  backdate();

  bool writtenDuringFrame = true;
  std::map<std::string, int, std::less<>> seenDuringFrame;
  storer->each = [&](Prefs& prefs) {
    prefs.setInt("Earning", 300);
    prefs.setInt("UnlockedLevels", 2);
    prefs.deleteKey("Gone");
    EXPECT_EQ(prefs.getInt("Earning"), 300) << "a stored value reads back at once";
    writtenDuringFrame = written();
    seenDuringFrame = onDisk();
    storer->each = nullptr;
  };
  world.frames(1);
  EXPECT_FALSE(writtenDuringFrame) << "a store was written in the middle of the frame";
  EXPECT_EQ(seenDuringFrame, (std::map<std::string, int, std::less<>>{{"Gone", 7}}));
  EXPECT_TRUE(written());
  EXPECT_EQ(onDisk(), (std::map<std::string, int, std::less<>>{{"Earning", 300}, {"UnlockedLevels", 2}}));

  // A frame that stores only what is already stored writes nothing.
  backdate();
  storer->each = [](Prefs& prefs) { prefs.setInt("Earning", 300); };
  world.frames(2);
  EXPECT_FALSE(written());
}

}  // namespace
}  // namespace furrow
