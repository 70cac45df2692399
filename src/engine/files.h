// The one way the game reads its files (progress, settings, ads, links, scenes, the build list,
// scripts) and opens the files it writes outside the data folder (the trace). Anything can be planted
// where the game looks: a link to a file elsewhere, a folder, a device that never ends, a pipe that
// never answers. So a read opens without following a link, takes only a regular file, never waits
// on the open and stops at a size cap. The data folder's own files go through DataFolder
// (engine/data_folder.h), which writes them too.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace furrow {

enum class ReadStatus {
  Ok,        // the whole file is in `text`
  TooLarge,  // `text` holds its first `maxBytes` bytes and the file goes on
  Missing,   // no such file
  Refused,   // a link, a folder, a device or a pipe: not opened as data (`error` says which)
  Failed,    // it could not be read (`error` says why)
};

struct FileRead {
  ReadStatus status = ReadStatus::Missing;
  std::string text;
  std::string error;  // for Refused and Failed: what is wrong, naming the file
  bool ok() const { return status == ReadStatus::Ok; }
};

// Reads the regular file at `path`, at most `maxBytes` of it. A link is refused unless
// `followLink`: only for a file the person running the game names on the command line, where a
// link is their own choice; what is reached must still be a regular file.
FileRead readDataFile(const std::string& path, size_t maxBytes, bool followLink = false);

// The same read of `name` relative to the open folder `dirFd` (or AT_FDCWD), shown in messages as
// `shown`. With `oneNameOnly` a file that has other names too (a hard link to a file elsewhere) is
// refused like a link.
FileRead readFileAt(int dirFd, const std::string& name, const std::string& shown, size_t maxBytes, bool followLink,
                    bool oneNameOnly);

// What kind of thing a file that is not a regular file is ("a symbolic link", "a named pipe", ...).
std::string kindOfFile(unsigned mode);

// Opens `path` to write a stream of output to it from the start (the trace): created if missing,
// emptied if it is a regular file. A link is followed (the person running the program named it);
// a folder, a device or a named pipe is refused, and the open never waits for a pipe's reader.
// Returns the descriptor, or -1 with the reason in `error`.
int openOutputFile(const std::string& path, std::string& error);

// Writes all of `data` to `fd`, retrying short writes and interruptions; false with errno set.
bool writeAll(int fd, const char* data, size_t size);

// `text` as it may be shown on a terminal: control characters (escape sequences among them) and
// bytes that are not printable are written as \xNN; a text over `maxChars` loses its middle to "...",
// keeping its start and its end (where a message says why).
std::string printable(std::string_view text, size_t maxChars = 400);

}  // namespace furrow
