// The progress store: integer keys in one file in the data folder. A missing key reads 0. Every
// write is readable at once and on disk before the call returns (temporary file, flush, rename
// over the old one, flush the folder). A damaged file never stops the game: its unreadable lines
// are reported once and read as absent, what could be read is kept and saved on with the later
// stores, and the damaged file is kept beside the new one as a numbered copy
// (progress.damaged.1, .2, ...) before anything replaces it.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <string_view>

namespace furrow {

class DataFolder;
class Log;

class Prefs {
 public:
  explicit Prefs(Log& log);
  ~Prefs();
  Prefs(const Prefs&) = delete;
  Prefs& operator=(const Prefs&) = delete;

  // Damaged copies kept in the folder: the newest ones.
  static constexpr int kKeptCopies = 5;

  // Reads the folder's progress file; the store then saves there while the folder is writable.
  // Without a call to open, the store lives in memory only.
  void open(DataFolder& folder);
  // The same in a folder of its own, opened at `dir` (made if it is missing) and reported on here:
  // for tests and tools that have no engine.
  void open(const std::string& dir);
  // The progress file as messages name it; empty for a store in memory.
  std::string path() const;

  int getInt(std::string_view key, int fallback = 0) const;
  bool hasKey(std::string_view key) const;
  // Stores and writes the file; if the file cannot be written the value is kept in memory and the
  // problem reported once. Storing the value a key already has writes nothing when the file is
  // known to hold every value already (the listener still hears of it).
  void setInt(std::string_view key, int value);
  void deleteKey(std::string_view key);
  void deleteAll();
  const std::map<std::string, int, std::less<>>& all() const { return values_; }

  // Holds writes back until `flush`: the engine does this for the length of a frame, so that a frame
  // storing several values makes one write, at its end, before the next frame starts. Outside a
  // held stretch every store is written before it returns.
  void holdWrites() { holding_ = true; }
  // Writes what was stored while held, if anything, and stops holding.
  void flush();

  // Called after every write with the key and value (the trace records them).
  void setListener(std::function<void(const std::string&, int)> l) { listener_ = std::move(l); }

  // Whether what is stored reaches the data folder. When it does not, `notKeptWhy()` says why for
  // the player, as a key of the text table ("saving.unwritable"), and the main menu shows it. A
  // store never opened lives in memory by design and counts as keeping.
  bool keeping() const { return notKeptWhy().empty(); }
  std::string notKeptWhy() const;
  // For the platform, whose own storage behind the data folder may fail (a browser's IndexedDB that
  // cannot be opened, or a write-back that fails): the store goes on as before, and keeping() tells
  // the player that progress is not kept, with `reason` (a key of the text table, or plain words
  // where the table has none). An empty reason: the storage works again.
  void setStorageProblem(std::string reason) { storageProblem_ = std::move(reason); }

 private:
  void save();
  void saveOrHold();
  bool keepDamagedCopy();
  // Warns with `text` unless `cause` has been said since the last save that worked.
  void warnOnce(const std::string& cause, const std::string& text);
  Log& log_;
  DataFolder* folder_ = nullptr;
  std::unique_ptr<DataFolder> ownFolder_;
  std::map<std::string, int, std::less<>> values_;
  std::function<void(const std::string&, int)> listener_;
  // What failed has been said once each; a save that works clears them, so that a later failure is
  // news again.
  std::set<std::string, std::less<>> warned_;
  // Why the file does not hold what is stored (it could not be read, the last save failed), as a key
  // of the text table; empty while it does.
  std::string folderProblem_;
  std::string storageProblem_;
  // The file could not be read (a planted name, a read error): it is left as it is, never replaced.
  std::string declined_;
  // A damaged file's text not yet kept as a copy: the file is not replaced until it is.
  std::string pendingCopy_;
  std::string copyError_, copyName_;  // why the last copy failed; the name the last one took
  // The file holds exactly `values_`: it was read intact or last saved without error. The game
  // stores many values that are already stored (every level start clears keys that are mostly
  // clear), and each save costs two flushes to disk.
  bool fileCurrent_ = false;
  bool holding_ = false;
  bool held_ = false;  // a save is waiting for `flush`
};

}  // namespace furrow
