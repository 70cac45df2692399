// The one way the game reads and writes its data files (progress, settings, ads, links, scenes, the
// build list, scripts, screen captures). A data folder is the player's, but anything can be planted
// in it: a link to a file elsewhere, a folder, a device that never ends, a pipe that never answers.
// So a read opens without following a link, takes only a regular file, never waits on the open and
// stops at a size cap; a write goes to a new temporary file that nobody else can have made, and an
// existing name that is a link or not a regular file is refused rather than written through.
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

// Why `path` may not be replaced, or empty if it may: it is missing or a regular file. A link, a
// folder, a device or a pipe in a name the game owns is left alone.
std::string whyNotReplaceable(const std::string& path);

// Writes `contents` to `path` so that a crash at any moment leaves either the old file or the new
// one: a new temporary file beside it (created exclusively, never through a link, readable by the
// owner only), flushed, renamed over the old one, then the folder flushed. False (with the reason
// in `error`) if any step fails or `path` is refused by `whyNotReplaceable`; the old file is then
// untouched.
bool writeFileDurably(const std::string& path, std::string_view contents, std::string& error);

// `text` as it may be shown on a terminal: control characters (escape sequences among them) and
// bytes that are not printable are written as \xNN, and the whole cut to `maxChars` with "...".
std::string printable(std::string_view text, size_t maxChars = 400);

}  // namespace furrow
