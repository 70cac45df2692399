// The game played from a hostile data folder: damaged settings, ads, links and progress files, and
// folders that are missing, cannot be made, are read-only or full. Each session goes through the
// shipped scenes as a player would (main menu, level selection, level 1 to its results, main menu
// again) and must never crash, report each problem once, keep playing (from memory where nothing
// can be written) and lose nothing it could read.
#include <gtest/gtest.h>
#include <sched.h>
#include <sys/mount.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>

#include "content/autopilot/Autopilot.h"
#include "engine/data_folder.h"
#include "engine/prefs.h"
#include "engine/settings.h"
#include "game/Game.h"
#include "game/state/Progress.h"
#include "support/SceneFixture.h"

namespace furrow {
namespace {

namespace fs = std::filesystem;

std::string readFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

bool writeFile(const fs::path& path, const std::string& text) {
  std::ofstream out(path, std::ios::binary);
  out << text;
  return static_cast<bool>(out.flush());
}

// What one session saw and left.
struct Session {
  std::vector<std::string> warnings;
  bool level1Passed = false;
  int earning = 0;                                   // what level 1 paid
  std::map<std::string, int, std::less<>> progress;  // the store as the session ended

  int warningsNaming(const std::string& text) const {
    return static_cast<int>(std::count_if(warnings.begin(), warnings.end(),
                                          [&](const std::string& w) { return w.find(text) != std::string::npos; }));
  }
};

// One session in the data folder `dir`, as a new run of the game.
Session play(const std::string& dir) {
  Session s;
  test::SceneFixture world(dir);
  Engine& engine = world.engine();
  Settings::load(engine.dataFolder(), engine.log());  // what the windowed game reads first
  world.loadShipped("MainMenu");
  world.frames(30);
  world.loadShipped("LevelSelection");
  world.frames(10);
  game::chooseLevel(world.engine(), 1);
  world.loadShipped("Gameplay");
  content::Autopilot pilot(engine);
  bool ended = false;
  pilot.onResult = [&](const content::LevelResult& r) {
    s.level1Passed = r.passed;
    ended = true;
  };
  pilot.playCurrent(-1);
  for (int f = 0; f < 60 * 120 && !ended; ++f) {
    pilot.beforeFrame();
    engine.frame(engine.headlessFrameTime());
  }
  world.frames(10);  // the results screen stores the earnings
  s.earning = engine.prefs().getInt(game::keys::Earning);
  world.loadShipped("MainMenu");  // reads the links again
  world.frames(30);
  for (auto& [level, text] : engine.log().recent())
    if (level == LogLevel::Warning) s.warnings.push_back(text);
  s.progress = engine.prefs().all();
  return s;
}

int saturatedSum(long long a, long long b) { return static_cast<int>(std::clamp<long long>(a + b, INT_MIN, INT_MAX)); }

// ---- Damaged files --------------------------------------------------------------------------------

const std::string kProgressHeader = "# furrow progress 1\n";

std::string garbage(size_t n) {
  std::mt19937 random(12345);
  std::string out(n, '\0');
  for (char& c : out) c = static_cast<char>(random());
  return out;
}

// One kind of damage, as it looks in each file.
struct Damage {
  const char* name;
  std::string settings, ads, links, progress;
  bool progressDamaged;  // false: every line of the progress file is well formed, whatever it says
  int readableTotal;     // the total earnings the progress file holds in a line that can be read
};

void PrintTo(const Damage& d, std::ostream* os) { *os << d.name; }

const std::string kLongLine(1 << 20, 'x');

const Damage kDamages[] = {
    {"Truncated", R"({"musicVolume": 0.5, "steer)", R"({"testMode": false, "bannerId": "ca-app)",
     R"({"privacy": "https://a.exa)", kProgressHeader + "ToatlEarning=777\nUnlockedLev", true, 777},
    {"Empty", "", "", "", "", true, 0},
    {"BinaryGarbage", garbage(4096), garbage(4096), garbage(4096), kProgressHeader + garbage(4096), true, 0},
    {"VeryLongLine", kLongLine, kLongLine, kLongLine, kProgressHeader + "ToatlEarning=777\n" + kLongLine + "\n", true,
     777},
    {"HugeNumbers", R"({"musicVolume": 1e400, "steering": "wheel"})", R"({"testMode": 1e400})", R"({"privacy": 1e400})",
     kProgressHeader + "ToatlEarning=777\nUnlockedLevels=99999999999999999999\n", true, 777},
    {"Negative", R"({"effectsVolume": -1})", R"({"testMode": -1})", R"({"store": -1})",
     kProgressHeader + "ToatlEarning=-100\nUnlockedLevels=-5\nOneStars=-1\n", false, -100},
    {"OutOfRange", R"({"quality": "ultra", "effectsVolume": 2})", R"({"bannerId": ["not", "a", "text"]})",
     R"({"social": "file:///etc/passwd"})",
     kProgressHeader + "ToatlEarning=2147483647\nUnlockedLevels=2147483647\nLevelSuccess=7\n", false, INT_MAX},
};

class DamagedFiles : public ::testing::TestWithParam<Damage> {
 protected:
  void SetUp() override {
    dir_ = fs::temp_directory_path() /
           ("furrow-hostile-" + std::string(GetParam().name) + "-" + std::to_string(::getpid()));
    fs::remove_all(dir_);
    fs::create_directories(dir_);
  }
  void TearDown() override { fs::remove_all(dir_); }
  fs::path dir_;
};

TEST_P(DamagedFiles, AreReportedOnceAndThePlayGoesOnLosingNothingReadable) {
  const Damage& d = GetParam();
  const struct {
    const char* name;
    const std::string& text;
  } files[] = {{"settings.json", d.settings}, {"ads.json", d.ads}, {"links.json", d.links}, {"progress", d.progress}};
  for (auto& f : files) ASSERT_TRUE(writeFile(dir_ / f.name, f.text));

  Session s = play(dir_.string());

  EXPECT_TRUE(s.level1Passed);
  for (auto& f : files) {
    bool damaged = f.name != std::string("progress") || d.progressDamaged;
    EXPECT_EQ(s.warningsNaming((dir_ / f.name).string()), damaged ? 1 : 0) << f.name;
  }
  // The game never writes the settings (headless), ads or links files: they stay as they were.
  EXPECT_EQ(readFile(dir_ / "settings.json"), d.settings);
  EXPECT_EQ(readFile(dir_ / "ads.json"), d.ads);
  EXPECT_EQ(readFile(dir_ / "links.json"), d.links);
  // A damaged progress file is kept whole; what could be read of it is carried on.
  if (d.progressDamaged) {  // whole, up to the first MiB the game reads of a progress file
    EXPECT_EQ(readFile(dir_ / "progress.damaged.1"), d.progress.substr(0, size_t{1} << 20));
  }
  EXPECT_EQ(s.progress["ToatlEarning"], saturatedSum(d.readableTotal, s.earning));
  // Values out of range are brought back where they are used.
  EXPECT_GE(s.progress["UnlockedLevels"], 1);
  EXPECT_LE(s.progress["UnlockedLevels"], 10);
  // The store on disk says what the session ended with.
  Log quiet;
  quiet.setEcho(false);
  Prefs reread(quiet);
  reread.open(dir_.string());
  EXPECT_EQ(reread.all(), s.progress);
}

INSTANTIATE_TEST_SUITE_P(EachFile, DamagedFiles, ::testing::ValuesIn(kDamages),
                         [](const auto& param) { return std::string(param.param.name); });

// ---- Data folders that cannot be used ---------------------------------------------------------------

// A tiny file system of its own at `dir`, in a mount namespace of this process alone, so that it
// goes away with the process whatever happens. Empty on success, else why it cannot be had.
std::string mountTmpfs(const fs::path& dir, const std::string& options) {
  static const std::string privateMounts = [] {
    if (::unshare(CLONE_NEWNS) != 0) return std::string("cannot have mounts of its own: ") + std::strerror(errno);
    if (::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0)
      return std::string("cannot make its mounts private: ") + std::strerror(errno);
    return std::string();
  }();
  if (!privateMounts.empty()) return privateMounts;
  if (::mount("tmpfs", dir.c_str(), "tmpfs", 0, options.c_str()) != 0)
    return "cannot mount a tmpfs: " + std::string(std::strerror(errno));
  return "";
}

class UnusableFolder : public ::testing::Test {
 protected:
  void SetUp() override {
    root_ = fs::temp_directory_path() / ("furrow-unusable-" + std::to_string(::getpid()));
    fs::remove_all(root_);
    fs::create_directories(root_ / "data");
  }
  void TearDown() override {
    ::umount2((root_ / "data").c_str(), MNT_DETACH);
    fs::remove_all(root_);
  }
  fs::path data() const { return root_ / "data"; }
  // Makes the data folder a small file system holding a good progress file.
  void smallFileSystemWithProgress(const std::string& progress = "", const char* size = "size=64k") {
    std::string why = mountTmpfs(data(), size);
    if (!why.empty()) GTEST_SKIP() << why << " (needs root in a system that allows mounts)";
    ASSERT_TRUE(writeFile(data() / "progress", progress.empty() ? kKept : progress));
  }
  void fillTheDisk() {
    std::ofstream filler(data() / "filler", std::ios::binary);
    std::string block(4096, 'f');
    while (filler.write(block.data(), static_cast<std::streamsize>(block.size())) && filler.flush()) {
    }
  }
  // A session that can read the progress file but not replace it: the values it had are read,
  // the file stays as it was, the play goes on in memory and says so once.
  void expectPlayInMemory(const Session& s) {
    EXPECT_TRUE(s.level1Passed);
    EXPECT_EQ(s.progress.at("ToatlEarning"), 777 + s.earning);
    EXPECT_EQ(s.progress.at("LevelSuccess"), 1);
    EXPECT_EQ(readFile(data() / "progress"), kKept);
    EXPECT_EQ(s.warningsNaming("kept in memory"), 1);
    EXPECT_EQ(s.warnings.size(), 1u);
  }
  const std::string kKept = kProgressHeader + "ToatlEarning=777\nUnlockedLevels=3\n";
  fs::path root_;
};

TEST_F(UnusableFolder, AMissingFolderIsMadeAndUsed) {
  fs::path nested = data() / "not" / "yet";
  Session s = play(nested.string());
  EXPECT_TRUE(s.level1Passed);
  EXPECT_TRUE(s.warnings.empty());
  EXPECT_NE(readFile(nested / "progress").find("LevelSuccess=1\n"), std::string::npos);
}

TEST_F(UnusableFolder, AFolderThatCannotBeMadeKeepsProgressInMemory) {
  ASSERT_TRUE(writeFile(root_ / "file", "a file where the folder would go"));
  Session s = play((root_ / "file" / "data").string());
  EXPECT_TRUE(s.level1Passed);
  EXPECT_EQ(s.progress.at("LevelSuccess"), 1);
  EXPECT_EQ(s.warnings.size(), 1u);
  EXPECT_EQ(s.warningsNaming("kept in memory"), 1);
}

TEST_F(UnusableFolder, AReadOnlyFolderIsReadAndTheRestIsKeptInMemory) {
  smallFileSystemWithProgress();
  if (IsSkipped()) return;
  // A read-only file system stops even a user whom permissions do not stop.
  ASSERT_EQ(::mount(nullptr, data().c_str(), nullptr, MS_REMOUNT | MS_RDONLY, nullptr), 0) << std::strerror(errno);
  expectPlayInMemory(play(data().string()));
}

TEST_F(UnusableFolder, AFullDiskKeepsTheOldFileAndPlaysOnInMemory) {
  smallFileSystemWithProgress();
  if (IsSkipped()) return;
  fillTheDisk();
  expectPlayInMemory(play(data().string()));

  // Once there is room again, the next session's first write stores everything.
  fs::remove(data() / "filler");
  Session again = play(data().string());
  EXPECT_TRUE(again.warnings.empty());
  EXPECT_EQ(again.progress.at("ToatlEarning"), 777 + again.earning);
  EXPECT_NE(readFile(data() / "progress").find("LevelSuccess=1\n"), std::string::npos);
}

// A big progress file as an editor or a sync tool leaves it ("\r\n" line ends, a spaced "="), or
// damaged besides, on a nearly full disk. What it says is read either way; a damaged file is not
// replaced while no copy of it can be kept, and once there is room the copy is kept and the file
// replaced with everything read and played since.
struct BigFileCase {
  const char* name;
  bool damaged;
};

void PrintTo(const BigFileCase& c, std::ostream* os) { *os << c.name; }

class BigProgressOnAFullDisk : public UnusableFolder, public ::testing::WithParamInterface<BigFileCase> {};

TEST_P(BigProgressOnAFullDisk, KeepsWhatItSaysAndReplacesItOnlyOnceItIsSafe) {
  std::string big = "# furrow progress 1\r\nToatlEarning = 99000\r\nUnlockedLevels=9\r\n";
  for (int i = 0; big.size() < size_t{42} * 1024; ++i)
    big += "Note" + std::to_string(i) + "=" + std::to_string(i) + "\r\n";
  if (GetParam().damaged) big += "a line the game never wrote\r\n";
  smallFileSystemWithProgress(big, "size=256k");  // room for the file, a new one and a copy
  if (IsSkipped()) return;
  fillTheDisk();

  Session full = play(data().string());
  EXPECT_TRUE(full.level1Passed);
  EXPECT_EQ(full.progress.at("ToatlEarning"), 99000 + full.earning);
  EXPECT_EQ(full.progress.at("Note7"), 7);
  EXPECT_TRUE(readFile(data() / "progress") == big) << "replaced on a full disk";
  EXPECT_EQ(full.warningsNaming("kept in memory"), 1);
  EXPECT_EQ(full.warnings.size(), 1u);

  fs::remove(data() / "filler");
  Session roomy = play(data().string());
  // The full session's play was in memory only; the file it left is read whole again.
  EXPECT_EQ(roomy.warnings.size(), GetParam().damaged ? 1u : 0u);
  EXPECT_EQ(roomy.progress.at("ToatlEarning"), 99000 + roomy.earning);
  EXPECT_EQ(roomy.progress.at("Note7"), 7);
  EXPECT_NE(readFile(data() / "progress").find("\nToatlEarning=" + std::to_string(99000 + roomy.earning) + "\n"),
            std::string::npos);
  EXPECT_EQ(fs::exists(data() / "progress.damaged.1"), GetParam().damaged);
  if (GetParam().damaged) {
    EXPECT_TRUE(readFile(data() / "progress.damaged.1") == big);
  }
}

INSTANTIATE_TEST_SUITE_P(, BigProgressOnAFullDisk,
                         ::testing::Values(BigFileCase{"EditedLineEnds", false}, BigFileCase{"Damaged", true}),
                         [](const auto& i) { return std::string(i.param.name); });

}  // namespace
}  // namespace furrow
