#include "engine/prefs.h"

#include <algorithm>
#include <charconv>
#include <system_error>
#include <utility>
#include <vector>

#include "engine/data_folder.h"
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

std::string_view trimSpaces(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
  return s;
}

// The number of a damaged copy's name ("progress.damaged.12" is 12), or 0 if it is not one.
long copyNumber(std::string_view name) {
  std::string_view prefix = kDamagedName;
  if (name.size() <= prefix.size() + 1 || !name.starts_with(prefix) || name[prefix.size()] != '.') return 0;
  long n = 0;
  auto digits = name.substr(prefix.size() + 1);
  auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), n);
  return ec == std::errc() && end == digits.data() + digits.size() && n > 0 ? n : 0;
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
    // An editor or a sync tool may end lines with "\r\n" and space out the "=": the values are
    // as readable as the game's own.
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    bool headerLine = number == 1;
    if (headerLine) {
      if (line == kHeader) continue;
      damage.noHeader = true;  // keep what the line says if it is a key; it is already reported
    }
    size_t eq = line.find('=');
    int value = 0;
    std::string_view key = eq == std::string_view::npos ? line : trimSpaces(line.substr(0, eq));
    if (eq == std::string_view::npos || !validKey(key) || !parseValue(trimSpaces(line.substr(eq + 1)), value)) {
      if (!headerLine) damage.badLine(number);
      continue;
    }
    auto [it, inserted] = values.insert_or_assign(std::string(key), value);
    if (!inserted) damage.badLine(number);
  }
  return damage;
}

}  // namespace

Prefs::Prefs(Log& log) : log_(log) {}
Prefs::~Prefs() = default;

void Prefs::open(const std::string& dir) {
  ownFolder_ = std::make_unique<DataFolder>();
  ownFolder_->open(dir);
  if (!ownFolder_->problem().empty())
    log_.warning("PREFS: " + ownFolder_->problem() + "; progress is kept in memory for this run only");
  open(*ownFolder_);
}

void Prefs::open(DataFolder& folder) {
  values_.clear();
  folder_ = &folder;
  folderProblem_.clear();
  declined_.clear();
  pendingCopy_.clear();
  warned_.clear();
  fileCurrent_ = false;
  held_ = false;
  if (!folder.readable()) return;  // nothing to read; the folder's owner has said why

  // Writing over a file we could not read would destroy whatever progress it holds; a link or a
  // pipe in its place is not ours to replace either.
  FileRead read = folder.read(kFileName, kMaxReadBytes);
  if (read.status == ReadStatus::Missing) return;  // a fresh store
  if (read.status == ReadStatus::Refused || read.status == ReadStatus::Failed) {
    log_.warning("PREFS: " + read.error +
                 "; progress is kept in memory for this run only and the file is left as it is");
    declined_ = read.error + "; it is left as it is";
    folderProblem_ = "saving.unreadable";
    return;
  }
  Damage damage = parse(read.text, values_);
  damage.truncatedRead = read.status == ReadStatus::TooLarge;
  if (!damage.any()) {
    fileCurrent_ = true;
    return;
  }

  // Keep what was read of the damaged file beside the new one, durably, before any write replaces
  // it: the whole file, or its first MiB when it is larger (the copy is bounded like the read).
  // Until a copy is kept the file is not replaced.
  std::string keys = std::to_string(values_.size()) + (values_.size() == 1 ? " key" : " keys");
  std::string said =
      "PREFS: " + path() + " is damaged: " + damage.describe() + "; kept the " + keys + " it could read; ";
  if (!folder.writable()) {
    log_.warning(said + "the file is left as it is");
    return;
  }
  pendingCopy_ = std::move(read.text);
  if (keepDamagedCopy()) {
    log_.warning(said + "the damaged file is kept as " + copyName_);
  } else {
    log_.warning(said + "could not keep a copy of the damaged file (" + copyError_ +
                 "), so it is left as it is and progress is kept in memory until a copy can be kept");
    warned_.insert(copyError_);  // the saves that cannot replace the file for it say nothing more
  }
}

std::string Prefs::path() const { return folder_ && !folder_->path().empty() ? folder_->pathOf(kFileName) : ""; }

// Writes the damaged file's text as the next numbered copy and lets the oldest copies go; false
// (with why in copyError_) if the copy is not safely on disk.
bool Prefs::keepDamagedCopy() {
  long newest = 0;
  std::vector<long> numbers;
  for (const std::string& name : folder_->names())
    if (long n = copyNumber(name)) numbers.push_back(n), newest = std::max(newest, n);
  const std::string name = std::string(kDamagedName) + "." + std::to_string(newest + 1);
  FileWrite w = folder_->write(name, pendingCopy_, /*needed=*/false);
  if (!w.ok) {
    copyError_ = w.error;
    return false;
  }
  pendingCopy_.clear();
  copyName_ = name;
  for (long n : numbers)
    if (n <= newest + 1 - kKeptCopies) folder_->remove(std::string(kDamagedName) + "." + std::to_string(n));
  return true;
}

void Prefs::warnOnce(const std::string& cause, const std::string& text) {
  if (warned_.insert(cause).second) log_.warning(text);
}

std::string Prefs::notKeptWhy() const {
  if (folder_ && !folder_->path().empty() && !folder_->writable()) return folder_->problemForPlayer();
  return folderProblem_.empty() ? storageProblem_ : folderProblem_;
}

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
  if (!folder_ || folder_->path().empty()) return;  // a store in memory, by design
  if (!declined_.empty()) return folder_->noteUnsaved(kFileName, declined_);
  if (!folder_->writable()) return folder_->noteUnsaved(kFileName, folder_->problem());
  bool copyWasPending = !pendingCopy_.empty();
  if (copyWasPending && !keepDamagedCopy()) {
    folderProblem_ = "saving.damagedCopy";
    folder_->noteUnsaved(kFileName,
                         "the damaged progress file is not replaced until a copy of it is kept: " + copyError_);
    warnOnce(copyError_, "PREFS: cannot save progress: the damaged file is not replaced until a copy of it is kept (" +
                             copyError_ + "); progress is kept in memory for this run");
    return;
  }
  std::string text(kHeader);
  text += '\n';
  for (auto& [name, value] : values_) {
    char digits[16];
    auto [end, ec] = std::to_chars(digits, digits + sizeof digits, value);
    text.append(name).append("=").append(digits, end).append("\n");
  }
  // What was said when no copy could be kept is no longer so.
  if (copyWasPending) log_.warning("PREFS: the damaged progress file is kept as " + copyName_ + " after all");
  FileWrite w = folder_->write(kFileName, text);
  fileCurrent_ = w.replaced;
  if (w.ok) {
    warned_.clear();  // a later failure is a new problem worth reporting
    folderProblem_.clear();
    return;
  }
  if (w.replaced) {  // saved, though the folder could not be flushed
    folderProblem_.clear();
    warnOnce(w.error, "PREFS: " + w.error);
    return;
  }
  folderProblem_ = "saving.unwritable";
  warnOnce(w.error, "PREFS: " + w.error + "; progress is kept in memory for this run");
}

}  // namespace furrow
