#include "engine/files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <system_error>

namespace furrow {

namespace {

std::string errorText(int err) { return std::generic_category().message(err); }

}  // namespace

std::string kindOfFile(unsigned mode) {
  if (S_ISLNK(mode)) return "a symbolic link";
  if (S_ISDIR(mode)) return "a folder";
  if (S_ISFIFO(mode)) return "a named pipe";
  if (S_ISSOCK(mode)) return "a socket";
  if (S_ISCHR(mode) || S_ISBLK(mode)) return "a device";
  return "not a regular file";
}

bool writeAll(int fd, const char* data, size_t size) {
  while (size > 0) {
    ssize_t n = ::write(fd, data, size);
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    if (n == 0) {  // nothing taken and no reason given: as good as a full disk
      errno = ENOSPC;
      return false;
    }
    data += n;
    size -= static_cast<size_t>(n);
  }
  return true;
}

FileRead readDataFile(const std::string& path, size_t maxBytes, bool followLink) {
  return readFileAt(AT_FDCWD, path, path, maxBytes, followLink, /*oneNameOnly=*/false);
}

FileRead readFileAt(int dirFd, const std::string& name, const std::string& shown, size_t maxBytes, bool followLink,
                    bool oneNameOnly) {
  FileRead r;
  // Not following a link, and not waiting: opening a pipe for reading would block until a writer
  // came. What is opened is then checked for being a plain file before a byte is read.
  int fd = ::openat(dirFd, name.c_str(), O_RDONLY | (followLink ? 0 : O_NOFOLLOW) | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) {
    int err = errno;
    struct stat st {};
    if (err == ENOENT || err == ENOTDIR) {  // no file, or no folder to hold it
      r.status = ReadStatus::Missing;
    } else if ((err == ELOOP && !followLink) ||
               (::fstatat(dirFd, name.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0 && !S_ISREG(st.st_mode))) {
      r.status = ReadStatus::Refused;
      r.error = shown + " is " + (err == ELOOP ? std::string("a symbolic link") : kindOfFile(st.st_mode)) +
                ", not a regular file; it is not read";
    } else {
      r.status = ReadStatus::Failed;
      r.error = "cannot open " + shown + ": " + errorText(err);
    }
    return r;
  }
  struct stat st {};
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || (oneNameOnly && st.st_nlink > 1)) {
    int err = errno;
    ::close(fd);
    r.status = ReadStatus::Refused;
    if (!st.st_mode)
      r.error = "cannot examine " + shown + ": " + errorText(err);
    else if (!S_ISREG(st.st_mode))
      r.error = shown + " is " + kindOfFile(st.st_mode) + ", not a regular file; it is not read";
    else
      r.error = shown + " is a hard link (the same file has " + std::to_string(st.st_nlink) +
                " names), not a file of its own; it is not read";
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
      r.error = "cannot read " + shown + ": " + errorText(err);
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

int openOutputFile(const std::string& path, std::string& error) {
  // Not emptied on the open: only once it is known to be a regular file. A named pipe without a
  // reader fails at once (ENXIO) instead of waiting for one.
  int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_NONBLOCK | O_NOCTTY | O_CLOEXEC, 0644);
  if (fd < 0) {
    int err = errno;
    struct stat st {};
    if (::stat(path.c_str(), &st) == 0 && !S_ISREG(st.st_mode))
      error = path + " is " + kindOfFile(st.st_mode) + ", not a regular file";
    else
      error = "cannot create " + path + ": " + errorText(err);
    return -1;
  }
  struct stat st {};
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    error = st.st_mode ? path + " is " + kindOfFile(st.st_mode) + ", not a regular file"
                       : "cannot examine " + path + ": " + errorText(errno);
    ::close(fd);
    return -1;
  }
  if (::fcntl(fd, F_SETFL, 0) != 0 || ::ftruncate(fd, 0) != 0) {
    error = "cannot empty " + path + ": " + errorText(errno);
    ::close(fd);
    return -1;
  }
  return fd;
}

std::string printable(std::string_view text, size_t maxChars) {
  // Cut in the middle: a message ends with why and what happens now, which a long path before it
  // must not push out.
  if (text.size() > maxChars) {
    size_t head = maxChars / 4;
    return printable(text.substr(0, head), head) + "..." +
           printable(text.substr(text.size() - (maxChars - head)), maxChars - head);
  }
  std::string out;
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
  return out;
}

}  // namespace furrow
