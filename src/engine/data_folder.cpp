#include "engine/data_folder.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <system_error>

namespace furrow {

namespace {

std::string errorText(int err) { return std::generic_category().message(err); }

bool allDigits(std::string_view s) {
  return !s.empty() && std::all_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; });
}

bool allHex(std::string_view s) {
  return !s.empty() &&
         std::all_of(s.begin(), s.end(), [](char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'); });
}

// A name beside `name` that no earlier run, and no other writer in this one, has used:
// NAME.tmp-PID-COUNTER-CLOCK.
std::string temporaryName(std::string_view name) {
  static std::atomic<unsigned> counter{0};
  auto now = std::chrono::steady_clock::now().time_since_epoch().count();
  char suffix[64];
  std::snprintf(suffix, sizeof suffix, ".tmp-%ld-%u-%llx", static_cast<long>(::getpid()), counter++,
                static_cast<unsigned long long>(now));
  return std::string(name) + suffix;
}

// The name a temporary of `temporaryName` stands in for, or empty if `name` is not one.
std::string_view temporaryOf(std::string_view name) {
  size_t at = name.rfind(".tmp-");
  if (at == std::string_view::npos || at == 0) return {};
  std::string_view rest = name.substr(at + 5);
  size_t a = rest.find('-');
  size_t b = a == std::string_view::npos ? a : rest.find('-', a + 1);
  if (b == std::string_view::npos || !allDigits(rest.substr(0, a)) || !allDigits(rest.substr(a + 1, b - a - 1)) ||
      !allHex(rest.substr(b + 1)))
    return {};
  return name.substr(0, at);
}

// Splits `path` into the folder that holds it and its last part ("a/b/" gives "a" and "b").
std::pair<std::string, std::string> splitLast(std::string path) {
  while (path.size() > 1 && path.back() == '/') path.pop_back();
  size_t slash = path.rfind('/');
  if (slash == std::string::npos) return {".", path};
  return {slash == 0 ? "/" : path.substr(0, slash), path.substr(slash + 1)};
}

}  // namespace

DataFolder::~DataFolder() { close(); }

void DataFolder::close() {
  if (lockFd_ >= 0) ::close(lockFd_);  // lets the lock go
  if (fd_ >= 0) ::close(fd_);
  fd_ = lockFd_ = -1;
  locked_ = heldElsewhere_ = false;
}

void DataFolder::open(const std::string& path) {
  close();
  path_ = path;
  problem_.clear();
  problemForPlayer_.clear();
  note_.clear();
  unsaved_.clear();
  if (path.empty()) return;
  std::string error;
  if (!openPinned(path, error)) {
    problem_ = "cannot use the data folder " + path + ": " + error;
    problemForPlayer_ = "saving.folder";
    return;
  }
  lock();
  if (locked_) removeStaleTemporaries();
}

// The folder is found by its path here and only here. Where it is missing it is made from the
// deepest folder that exists down, each part through the handle of the one that holds it and
// flushed into it, so that a made folder survives a power cut along with the first save in it.
bool DataFolder::openPinned(const std::string& path, std::string& error) {
  fd_ = ::open(path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd_ >= 0) return true;
  if (errno != ENOENT) {
    error = errno == ENOTDIR ? "it, or a folder above it, is not a folder" : errorText(errno);
    return false;
  }
  std::vector<std::string> missing;
  std::string at = path;
  int parent = -1;
  for (int depth = 0; depth < 256; ++depth) {
    auto [above, last] = splitLast(at);
    missing.push_back(last);
    parent = ::open(above.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (parent >= 0 || errno != ENOENT || above == at) break;
    at = above;
  }
  if (parent < 0) {
    error = errno == ENOTDIR ? "a folder above it is not a folder" : errorText(errno);
    return false;
  }
  for (auto part = missing.rbegin(); part != missing.rend(); ++part) {
    bool made = ::mkdirat(parent, part->c_str(), 0777) == 0;
    if (!made && errno != EEXIST) {
      error = "cannot make it: " + errorText(errno);
      ::close(parent);
      return false;
    }
    int next = ::openat(parent, part->c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    int err = errno;
    if (next >= 0 && made && ::fsync(parent) != 0 && errno != EINVAL) {
      err = errno;
      ::close(next);
      next = -1;
    }
    ::close(parent);
    if (next < 0) {
      error = "cannot make it: " + errorText(err);
      return false;
    }
    parent = next;
  }
  fd_ = parent;
  return true;
}

void DataFolder::lock() {
  const std::string shown = pathOf(kLockName);
  int flags = O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC;
  lockFd_ = ::openat(fd_, kLockName, O_RDWR | O_CREAT | flags, 0600);
  // A lock needs no writing: one left by an earlier run in a folder that has since become
  // read-only still tells two games apart.
  int err = errno;
  if (lockFd_ < 0 && (err == EACCES || err == EROFS)) {
    lockFd_ = ::openat(fd_, kLockName, O_RDONLY | flags);
    if (lockFd_ < 0 && errno != ENOENT) err = errno;
  }
  struct stat st {};
  if (lockFd_ >= 0 && ::fstat(lockFd_, &st) != 0) {
    err = errno;
    ::close(lockFd_);
    lockFd_ = -1;
  }
  if (lockFd_ < 0) {
    problem_ = err == ELOOP ? shown + " is a symbolic link, not the game's lock; nothing is written in the data folder"
                            : "cannot write in the data folder " + path_ + ": " + errorText(err);
    problemForPlayer_ = "saving.unwritable";
    return;
  }
  if (!S_ISREG(st.st_mode) || st.st_nlink > 1) {
    problem_ = shown + " is " + (S_ISREG(st.st_mode) ? std::string("a hard link") : kindOfFile(st.st_mode)) +
               ", not the game's lock; nothing is written in the data folder";
    problemForPlayer_ = "saving.lock";
    return;
  }
  int r;
  do r = ::flock(lockFd_, LOCK_EX | LOCK_NB);
  while (r != 0 && errno == EINTR);
  if (r == 0) {
    locked_ = true;
  } else if (errno == EWOULDBLOCK) {
    heldElsewhere_ = true;
    problem_ = "another game is using the data folder " + path_ + " (it holds " + std::string(kLockName) + ")";
    problemForPlayer_ = "saving.otherGame";
  } else {
    // A file system without locks: the game cannot tell whether it is alone, and plays as before.
    locked_ = true;
    note_ = "cannot lock the data folder " + path_ + " (" + errorText(errno) +
            "); a second game on the same folder would not be noticed";
  }
}

void DataFolder::removeStaleTemporaries() {
  for (const std::string& name : names()) {
    std::string_view of = temporaryOf(name);
    if (of.empty() || !ownedName(of)) continue;
    struct stat st {};
    if (::fstatat(fd_, name.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0 && (S_ISREG(st.st_mode) || S_ISLNK(st.st_mode)))
      ::unlinkat(fd_, name.c_str(), 0);
  }
}

std::string DataFolder::pathOf(std::string_view name) const {
  return path_ + (path_.empty() || path_.back() == '/' ? "" : "/") + std::string(name);
}

FileRead DataFolder::read(std::string_view name, size_t maxBytes) const {
  if (fd_ < 0) return FileRead{};  // a folder that is not there holds nothing
  return readFileAt(fd_, std::string(name), pathOf(name), maxBytes, /*followLink=*/false, /*oneNameOnly=*/true);
}

std::string DataFolder::whyNotReplaceable(std::string_view name) const {
  const std::string n(name);
  struct stat st {};
  if (::fstatat(fd_, n.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0) {
    if (errno == ENOENT) return "";
    return "cannot examine " + pathOf(name) + ": " + errorText(errno);
  }
  if (S_ISREG(st.st_mode) && st.st_nlink == 1) return "";
  if (S_ISREG(st.st_mode))
    return pathOf(name) + " is a hard link (the same file has " + std::to_string(st.st_nlink) +
           " names), not a file of its own; it is left as it is";
  return pathOf(name) + " is " + kindOfFile(st.st_mode) + ", not a regular file; it is left as it is";
}

FileWrite DataFolder::write(std::string_view name, std::string_view contents, bool needed) {
  FileWrite w;
  const std::string shown = pathOf(name);
  auto refuse = [&](std::string why) {
    w.error = std::move(why);
    if (needed) noteUnsaved(name, w.error);
    return w;
  };
  if (!writable()) return refuse(problem_.empty() ? "the data folder is not open" : problem_);
  if (std::string why = whyNotReplaceable(name); !why.empty()) return refuse(why);
  // Created new, never through a link: a planted name cannot turn the write into one elsewhere.
  std::string tmp;
  int fd = -1;
  for (int attempt = 0; attempt < 8 && fd < 0; ++attempt) {
    tmp = temporaryName(name);
    fd = ::openat(fd_, tmp.c_str(), O_CREAT | O_EXCL | O_NOFOLLOW | O_WRONLY | O_CLOEXEC, 0600);
    if (fd < 0 && errno != EEXIST) break;
  }
  if (fd < 0) return refuse("cannot save " + shown + ": cannot create its new copy: " + errorText(errno));
  auto fail = [&](const char* step) {
    int err = errno;
    if (fd >= 0) ::close(fd);
    ::unlinkat(fd_, tmp.c_str(), 0);
    return refuse("cannot save " + shown + ": " + step + " failed: " + errorText(err));
  };
  if (!writeAll(fd, contents.data(), contents.size())) return fail("writing its new copy");
  if (::fsync(fd) != 0) return fail("flushing its new copy to disk");
  int closed = ::close(fd);
  fd = -1;
  if (closed != 0) return fail("closing its new copy");
  if (::renameat(fd_, tmp.c_str(), fd_, std::string(name).c_str()) != 0)
    return fail("putting the new copy in its place");
  w.replaced = true;
  unsaved_.erase(std::string(name));
  // The rename is only durable once the folder's entry is on disk too. Some file systems cannot
  // flush a folder (EINVAL); there the rename is as durable as it gets.
  if (::fsync(fd_) != 0 && errno != EINVAL) {
    w.error = "saved " + shown + ", but the folder could not be flushed to disk (" + errorText(errno) +
              "), so a power cut may still lose this save";
    return w;
  }
  w.ok = true;
  return w;
}

bool DataFolder::remove(std::string_view name) {
  return writable() && ::unlinkat(fd_, std::string(name).c_str(), 0) == 0;
}

std::vector<std::string> DataFolder::names() const {
  std::vector<std::string> out;
  if (fd_ < 0) return out;
  // A description of its own: reading the folder moves its offset, which the pinned handle keeps.
  int fd = ::openat(fd_, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  DIR* dir = fd >= 0 ? ::fdopendir(fd) : nullptr;
  if (!dir) {
    if (fd >= 0) ::close(fd);
    return out;
  }
  while (dirent* e = ::readdir(dir)) {
    std::string_view n = e->d_name;
    if (n != "." && n != "..") out.emplace_back(n);
  }
  ::closedir(dir);
  return out;
}

bool DataFolder::ownedName(std::string_view name) {
  static constexpr std::string_view kFixed[] = {"progress", "progress.damaged", "settings.json", "settings.damaged",
                                                "ads.json", "links.json",       kLockName};
  if (std::find(std::begin(kFixed), std::end(kFixed), name) != std::end(kFixed)) return true;
  if (name.starts_with("progress.damaged.") && allDigits(name.substr(17))) return true;
  if (name.size() > 15 && name.starts_with("ScreenShot_") && name.ends_with(".png") &&
      allDigits(name.substr(11, name.size() - 15)))
    return true;
  std::string_view of = temporaryOf(name);
  return !of.empty() && ownedName(of);
}

}  // namespace furrow
