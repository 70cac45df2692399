// The data folder: progress, settings, captures, ads.json and links.json. It is found by its path
// once, when the game starts, and from then on every read, write, rename and flush goes through the
// folder's own open handle, so that a folder moved or a parent swapped for a link in the middle of a
// run cannot send a save anywhere else. One game at a time keeps a folder: the first holds a lock
// on `furrow.lock` in it (the kernel lets it go when that game ends, however it ends), and a second
// game on the same folder reads what is there but never writes to it.
#pragma once

#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "engine/files.h"

namespace furrow {

// How a write ended.
struct FileWrite {
  bool ok = false;        // the new contents are in the file, and the folder's entry is on disk
  bool replaced = false;  // the file holds the new contents (also when only the folder's flush failed)
  // What went wrong, naming the file: never the temporary's name, so that the same cause reads the
  // same at every try and is reported once.
  std::string error;
};

class DataFolder {
 public:
  static constexpr const char* kLockName = "furrow.lock";

  DataFolder() = default;
  ~DataFolder();
  DataFolder(const DataFolder&) = delete;
  DataFolder& operator=(const DataFolder&) = delete;

  // Makes the folder where it is missing (each folder made is flushed into the one that holds it),
  // opens it, takes the lock and removes the temporary files of the game's own names that a run
  // killed in the middle of a write left. What it could not do is in problem(), for its owner to
  // report. An empty path leaves the folder closed: everything is kept in memory, by design.
  void open(const std::string& path);

  const std::string& path() const { return path_; }
  // Files can be read: the folder is open.
  bool readable() const { return fd_ >= 0; }
  // Files can be written: the folder is open and this game holds its lock.
  bool writable() const { return fd_ >= 0 && locked_; }
  // Another game holds the lock: this one reads but does not write.
  bool heldByAnotherGame() const { return heldElsewhere_; }
  // Why nothing is written, for the log; empty while writable.
  const std::string& problem() const { return problem_; }
  // The same for the player, as a key of the text table ("saving.otherGame"); empty while writable.
  const std::string& problemForPlayer() const { return problemForPlayer_; }
  // Something worth a warning that does not stop the writes (a file system without locks).
  const std::string& note() const { return note_; }

  // `name` in the folder, as messages show it.
  std::string pathOf(std::string_view name) const;
  // Reads the file `name` of the folder, at most `maxBytes` of it: never through a link, only a
  // regular file with one name (a hard link to a file elsewhere is refused like a link), never
  // waiting on the open.
  FileRead read(std::string_view name, size_t maxBytes) const;
  // Why `name` may not be replaced, or empty if it may: missing, or a regular file with one name.
  std::string whyNotReplaceable(std::string_view name) const;
  // Writes `contents` as `name` so that a crash at any moment leaves the old file or the new one: a
  // new temporary file beside it (created exclusively, never through a link, readable by the owner
  // only), flushed, renamed over the old one, then the folder flushed. A failed write leaves the old
  // file untouched and no temporary behind. A `needed` file (progress, settings: what the player
  // relies on, unlike a capture or a spare copy) that fails is noted in unsaved().
  FileWrite write(std::string_view name, std::string_view contents, bool needed = true);
  // Removes `name` (a file the game owns); false if it could not.
  bool remove(std::string_view name);
  // The names in the folder.
  std::vector<std::string> names() const;

  // Whether `name` is one the game writes or reads itself (progress and its copies, settings, ads,
  // links, captures, the lock, and the temporaries of each): a script may not capture over one.
  static bool ownedName(std::string_view name);

  // What a save needed and never managed: the files whose last write failed or was refused, each
  // with why. A store that declines to write (its file could not be read) notes itself here too.
  const std::map<std::string, std::string, std::less<>>& unsaved() const { return unsaved_; }
  void noteUnsaved(std::string_view name, std::string why) {
    unsaved_.insert_or_assign(std::string(name), std::move(why));
  }

 private:
  void close();
  bool openPinned(const std::string& path, std::string& error);
  void lock();
  void removeStaleTemporaries();

  std::string path_;
  int fd_ = -1;
  int lockFd_ = -1;
  bool locked_ = false;
  bool heldElsewhere_ = false;
  std::string problem_, problemForPlayer_, note_;
  std::map<std::string, std::string, std::less<>> unsaved_;
};

}  // namespace furrow
