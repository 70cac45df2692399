// The progress store: the file format, damaged files, folders that cannot be written, and the
// durable write underneath.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <climits>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <sstream>

#include "engine/data_folder.h"
#include "engine/log.h"
#include "engine/prefs.h"

namespace furrow {
namespace {

namespace fs = std::filesystem;
using Values = std::map<std::string, int, std::less<>>;

// Reads in binary, so a "\r" or NUL byte in the file takes part in the comparisons. A file that
// cannot be opened reads as an empty string, the same as an empty file.
std::string readFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Plants a file directly, past the store, so a test can choose any bytes, damaged ones included.
// Old contents are truncated, and the stream closes on return, so a store opened next sees the
// whole text.
void writeFile(const fs::path& path, const std::string& text) {
  std::ofstream out(path, std::ios::binary);
  out << text;
}

// A fresh folder under /tmp for each test, removed afterwards.
class PrefsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // mkdtemp overwrites the X's in place, so the template has to be a writable array and not a
    // pointer to a literal. If it fails, the fatal assertion in SetUp keeps the test body from
    // running with an empty dir_.
    char pattern[] = "/tmp/furrow-prefs-XXXXXX";
    ASSERT_NE(::mkdtemp(pattern), nullptr);
    dir_ = pattern;
    log_.setEcho(false);
  }
  void TearDown() override {
    std::error_code ec;
    // Entries cannot be removed from a folder without write permission on it, so the owner's
    // rights come back first. Both calls take an error_code, so a failed cleanup does not throw
    // out of TearDown.
    fs::permissions(dir_, fs::perms::owner_all, ec);
    fs::remove_all(dir_, ec);
  }
  // Picks out the Warning entries in log order. Tests that demand complete silence check
  // log_.recent() instead, which also catches entries of other levels.
  std::vector<std::string> warnings() const {
    std::vector<std::string> out;
    for (auto& [level, text] : log_.recent())
      if (level == LogLevel::Warning) out.push_back(text);
    return out;
  }
  std::string progress() const { return dir_ / "progress"; }
  std::string damaged(int n = 1) const { return dir_ / ("progress.damaged." + std::to_string(n)); }

  fs::path dir_;
  Log log_;
};

// The exact first line of an intact file, and the whole file once the store has no keys left.
const std::string kHeader = "# furrow progress 1\n";

// Temporary files a durable write left behind in `dir`.
int temporaries(const fs::path& dir) {
  // Each comparison adds 0 or 1. The search matches ".tmp" anywhere in a name, not just at its
  // end, and looks at this folder alone, not at subfolders.
  int n = 0;
  for (auto& e : fs::directory_iterator(dir)) n += e.path().filename().string().find(".tmp") != std::string::npos;
  return n;
}

// The loop stops once the text has passed 1 MiB (1048576 bytes), so "first" lies well inside the
// limit and "last" starts beyond it. The result is the same on each call, which lets the test
// compare a copy against a second call.
std::string bigFile() {
  std::string text = kHeader + "first=1\n";
  for (int i = 0; text.size() <= (1 << 20); ++i) text += "pad" + std::to_string(i) + "=7\n";
  return text + "last=9\n";
}

// One damaged file and what must survive it: `file` is planted byte for byte, and `expected` holds
// the values right after opening, before the test stores its own key "after".
struct DamagedCase {
  const char* name;
  std::string file;
  Values expected;
  std::string problem;  // part of the warning that says what was wrong
};

// GoogleTest finds this by argument lookup and prints the case's name in failures in place of the
// raw bytes of the struct.
void PrintTo(const DamagedCase& c, std::ostream* os) { *os << c.name; }

class DamagedFileTest : public PrefsTest, public ::testing::WithParamInterface<DamagedCase> {};

// Runs once per DamagedCase: plant the file, open it, check values, warning and copy, then store a
// key and open the folder again as a later run would.
TEST_P(DamagedFileTest, ReadsWhatItCanWarnsOnceAndKeepsTheDamagedFile) {
  const DamagedCase& c = GetParam();
  writeFile(progress(), c.file);
  {
    Prefs prefs(log_);
    prefs.open(dir_);

    EXPECT_EQ(prefs.all(), c.expected);
    auto w = warnings();
    ASSERT_EQ(w.size(), 1u);
    EXPECT_NE(w[0].find(progress()), std::string::npos) << w[0];
    EXPECT_NE(w[0].find(c.problem), std::string::npos) << w[0];
    // The warning counts in proper English: one surviving key gives "1 key", while the Empty case
    // gives "0 keys".
    std::string keys = std::to_string(c.expected.size()) + (c.expected.size() == 1 ? " key" : " keys");
    EXPECT_NE(w[0].find("kept the " + keys + " it could read; the damaged file is kept as progress.damaged.1"),
              std::string::npos)
        << w[0];
    // Checked before anything is stored, so the copy has to be made by open itself, not by the
    // first save.
    EXPECT_EQ(readFile(damaged()), c.file);

    // The next write replaces the file with a clean one; the damaged copy stays, and the next run
    // reads it without a warning.
    prefs.setInt("after", 1);
    EXPECT_EQ(readFile(damaged()), c.file);
  }
  // A second log is needed because log_ still holds the first run's warning; with it, any entry at
  // all means the rewritten file was not clean.
  Log fresh;
  fresh.setEcho(false);
  Prefs again(fresh);
  again.open(dir_);
  Values expected = c.expected;
  expected["after"] = 1;
  EXPECT_EQ(again.all(), expected);
  EXPECT_TRUE(fresh.recent().empty());
}

// Longer than a key may be: 200 characters are accepted and 201 refused in the tests below.
const std::string kLong(300, 'k');

INSTANTIATE_TEST_SUITE_P(
    Prefs, DamagedFileTest,
    ::testing::Values(
        DamagedCase{
            "TruncatedMidLine", kHeader + "a=5\nb=12", {{"a", 5}}, "1 line could not be read, the first is line 3"},
        DamagedCase{"Empty", "", {}, "it does not begin with the line \"# furrow progress 1\""},
        DamagedCase{"BinaryGarbage",
                    kHeader + "a=1\n" + std::string("\0\x01\xff=\0\x7f\n\0\0\0\n", 11) + "c=3\n",
                    {{"a", 1}, {"c", 3}},
                    "2 lines could not be read, the first is line 3"},
        DamagedCase{"ControlCharacterInKey", kHeader + "a\tb=1\nok=2\n", {{"ok", 2}}, "the first is line 2"},
        DamagedCase{"VeryLongLines",
                    kHeader + kLong + "=1\nb=" + std::string(5000, '9') + "\nc=2\n",
                    {{"c", 2}},
                    "2 lines could not be read, the first is line 2"},
        DamagedCase{"NumbersOutOfRange",
                    kHeader + "a=2147483648\nb=-2147483649\nc=99999999999999999999\nd=2147483647\n",
                    {{"d", INT_MAX}},
                    "3 lines could not be read, the first is line 2"},
        DamagedCase{"BadSyntax",
                    kHeader + "noequals\n=5\n  =5\nempty=\nx=5x\nw=+1\nok=3\n\n",
                    {{"ok", 3}},
                    "7 lines could not be read, the first is line 2"},
        DamagedCase{"DuplicateKeyLastWins", kHeader + "a=1\nb=2\na=3\n", {{"a", 3}, {"b", 2}}, "the first is line 4"},
        DamagedCase{"MissingHeader", "a=1\nb=2\n", {{"a", 1}, {"b", 2}}, "does not begin with the line"},
        DamagedCase{"OtherVersion", "# furrow progress 2\na=1\n", {{"a", 1}}, "does not begin with the line"}),
    [](const auto& param) { return std::string(param.param.name); });

// The extremes that must still be accepted: both ends of int and a key of exactly 200 characters.
// The damaged cases above go one past each end of int.
TEST_F(PrefsTest, IntactFileReadsWithoutWarning) {
  writeFile(progress(), kHeader + "a=-5\nmin=-2147483648\nmax=2147483647\nzero=0\n" + std::string(200, 'k') + "=1\n");
  Prefs prefs(log_);
  prefs.open(dir_);
  EXPECT_EQ(prefs.all(),
            (Values{{"a", -5}, {"min", INT_MIN}, {"max", INT_MAX}, {"zero", 0}, {std::string(200, 'k'), 1}}));
  EXPECT_TRUE(log_.recent().empty());
  EXPECT_FALSE(fs::exists(damaged()));
}

// What an editor or a sync tool makes of the file (line ends of "\r\n", spaces around "=") is as
// readable as the game's own: every value is read, nothing is reported and no copy is made.
TEST_F(PrefsTest, CarriageReturnsAndSpacesAroundTheEqualsSignReadAsWritten) {
  writeFile(progress(), "# furrow progress 1\r\nToatlEarning = 99000\r\nUnlockedLevels\t=9 \r\n a=1\n");
  {
    Prefs prefs(log_);
    prefs.open(dir_);
    EXPECT_EQ(prefs.all(), (Values{{"ToatlEarning", 99000}, {"UnlockedLevels", 9}, {"a", 1}}));
    EXPECT_TRUE(log_.recent().empty());
    EXPECT_TRUE(prefs.keeping());
    prefs.setInt("a", 2);
  }
  // The save rewrites the file in the store's own form: plain "\n", no spaces, keys in byte order,
  // so capitals come before "a".
  EXPECT_EQ(readFile(progress()), kHeader + "ToatlEarning=99000\nUnlockedLevels=9\na=2\n");
  EXPECT_FALSE(fs::exists(damaged()));
}

// Each damage found gets a copy of its own, numbered on from the newest: a later damage never
// overwrites the copy of an earlier one, and only the newest few are kept.
TEST_F(PrefsTest, EveryDamagedFileIsKeptAsANewNumberedCopy) {
  // Two runs more than are kept, so the copies of runs 1 and 2 must be gone at the end and those
  // from run 3 on must remain.
  const int runs = Prefs::kKeptCopies + 2;
  for (int run = 1; run <= runs; ++run) {
    writeFile(progress(), kHeader + "Run=" + std::to_string(run) + "\nbroken\n");
    // A new store for each pass stands for a new run of the game; the save at the end of one pass
    // leaves a clean file, which the next pass damages again.
    Prefs prefs(log_);
    prefs.open(dir_);
    EXPECT_EQ(prefs.getInt("Run"), run);
    prefs.setInt("Saved", run);
    EXPECT_EQ(readFile(progress()), kHeader + "Run=" + std::to_string(run) + "\nSaved=" + std::to_string(run) + "\n");
  }
  // Checked after all the runs, so a copy that a later run overwrote or renumbered would show
  // here.
  for (int run = 1; run <= runs; ++run) {
    SCOPED_TRACE(run);
    if (run <= runs - Prefs::kKeptCopies)
      EXPECT_FALSE(fs::exists(damaged(run)));
    else
      EXPECT_EQ(readFile(damaged(run)), kHeader + "Run=" + std::to_string(run) + "\nbroken\n");
  }
}

TEST_F(PrefsTest, OverOneMiBKeepsTheKeysInTheFirstMiB) {
  writeFile(progress(), bigFile());
  Prefs prefs(log_);
  prefs.open(dir_);
  EXPECT_EQ(prefs.getInt("first"), 1);
  // Its line starts past the first MiB, so it must be absent and not merely zero.
  EXPECT_FALSE(prefs.hasKey("last"));
  auto w = warnings();
  ASSERT_EQ(w.size(), 1u);
  EXPECT_NE(w[0].find("it is over 1 MiB and only its first MiB was read"), std::string::npos) << w[0];
  // The copy is bounded like the read: the first MiB, byte for byte.
  EXPECT_EQ(readFile(damaged()), bigFile().substr(0, size_t{1} << 20));
}

TEST_F(PrefsTest, MissingFileIsAFreshStoreAndMissingKeysReadTheFallback) {
  Prefs prefs(log_);
  prefs.open(dir_);
  EXPECT_EQ(prefs.getInt("UnlockedLevels"), 0);
  EXPECT_EQ(prefs.getInt("UnlockedLevels", 4), 4);
  // The fallback given to getInt above is returned but not stored.
  EXPECT_FALSE(prefs.hasKey("UnlockedLevels"));
  EXPECT_TRUE(log_.recent().empty());
  // Opening and reading alone do not create the file.
  EXPECT_FALSE(fs::exists(progress()));
}

TEST_F(PrefsTest, WritesTheWholeFileSortedAndANewReaderSeesIt) {
  {
    Prefs prefs(log_);
    prefs.open(dir_);
    prefs.setInt("b", -2);
    prefs.setInt("a", 1);
    // Replaces the earlier value of "b"; the file is written anew, so it holds one line per key.
    prefs.setInt("b", 3);
    EXPECT_EQ(readFile(progress()), kHeader + "a=1\nb=3\n");
    EXPECT_EQ(temporaries(dir_), 0);
  }
  Prefs next(log_);
  next.open(dir_);
  EXPECT_EQ(next.all(), (Values{{"a", 1}, {"b", 3}}));
  EXPECT_TRUE(log_.recent().empty());
}

TEST_F(PrefsTest, ListenerRunsAfterTheValueIsOnDisk) {
  Prefs prefs(log_);
  prefs.open(dir_);
  std::vector<std::pair<std::string, int>> seen;
  // Opens a second store on the same folder from inside the callback, so it sees what is on disk
  // at that moment. It has a log of its own to keep log_ out of it.
  prefs.setListener([&](const std::string& key, int value) {
    Log quiet;
    quiet.setEcho(false);
    Prefs reader(quiet);
    reader.open(dir_);
    EXPECT_EQ(reader.all(), prefs.all()) << "the listener ran before the write for " << key;
    seen.emplace_back(key, value);
  });
  prefs.setInt("Earning", 250);
  prefs.setInt("Earning", 300);
  prefs.deleteKey("Earning");
  // A deleted key is reported with the value 0, which is also what getInt then returns by default.
  EXPECT_EQ(seen, (std::vector<std::pair<std::string, int>>{{"Earning", 250}, {"Earning", 300}, {"Earning", 0}}));
}

TEST_F(PrefsTest, DeleteKeyAndDeleteAllSave) {
  Prefs prefs(log_);
  prefs.open(dir_);
  prefs.setInt("a", 1);
  prefs.setInt("b", 2);
  prefs.setInt("c", 3);
  prefs.deleteKey("b");
  EXPECT_EQ(readFile(progress()), kHeader + "a=1\nc=3\n");
  EXPECT_FALSE(prefs.hasKey("b"));
  prefs.deleteAll();
  // Deleting everything leaves a file with just the header, not an empty file, which the next run
  // would report as damaged.
  EXPECT_EQ(readFile(progress()), kHeader);
  EXPECT_TRUE(prefs.all().empty());
}

TEST_F(PrefsTest, KeysTheFileCannotHoldAreRefused) {
  Prefs prefs(log_);
  prefs.open(dir_);
  prefs.setInt("good", 1);
  for (const std::string& key :
       {std::string(), std::string("a=b"), std::string("a\nb"), std::string("tab\tkey"), std::string(201, 'k')}) {
    // Cleared for each key, so the count of 1 below belongs to this key alone.
    log_.clearRecent();
    prefs.setInt(key, 5);
    EXPECT_FALSE(prefs.hasKey(key)) << key;
    ASSERT_EQ(log_.recent().size(), 1u) << key;
    EXPECT_EQ(log_.recent()[0].first, LogLevel::Error);
  }
  // None of the refused keys may have changed the file or pushed out the good one.
  EXPECT_EQ(readFile(progress()), kHeader + "good=1\n");
}

TEST_F(PrefsTest, MissingFolderIsCreated) {
  // Three levels are missing, so creating just the last one would not be enough.
  fs::path nested = dir_ / "a" / "b" / "data";
  Prefs prefs(log_);
  prefs.open(nested);
  prefs.setInt("LevelSuccess", 1);
  EXPECT_EQ(readFile(nested / "progress"), kHeader + "LevelSuccess=1\n");
  EXPECT_TRUE(log_.recent().empty());
}

TEST_F(PrefsTest, WithoutOpenTheStoreLivesInMemory) {
  Prefs prefs(log_);
  prefs.setInt("a", 4);
  EXPECT_EQ(prefs.getInt("a"), 4);
  EXPECT_TRUE(prefs.path().empty());
  // Having no folder is a normal mode here, unlike a folder that refuses writes, which gives a
  // warning.
  EXPECT_TRUE(log_.recent().empty());
}

// Ways the data folder can refuse writes; each must leave the game playing from memory after exactly
// one warning that names the folder.
struct UnwritableCase {
  // Becomes part of the test's name, so it must be unique and made of letters and digits.
  const char* name;
  // Prepares the folder and returns the data folder to open ("" to skip the case).
  std::string (*prepare)(const fs::path& dir);
};

void PrintTo(const UnwritableCase& c, std::ostream* os) { *os << c.name; }

class UnwritableFolderTest : public PrefsTest, public ::testing::WithParamInterface<UnwritableCase> {};

TEST_P(UnwritableFolderTest, KeepsValuesInMemoryWithOneWarning) {
  std::string dataDir = GetParam().prepare(dir_);
  // Just ReadOnlyFolder can return an empty string; the other two cases fail for root as well.
  if (dataDir.empty()) GTEST_SKIP() << "permissions do not stop this user from writing (running as root?)";
  Prefs prefs(log_);
  prefs.open(dataDir);
  prefs.setInt("a", 1);
  prefs.setInt("b", 2);
  prefs.setInt("a", 3);
  EXPECT_EQ(prefs.all(), (Values{{"a", 3}, {"b", 2}}));
  auto w = warnings();
  // One warning covers the open and all three stores, so a player is not told again at each save.
  ASSERT_EQ(w.size(), 1u);
  EXPECT_NE(w[0].find(dataDir), std::string::npos) << w[0];
  EXPECT_NE(w[0].find("kept in memory"), std::string::npos) << w[0];
  EXPECT_FALSE(prefs.keeping());
}

INSTANTIATE_TEST_SUITE_P(Prefs, UnwritableFolderTest,
                         ::testing::Values(UnwritableCase{"ReadOnlyFolder",
                                                          [](const fs::path& dir) -> std::string {
                                                            fs::path data = dir / "data";
                                                            fs::create_directory(data);
                                                            ::chmod(data.c_str(), 0500);
                                                            // Root passes this check despite mode 0500, and the
                                                            // case could then not refuse anything, so it returns
                                                            // "" and is skipped.
                                                            bool writable = ::access(data.c_str(), W_OK) == 0;
                                                            return writable ? "" : data.string();
                                                          }},
                                           UnwritableCase{"FolderCannotBeCreated",
                                                          [](const fs::path& dir) -> std::string {
                                                            // A regular file stands where the parent folder
                                                            // should be, so no folder can be made below it,
                                                            // whatever the user's rights.
                                                            writeFile(dir / "file", "not a folder");
                                                            return (dir / "file" / "data").string();
                                                          }},
                                           UnwritableCase{"ProgressNameIsAFolder",
                                                          [](const fs::path& dir) -> std::string {
                                                            // Stops even a user whom permissions do not stop.
                                                            fs::create_directories(dir / "data" / "progress" /
                                                                                   "inside");
                                                            return (dir / "data").string();
                                                          }}),
                         [](const auto& param) { return std::string(param.param.name); });

TEST_F(PrefsTest, DurableWriteReplacesTheFileAndLeavesNoTemporary) {
  DataFolder folder;
  folder.open(dir_);
  EXPECT_TRUE(folder.write("file", "old").ok);
  // The first write creates the file and this one has to replace it, so both paths are covered.
  FileWrite w = folder.write("file", "new contents");
  EXPECT_TRUE(w.ok) << w.error;
  EXPECT_EQ(readFile(dir_ / "file"), "new contents");
  EXPECT_EQ(temporaries(dir_), 0);
}

TEST_F(PrefsTest, FailedDurableWriteReportsWhyAndCleansUp) {
  DataFolder folder;
  folder.open(dir_);
  // The target is a folder that is not empty.
  fs::path target = dir_ / "target";
  fs::create_directories(target / "inside");
  FileWrite w = folder.write("target", "x");
  // Here the new contents must not have taken the target's place; the checks below add that the
  // folder and its contents survive and no temporary stays behind.
  EXPECT_FALSE(w.replaced);
  EXPECT_NE(w.error.find(target.string()), std::string::npos) << w.error;
  EXPECT_NE(w.error.find("a folder"), std::string::npos) << w.error;
  EXPECT_EQ(temporaries(dir_), 0);
  EXPECT_TRUE(fs::is_directory(target / "inside"));
  // The failed name stays listed as unsaved.
  EXPECT_EQ(folder.unsaved().count("target"), 1u);

  // The temporary file cannot be created: the name's folder is missing.
  w = folder.write("missing/file", "x");
  // The system's own reason has to reach the error text; the write does not create the folder in
  // the name.
  EXPECT_NE(w.error.find("No such file or directory"), std::string::npos) << w.error;
}

}  // namespace
}  // namespace furrow
