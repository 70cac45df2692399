#include "engine/files.h"

#include <fcntl.h>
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

// What kind of thing a non-regular file is, for a message a player can act on.
std::string kindOf(mode_t mode) {
  if (S_ISLNK(mode)) return "a symbolic link";
  if (S_ISDIR(mode)) return "a folder";
  if (S_ISFIFO(mode)) return "a named pipe";
  if (S_ISSOCK(mode)) return "a socket";
  if (S_ISCHR(mode) || S_ISBLK(mode)) return "a device";
  return "not a regular file";
}

std::string folderOf(const std::string& path) {
  auto slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : path.substr(0, slash);
}

bool writeAll(int fd, const char* data, size_t size) {
  while (size > 0) {
    ssize_t n = ::write(fd, data, size);
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    data += n;
    size -= static_cast<size_t>(n);
  }
  return true;
}

// A name beside `path` that no earlier run, and no other writer in this one, has used.
std::string temporaryName(const std::string& path) {
  static std::atomic<unsigned> counter{0};
  auto now = std::chrono::steady_clock::now().time_since_epoch().count();
  char suffix[64];
  std::snprintf(suffix, sizeof suffix, ".tmp-%ld-%u-%llx", static_cast<long>(::getpid()), counter++,
                static_cast<unsigned long long>(now));
  return path + suffix;
}

}  // namespace

FileRead readDataFile(const std::string& path, size_t maxBytes, bool followLink) {
  FileRead r;
  // Not following a link, and not waiting: opening a pipe for reading would block until a writer
  // came. What is opened is then checked for being a plain file before a byte is read.
  int fd = ::open(path.c_str(), O_RDONLY | (followLink ? 0 : O_NOFOLLOW) | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) {
    int err = errno;
    struct stat st {};
    if (err == ENOENT || err == ENOTDIR) {  // no file, or no folder to hold it
      r.status = ReadStatus::Missing;
    } else if ((err == ELOOP && !followLink) || (::lstat(path.c_str(), &st) == 0 && !S_ISREG(st.st_mode))) {
      r.status = ReadStatus::Refused;
      r.error = path + " is " + (err == ELOOP ? std::string("a symbolic link") : kindOf(st.st_mode)) +
                ", not a regular file; it is not read";
    } else {
      r.status = ReadStatus::Failed;
      r.error = "cannot open " + path + ": " + errorText(err);
    }
    return r;
  }
  struct stat st {};
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    int err = errno;
    ::close(fd);
    r.status = ReadStatus::Refused;
    r.error = st.st_mode ? path + " is " + kindOf(st.st_mode) + ", not a regular file; it is not read"
                         : "cannot examine " + path + ": " + errorText(err);
    return r;
  }
  // Straight into the text, sized for the file as it stands (a scene is a megabyte: growing the text
  // chunk by chunk copied it over and over), reading one byte past the cap to know whether the file
  // goes on. A file that grows while it is read is read on in steps of 64 KiB.
  size_t have = 0;
  r.text.resize(std::min(maxBytes, static_cast<size_t>(std::max<off_t>(st.st_size, 0))) + 1);
  for (;;) {
    if (have == r.text.size()) r.text.resize(std::min(maxBytes + 1, have + 65536));
    if (have == r.text.size()) break;  // one byte past the cap is in
    ssize_t n = ::read(fd, r.text.data() + have, r.text.size() - have);
    if (n < 0) {
      if (errno == EINTR) continue;
      int err = errno;
      ::close(fd);
      r.text.clear();
      r.status = ReadStatus::Failed;
      r.error = "cannot read " + path + ": " + errorText(err);
      return r;
    }
    if (n == 0) break;
    have += static_cast<size_t>(n);
  }
  ::close(fd);
  if (have > maxBytes) {
    r.text.resize(maxBytes);
    r.status = ReadStatus::TooLarge;
    return r;
  }
  r.text.resize(have);
  r.status = ReadStatus::Ok;
  return r;
}

std::string whyNotReplaceable(const std::string& path) {
  struct stat st {};
  if (::lstat(path.c_str(), &st) != 0) {
    if (errno == ENOENT) return "";
    return "cannot examine " + path + ": " + errorText(errno);
  }
  if (S_ISREG(st.st_mode)) return "";
  return path + " is " + kindOf(st.st_mode) + ", not a regular file; it is left as it is";
}

bool writeFileDurably(const std::string& path, std::string_view contents, std::string& error) {
  error = whyNotReplaceable(path);
  if (!error.empty()) return false;
  // Created new, never through a link: a planted name cannot turn the write into one elsewhere.
  std::string tmp;
  int fd = -1;
  for (int attempt = 0; attempt < 8 && fd < 0; ++attempt) {
    tmp = temporaryName(path);
    fd = ::open(tmp.c_str(), O_CREAT | O_EXCL | O_NOFOLLOW | O_WRONLY | O_CLOEXEC, 0600);
    if (fd < 0 && errno != EEXIST) break;
  }
  if (fd < 0) {
    error = "cannot create " + tmp + ": " + errorText(errno);
    return false;
  }
  auto fail = [&](const char* step) {
    int err = errno;
    if (fd >= 0) ::close(fd);
    ::unlink(tmp.c_str());
    error = std::string("cannot ") + step + " " + tmp + ": " + errorText(err);
    return false;
  };
  if (!writeAll(fd, contents.data(), contents.size())) return fail("write");
  if (::fsync(fd) != 0) return fail("flush");
  int closed = ::close(fd);
  fd = -1;
  if (closed != 0) return fail("close");
  if (::rename(tmp.c_str(), path.c_str()) != 0) {
    int err = errno;
    ::unlink(tmp.c_str());
    error = "cannot rename " + tmp + " to " + path + ": " + errorText(err);
    return false;
  }
  // The rename is only durable once the folder's entry is on disk too.
  const std::string folder = folderOf(path);
  int dirFd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dirFd < 0) {
    error = "cannot open the folder " + folder + " to flush it: " + errorText(errno);
    return false;
  }
  int synced = ::fsync(dirFd);
  int err = errno;
  ::close(dirFd);
  // Some file systems cannot flush a folder (EINVAL); there the rename is as durable as it gets.
  if (synced != 0 && err != EINVAL) {
    error = "cannot flush the folder " + folder + ": " + errorText(err);
    return false;
  }
  return true;
}

std::string printable(std::string_view text, size_t maxChars) {
  std::string out;
  bool cut = text.size() > maxChars;
  if (cut) text = text.substr(0, maxChars);
  static const char kHex[] = "0123456789abcdef";
  auto escape = [&](unsigned char c) {
    out += "\\x";
    out += kHex[c >> 4];
    out += kHex[c & 15];
  };
  for (size_t i = 0; i < text.size(); ++i) {
    auto c = static_cast<unsigned char>(text[i]);
    // C1 controls are two bytes in UTF-8 (0xc2 0x80 to 0xc2 0x9f); a terminal obeys them too.
    if (c == 0xc2 && i + 1 < text.size() && static_cast<unsigned char>(text[i + 1]) < 0xa0 &&
        static_cast<unsigned char>(text[i + 1]) >= 0x80) {
      escape(c);
      escape(static_cast<unsigned char>(text[++i]));
    } else if (c < 0x20 || c == 0x7f) {
      escape(c);
    } else {
      out += static_cast<char>(c);
    }
  }
  return cut ? out + "..." : out;
}

}  // namespace furrow
