// The one reader and writer of data files, against what can be planted in a data folder: links to
// files, folders and devices outside it, hard links, pipes, huge files; the trace's output file; and
// the escaping of text for a terminal.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>

#include "engine/data_folder.h"
#include "engine/files.h"

namespace furrow {
namespace {

namespace fs = std::filesystem;

// A path that can't be opened gives an empty string, so a comparison with expected text also fails
// when the file is gone.
std::string contents(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Each test gets a new root with two siblings: `data`, the folder under test, and `outside`, which
// no read or write of a planted name may reach. The outside file's known text is how a test
// notices a write that went through a link.
class Files : public ::testing::Test {
 protected:
  void SetUp() override {
    char pattern[] = "/tmp/furrow-files-XXXXXX";
    // mkdtemp fills in the X's in place, so the pattern must be a writable array and not a pointer
    // to a literal.
    ASSERT_NE(::mkdtemp(pattern), nullptr);
    root_ = pattern;
    fs::create_directories(root_ / "data");
    fs::create_directories(root_ / "outside" / "folder");
    std::ofstream(outsideFile()) << "outside secret\n";
  }
  // remove_all deletes symbolic links themselves and never follows them, so the planted links to
  // /etc/passwd and /dev/zero are harmless here.
  void TearDown() override { fs::remove_all(root_); }
  fs::path data(const std::string& name) const { return root_ / "data" / name; }
  fs::path outsideFile() const { return root_ / "outside" / "file"; }

  // Plants `kind` at `path`.
  void plant(const fs::path& path, const std::string& kind) const {
    // A kind that matches none of these strings plants nothing, so a new row in kPlanted needs its
    // own branch here.
    if (kind == "link to a file") fs::create_symlink(outsideFile(), path);
    if (kind == "link to a folder") fs::create_symlink(root_ / "outside" / "folder", path);
    if (kind == "link to /dev/zero") fs::create_symlink("/dev/zero", path);
    if (kind == "link to /etc/passwd") fs::create_symlink("/etc/passwd", path);
    if (kind == "dangling link") fs::create_symlink(root_ / "outside" / "nothing", path);
    if (kind == "named pipe") {
      // A failed ASSERT returns from plant() only; the calling test goes on, with the failure
      // recorded.
      ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0);
    }
    if (kind == "folder") fs::create_directories(path / "inside");
    // The result is an ordinary regular file; only its link count, now 2, shows that it has a
    // second name.
    if (kind == "hard link to a file") fs::create_hard_link(outsideFile(), path);
  }
  fs::path root_;
};

// `kind` must match a string in plant() exactly; `says` is looked for in the errors of both the
// read and the write.
struct Planted {
  const char* kind;
  const char* says;  // what the refusal calls it
};

// All five symbolic links expect the same words whatever they point at, even nothing: the link
// itself is refused, not its target.
const Planted kPlanted[] = {
    {"link to a file", "a symbolic link"},
    {"link to a folder", "a symbolic link"},
    {"link to /dev/zero", "a symbolic link"},
    {"link to /etc/passwd", "a symbolic link"},
    {"dangling link", "a symbolic link"},
    {"named pipe", "a named pipe"},
    {"folder", "a folder"},
    {"hard link to a file", "a hard link"},
};

TEST_F(Files, APlantedNameIsNeitherReadNorWrittenThroughAndSaysWhatItIs) {
  DataFolder folder;
  folder.open(data("").string());
  ASSERT_TRUE(folder.writable()) << folder.problem();
  for (const Planted& p : kPlanted) {
    SCOPED_TRACE(p.kind);
    // The row's index, which works because `p` is a reference into the array: the named pipe,
    // sixth in the table, becomes "planted-5".
    std::string name = "planted-" + std::to_string(&p - kPlanted);
    plant(data(name), p.kind);
    // A pipe with no writer would block an ordinary open for ever; the reader does not wait.
    FileRead read = folder.read(name, 1 << 20);
    EXPECT_EQ(read.status, ReadStatus::Refused);
    EXPECT_TRUE(read.text.empty());
    EXPECT_NE(read.error.find(folder.pathOf(name) + " is " + p.says), std::string::npos) << read.error;

    FileWrite w = folder.write(name, "the game's contents\n");
    // Checked together so that a write which reports failure after it has already replaced the
    // name fails too.
    EXPECT_FALSE(w.ok || w.replaced);
    EXPECT_NE(w.error.find(p.says), std::string::npos) << w.error;
    EXPECT_EQ(contents(outsideFile()), "outside secret\n");
    // A replacement would be a regular file with a single link, which matches none of these.
    // is_fifo and is_directory follow links, but is_symlink has already caught those.
    EXPECT_TRUE(fs::is_symlink(data(name)) || fs::is_fifo(data(name)) || fs::is_directory(data(name)) ||
                fs::hard_link_count(data(name)) == 2)
        << "the name was replaced";
  }
  EXPECT_FALSE(fs::exists(root_ / "outside" / "nothing")) << "a dangling link was followed to make its target";
  // A refused write must not leave its temporary behind either.
  for (auto& e : fs::directory_iterator(root_ / "data"))
    EXPECT_EQ(e.path().filename().string().find(".tmp"), std::string::npos) << e.path();
}

TEST_F(Files, ADeviceNamedDirectlyIsRefusedAndOnlyAFollowedLinkToARegularFileIsRead) {
  EXPECT_EQ(readDataFile("/dev/zero", 1 << 20).status, ReadStatus::Refused);
  plant(data("script"), "link to a file");
  EXPECT_EQ(readDataFile(data("script").string(), 100).status, ReadStatus::Refused);
  // Following is the caller's choice and lifts only the refusal of the link: what it leads to must
  // still be a regular file, as the /dev/zero link below shows.
  FileRead followed = readDataFile(data("script").string(), 100, /*followLink=*/true);
  EXPECT_EQ(followed.status, ReadStatus::Ok);
  EXPECT_EQ(followed.text, "outside secret\n");
  plant(data("zero"), "link to /dev/zero");
  EXPECT_EQ(readDataFile(data("zero").string(), 100, /*followLink=*/true).status, ReadStatus::Refused);
}

TEST_F(Files, ReadsAreCappedAndMissingFilesAndFoldersAreMissing) {
  struct Case {
    const char* name;
    size_t size;  // a sparse file of this many bytes
    size_t cap;
    ReadStatus status;
    size_t read;
  };
  // Ten bytes with a cap of 10 is Ok, but eleven is TooLarge and still hands back the first ten.
  // Four GiB is 2^32, which would become 0 if a size were cut to 32 bits.
  const Case cases[] = {
      {"empty", 0, 10, ReadStatus::Ok, 0},
      {"exactly the cap", 10, 10, ReadStatus::Ok, 10},
      {"one byte over", 11, 10, ReadStatus::TooLarge, 10},
      {"four GiB", size_t{4} << 30, 1 << 20, ReadStatus::TooLarge, 1 << 20},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    fs::path p = data(c.name);
    // resize_file needs an existing file; it then extends it without writing data, so the four GiB
    // take almost no disk space.
    std::ofstream(p).close();
    fs::resize_file(p, c.size);
    FileRead read = readDataFile(p.string(), c.cap);
    EXPECT_EQ(read.status, c.status);
    EXPECT_EQ(read.text.size(), c.read);
  }
  EXPECT_EQ(readDataFile(data("none").string(), 10).status, ReadStatus::Missing);
  // A data folder that is a file: nothing in it, not an error to report.
  std::ofstream(data("file")) << "x";
  // Here the system reports "not a directory" instead of "no such file", and both must come back
  // as Missing.
  EXPECT_EQ(readDataFile((data("file") / "progress").string(), 10).status, ReadStatus::Missing);
}

TEST_F(Files, ADurableWriteIsANewFileOnlyTheOwnerCanRead) {
  // Old fixed temporary names planted as links change nothing.
  plant(data("progress.tmp"), "link to a file");
  DataFolder folder;
  folder.open(data("").string());
  // The first pass creates the file and the second replaces an existing one.
  for (const char* text : {"one\n", "two\n"}) {
    FileWrite w = folder.write("progress", text);
    ASSERT_TRUE(w.ok) << w.error;
  }
  EXPECT_EQ(contents(data("progress")), "two\n");
  EXPECT_EQ(fs::status(data("progress")).permissions() & fs::perms::all,
            fs::perms::owner_read | fs::perms::owner_write);
  EXPECT_EQ(contents(outsideFile()), "outside secret\n");
  std::set<std::string> names;
  for (auto& e : fs::directory_iterator(root_ / "data")) names.insert(e.path().filename().string());
  // The exact set also shows that no temporary was left and that the planted link, which doesn't
  // have the form of the game's temporaries, was not removed.
  EXPECT_EQ(names, (std::set<std::string>{"progress", "progress.tmp", DataFolder::kLockName}))
      << "only the file, the planted link and the lock";
}

TEST(Printable, EscapesWhatATerminalWouldObeyAndKeepsTheRest) {
  struct Case {
    std::string in;
    std::string out;
  };
  // The "\xc2\x9b" literal is split because a hex escape would swallow the digits of "31m". U+00A0
  // is the first character past the control range that U+009B belongs to, so it stays. The last
  // row has 500 characters: the first 100 and the last 300 are kept around "...", which makes 403.
  const Case cases[] = {
      {"plain /path/to/ads.json", "plain /path/to/ads.json"},
      {"\x1b[2J\x1b]0;title\x07", "\\x1b[2J\\x1b]0;title\\x07"},
      {"line\nforged line\r", "line\\x0aforged line\\x0d"},
      {"del\x7f", "del\\x7f"},
      {"\xc2\x9b"
       "31m",
       "\\xc2\\x9b31m"},                                 // a one-character escape sequence start, in UTF-8
      {"caf\xc3\xa9 \xc2\xa0", "caf\xc3\xa9 \xc2\xa0"},  // ordinary UTF-8 stays
      {std::string(200, 'a') + std::string(300, 'z'), std::string(100, 'a') + "..." + std::string(300, 'z')},
  };
  for (const Case& c : cases) EXPECT_EQ(printable(c.in), c.out);
}

}  // namespace
}  // namespace furrow
