// A library preloaded into the game (LD_PRELOAD) by the storage harnesses: it counts the system
// calls that touch one folder, the data folder, and makes a chosen one fail, or slows its flushes.
// Everything else the program does passes through untouched.
//
//   FURROW_FAULT_DIR        the data folder, as the program is given it (an absolute path)
//   FURROW_FAULT_AT         the number of the counted call that fails (1 is the first); 0 or unset: none
//   FURROW_FAULT_KIND       count only calls of this kind: open read write fsync close rename unlink
//                           mkdir flock (unset: all of them)
//   FURROW_FAULT_ERRNO      the error the failing call gives (a number, or ENOSPC EIO EACCES EDQUOT
//                           EMFILE EXDEV EROFS EINTR)
//   FURROW_FAULT_LASTING    1: every counted call from FURROW_FAULT_AT on fails, not that one alone
//   FURROW_FAULT_SLOW_US    microseconds each counted fsync waits first (so that kills land in saves)
//   FURROW_FAULT_LOG        a file to which each counted call is appended as "N kind what": what is
//                           the name opened, renamed or removed, else "file" or "folder"
#define _GNU_SOURCE  // NOLINT(bugprone-reserved-identifier): glibc's switch for RTLD_NEXT
#include <dlfcn.h>
#include <errno.h>
#include <fcntl.h>
#include <stdarg.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

typedef int (*OpenatFn)(int, const char*, int, ...);
typedef ssize_t (*ReadFn)(int, void*, size_t);
typedef ssize_t (*WriteFn)(int, const void*, size_t);
typedef int (*FdFn)(int);
typedef int (*RenameatFn)(int, const char*, int, const char*);
typedef int (*UnlinkatFn)(int, const char*, int);
typedef int (*MkdiratFn)(int, const char*, mode_t);
typedef int (*FlockFn)(int, int);

enum { kMaxFd = 4096 };
enum Tracked { kNone = 0, kFolder = 1, kFile = 2 };

static char folder[4096];
static size_t folderLength;
static long failAt, counted;
static const char* onlyKind;
static int failErrno = EIO, lasting, logFd = -1;
static long slowUs;
static unsigned char tracked[kMaxFd];

static int errnoOf(const char* text) {
  static const struct {
    const char* name;
    int value;
  } names[] = {{"ENOSPC", ENOSPC}, {"EIO", EIO},       {"EACCES", EACCES}, {"EDQUOT", EDQUOT},
               {"EMFILE", EMFILE}, {"EXDEV", EXDEV}, {"EROFS", EROFS},   {"EINTR", EINTR}};
  for (size_t i = 0; i < sizeof names / sizeof names[0]; ++i)
    if (strcmp(text, names[i].name) == 0) return names[i].value;
  return atoi(text) > 0 ? atoi(text) : EIO;
}

static void setUp(void) {
  static int done;
  if (done) return;
  done = 1;
  const char* dir = getenv("FURROW_FAULT_DIR");
  if (dir && *dir && strlen(dir) < sizeof folder) {
    strcpy(folder, dir);
    folderLength = strlen(folder);
    while (folderLength > 1 && folder[folderLength - 1] == '/') folder[--folderLength] = 0;
  }
  const char* at = getenv("FURROW_FAULT_AT");
  failAt = at ? atol(at) : 0;
  onlyKind = getenv("FURROW_FAULT_KIND");
  if (onlyKind && !*onlyKind) onlyKind = NULL;
  const char* e = getenv("FURROW_FAULT_ERRNO");
  if (e && *e) failErrno = errnoOf(e);
  const char* l = getenv("FURROW_FAULT_LASTING");
  lasting = l && strcmp(l, "1") == 0;
  const char* slow = getenv("FURROW_FAULT_SLOW_US");
  slowUs = slow ? atol(slow) : 0;
  const char* log = getenv("FURROW_FAULT_LOG");
  if (log && *log) {
    OpenatFn realOpenat = (OpenatFn)dlsym(RTLD_NEXT, "openat");
    logFd = realOpenat(AT_FDCWD, log, O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
    if (logFd >= 0 && logFd < kMaxFd) tracked[logFd] = kNone;
  }
}

// Whether this call of `kind` on `what` fails, counting it.
static int failsOn(const char* kind, const char* what) {
  if (onlyKind && strcmp(onlyKind, kind) != 0) return 0;
  long n = ++counted;
  if (logFd >= 0) {
    const char* slash = strrchr(what, '/');
    char line[512];
    int len = snprintf(line, sizeof line, "%ld %s %s\n", n, kind, slash ? slash + 1 : what);
    WriteFn realWrite = (WriteFn)dlsym(RTLD_NEXT, "write");
    if (len > 0) realWrite(logFd, line, (size_t)len);
  }
  return failAt > 0 && (n == failAt || (lasting && n > failAt));
}

static int isFolderPath(const char* path) {
  return folderLength && strncmp(path, folder, folderLength) == 0 &&
         (path[folderLength] == 0 || path[folderLength] == '/');
}

static int inFolder(int dirfd, const char* path) {
  if (!path || !folderLength) return 0;
  if (path[0] == '/') return isFolderPath(path);
  return dirfd >= 0 && dirfd < kMaxFd && tracked[dirfd] == kFolder;
}

static int trackedFd(int fd) { return fd >= 0 && fd < kMaxFd && tracked[fd] != kNone; }

static int failsOnFd(const char* kind, int fd) { return failsOn(kind, tracked[fd] == kFolder ? "folder" : "file"); }

// A descriptor the library did not see closed (closedir closes inside the C library) may come
// back for another file: every open says afresh what its descriptor is.
static void track(int fd, int watched) {
  if (fd < 0 || fd >= kMaxFd) return;
  struct stat st;
  tracked[fd] = !watched ? kNone : fstat(fd, &st) == 0 && S_ISDIR(st.st_mode) ? kFolder : kFile;
}

// The C library's own function of that name, found once.
#define REAL(name, type)       \
  static type real_##name;     \
  if (!real_##name) real_##name = (type)dlsym(RTLD_NEXT, #name)

static int openIn(int dirfd, const char* path, int flags, mode_t mode, int at) {
  setUp();
  REAL(openat, OpenatFn);
  int watched = inFolder(at ? dirfd : AT_FDCWD, path);
  if (watched && failsOn("open", path)) return errno = failErrno, -1;
  int fd = real_openat(at ? dirfd : AT_FDCWD, path, flags, mode);
  track(fd, watched);
  return fd;
}

#define MODE_ARG(flags)                                   \
  mode_t mode = 0;                                        \
  if ((flags) & (O_CREAT | __O_TMPFILE)) {                \
    va_list args;                                         \
    va_start(args, flags);                                \
    mode = (mode_t)va_arg(args, int);                     \
    va_end(args);                                         \
  }

int open(const char* path, int flags, ...) {
  MODE_ARG(flags);
  return openIn(AT_FDCWD, path, flags, mode, 0);
}
int open64(const char* path, int flags, ...) {
  MODE_ARG(flags);
  return openIn(AT_FDCWD, path, flags, mode, 0);
}
int openat(int dirfd, const char* path, int flags, ...) {
  MODE_ARG(flags);
  return openIn(dirfd, path, flags, mode, 1);
}
int openat64(int dirfd, const char* path, int flags, ...) {
  MODE_ARG(flags);
  return openIn(dirfd, path, flags, mode, 1);
}
// glibc's own names for the checked opens that fortified builds call: they are taken over too.
// NOLINTBEGIN(bugprone-reserved-identifier)
int __open_2(const char* path, int flags) { return openIn(AT_FDCWD, path, flags, 0, 0); }
int __openat_2(int dirfd, const char* path, int flags) { return openIn(dirfd, path, flags, 0, 1); }
// NOLINTEND(bugprone-reserved-identifier)

ssize_t read(int fd, void* buf, size_t count) {
  setUp();
  REAL(read, ReadFn);
  if (trackedFd(fd) && tracked[fd] == kFile && failsOnFd("read", fd)) return errno = failErrno, -1;
  return real_read(fd, buf, count);
}

ssize_t write(int fd, const void* buf, size_t count) {
  setUp();
  REAL(write, WriteFn);
  if (trackedFd(fd) && failsOnFd("write", fd)) return errno = failErrno, -1;
  return real_write(fd, buf, count);
}

int fsync(int fd) {
  setUp();
  REAL(fsync, FdFn);
  if (trackedFd(fd)) {
    if (slowUs > 0) usleep((useconds_t)slowUs);
    if (failsOnFd("fsync", fd)) return errno = failErrno, -1;
  }
  return real_fsync(fd);
}

int close(int fd) {
  setUp();
  REAL(close, FdFn);
  int watched = trackedFd(fd);
  int failed = watched && failsOnFd("close", fd);
  if (watched) tracked[fd] = kNone;
  int r = real_close(fd);
  // The descriptor is gone either way, as the kernel does it; only the result lies.
  if (failed) return errno = failErrno, -1;
  return r;
}

int renameat(int olddirfd, const char* oldpath, int newdirfd, const char* newpath) {
  setUp();
  REAL(renameat, RenameatFn);
  if ((inFolder(olddirfd, oldpath) || inFolder(newdirfd, newpath)) && failsOn("rename", newpath)) return errno = failErrno, -1;
  return real_renameat(olddirfd, oldpath, newdirfd, newpath);
}

int rename(const char* oldpath, const char* newpath) { return renameat(AT_FDCWD, oldpath, AT_FDCWD, newpath); }

int unlinkat(int dirfd, const char* path, int flags) {
  setUp();
  REAL(unlinkat, UnlinkatFn);
  if (inFolder(dirfd, path) && failsOn("unlink", path)) return errno = failErrno, -1;
  return real_unlinkat(dirfd, path, flags);
}

int mkdirat(int dirfd, const char* path, mode_t mode) {
  setUp();
  REAL(mkdirat, MkdiratFn);
  if (inFolder(dirfd, path) && failsOn("mkdir", path)) return errno = failErrno, -1;
  return real_mkdirat(dirfd, path, mode);
}

int flock(int fd, int operation) {
  setUp();
  REAL(flock, FlockFn);
  if (trackedFd(fd) && failsOnFd("flock", fd)) return errno = failErrno, -1;
  return real_flock(fd, operation);
}
