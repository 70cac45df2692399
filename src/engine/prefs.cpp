#include "engine/prefs.h"

#include <charconv>
#include <filesystem>
#include <system_error>
#include <utility>

#include "engine/files.h"
#include "engine/log.h"

namespace furrow {

namespace {

// The first line of the file. The number is the format's version: a later format changes it, so an
// old game never mistakes a new file for its own.
constexpr std::string_view kHeader = "# furrow progress 1";
constexpr std::string_view kFileName = "progress";
constexpr std::string_view kDamagedName = "progress.damaged";
// Keys are short names chosen by the game; anything longer is damage, not a key.
constexpr size_t kMaxKeyLength = 200;
// A progress file holds a handful of keys. Reading is capped so that a runaway file cannot stall or
// exhaust memory at start-up.
constexpr size_t kMaxReadBytes = size_t{1} << 20;

bool validKey(std::string_view key) {
  if (key.empty() || key.size() > kMaxKeyLength) return false;
  for (unsigned char c : key)
    if (c == '=' || c < 0x20 || c == 0x7f) return false;
  return true;
}

bool parseValue(std::string_view text, int& value) {
  if (text.empty()) return false;
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  return ec == std::errc() && end == text.data() + text.size();
}

std::string folderOf(const std::string& path) {
  auto slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : path.substr(0, slash);
}

// What reading the file found wrong; empty when it was intact.
struct Damage {
  bool noHeader = false;
  bool truncatedRead = false;
  int badLines = 0;
  int firstBadLine = 0;

  bool any() const { return noHeader || truncatedRead || badLines > 0; }
  void badLine(int number) {
    if (badLines++ == 0) firstBadLine = number;
  }
  std::string describe() const {
    std::string text;
    auto add = [&](const std::string& part) { text += (text.empty() ? "" : ", ") + part; };
    if (noHeader) add("it does not begin with the line \"" + std::string(kHeader) + "\"");
    if (truncatedRead) add("it is over 1 MiB and only its first MiB was read");
    if (badLines > 0)
      add(std::to_string(badLines) + (badLines == 1 ? " line" : " lines") + " could not be read, the first is line " +
          std::to_string(firstBadLine));
    return text;
  }
};

// Parses the file's text into `values`. Every line the writer would not have produced is damage and
// reads as absent; a repeated key counts as damage too, and its last value wins.
Damage parse(std::string_view text, std::map<std::string, int, std::less<>>& values) {
  Damage damage;
  if (text.empty()) damage.noHeader = true;
  int number = 0;
  size_t pos = 0;
  while (pos < text.size()) {
    ++number;
    size_t end = text.find('\n', pos);
    // The writer ends every line with a newline, so a last line without one was cut short.
    if (end == std::string_view::npos) {
      damage.badLine(number);
      break;
    }
    std::string_view line = text.substr(pos, end - pos);
    pos = end + 1;
    bool headerLine = number == 1;
    if (headerLine) {
      if (line == kHeader) continue;
      damage.noHeader = true;  // keep what the line says if it is a key; it is already reported
    }
    size_t eq = line.find('=');
    int value = 0;
    if (eq == std::string_view::npos || !validKey(line.substr(0, eq)) || !parseValue(line.substr(eq + 1), value)) {
      if (!headerLine) damage.badLine(number);
      continue;
    }
    auto [it, inserted] = values.insert_or_assign(std::string(line.substr(0, eq)), value);
    if (!inserted) damage.badLine(number);
  }
  return damage;
}

}  // namespace

void Prefs::open(const std::string& dir) {
  values_.clear();
  path_.clear();
  folderProblem_.clear();
  writeFailureReported_ = false;
  fileCurrent_ = false;
  held_ = false;

  std::error_code ec;
  std::filesystem::create_directories(dir, ec);
  if (ec || !std::filesystem::is_directory(dir, ec)) {
    log_.warning("PREFS: cannot use the data folder " + dir + ": " +
                 (ec ? ec.message() : std::string("it is not a folder")) +
                 "; progress is kept in memory for this run only");
    folderProblem_ = "saving.folder";
    return;
  }
  const std::string path = (dir.empty() || dir.back() == '/' ? dir : dir + "/") + std::string(kFileName);

  // Writing over a file we could not read would destroy whatever progress it holds; a link or a
  // pipe in its place is not ours to replace either.
  FileRead read = readDataFile(path, kMaxReadBytes);
  if (read.status == ReadStatus::Missing) {
    path_ = path;  // a fresh store
    return;
  }
  if (read.status == ReadStatus::Refused || read.status == ReadStatus::Failed) {
    log_.warning("PREFS: " + read.error +
                 "; progress is kept in memory for this run only and the file is left as it is");
    folderProblem_ = "saving.unreadable";
    return;
  }
  path_ = path;
  Damage damage = parse(read.text, values_);
  damage.truncatedRead = read.status == ReadStatus::TooLarge;
  if (!damage.any()) {
    fileCurrent_ = true;
    return;
  }

  // Keep what was read of the damaged file beside the new one, durably, before any write replaces
  // it: the whole file, or its first MiB when it is larger (the copy is bounded like the read).
  std::string copyError;
  const std::string damagedPath = folderOf(path) + "/" + std::string(kDamagedName);
  bool copied = writeFileDurably(damagedPath, read.text, copyError);
  std::string keys = std::to_string(values_.size()) + (values_.size() == 1 ? " key" : " keys");
  log_.warning(
      "PREFS: " + path + " is damaged: " + damage.describe() + "; kept the " + keys + " it could read; " +
      (copied ? "the damaged file is kept as " + std::string(kDamagedName)
              : "could not keep a copy of the damaged file (" + copyError + "), it is replaced at the next save"));
}

std::string Prefs::notKeptWhy() const { return folderProblem_.empty() ? storageProblem_ : folderProblem_; }

int Prefs::getInt(std::string_view key, int fallback) const {
  auto it = values_.find(key);
  return it == values_.end() ? fallback : it->second;
}

bool Prefs::hasKey(std::string_view key) const { return values_.find(key) != values_.end(); }

void Prefs::setInt(std::string_view key, int value) {
  if (!validKey(key)) {
    // The file could not hold it: a programming error, never a player's problem.
    log_.error("PREFS: cannot store the key '" + std::string(key) +
               "': a key is 1 to 200 characters without '=', line breaks or control characters; nothing stored");
    return;
  }
  auto it = values_.find(key);
  bool unchanged = it != values_.end() && it->second == value;
  if (!unchanged) values_.insert_or_assign(std::string(key), value);
  if (!unchanged || !fileCurrent_) saveOrHold();
  if (listener_) listener_(std::string(key), value);
}

void Prefs::deleteKey(std::string_view key) {
  auto it = values_.find(key);
  if (it == values_.end()) return;
  std::string name = it->first;
  values_.erase(it);
  saveOrHold();
  if (listener_) listener_(name, 0);  // what reading it gives from now on
}

void Prefs::deleteAll() {
  auto old = std::move(values_);
  values_.clear();
  saveOrHold();
  if (listener_)
    for (auto& [name, value] : old) listener_(name, 0);
}

void Prefs::saveOrHold() {
  if (holding_)
    held_ = true;
  else
    save();
}

void Prefs::flush() {
  holding_ = false;
  if (std::exchange(held_, false)) save();
}

void Prefs::save() {
  if (path_.empty()) return;
  std::string text(kHeader);
  text += '\n';
  for (auto& [name, value] : values_) {
    char digits[16];
    auto [end, ec] = std::to_chars(digits, digits + sizeof digits, value);
    text.append(name).append("=").append(digits, end).append("\n");
  }
  std::string error;
  fileCurrent_ = writeFileDurably(path_, text, error);
  if (fileCurrent_) {
    writeFailureReported_ = false;  // a later failure is a new problem worth reporting
    folderProblem_.clear();
    return;
  }
  folderProblem_ = "saving.unwritable";
  if (writeFailureReported_) return;
  writeFailureReported_ = true;
  log_.warning("PREFS: cannot save progress in the data folder " + folderOf(path_) + ": " + error +
               "; progress is kept in memory for this run");
}

}  // namespace furrow
