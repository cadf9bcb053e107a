// The store's file calls, seen from outside the game: preloaded (LD_PRELOAD) into the real
// binary by tests/store_power_loss_test.cpp. Only calls on the data directory
// (EMBER_FAULT_DIR) and the files in it whose names begin with "prefs.json" are looked at.
//
//   EMBER_FAULT_LOG=FILE   appends one line per call, in order, for the power-loss replay:
//                          "create ID NAME", "write ID OFFSET HEX", "fsync ID", "dirsync",
//                          "rename FROM TO", "unlink NAME" (ID: one per file created), and at
//                          exit "count KIND N" for each kind below
//   EMBER_FAULT_FAIL=KIND:N fails the N-th call of KIND (open read write fsync rename close)
//                          with EIO, as a disk that stops answering would
#include <dlfcn.h>
#include <errno.h>
#include <fcntl.h>
#include <stdarg.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/stat.h>
#include <unistd.h>

extern "C" {

enum { kOpen, kRead, kWrite, kFsync, kRename, kClose, kKinds };
static const char* const kNames[kKinds] = {"open", "read", "write", "fsync", "rename", "close"};
enum { kMaxFd = 4096 };
static int fileId[kMaxFd]; /* 0: not watched; -1: the data directory; else the file's id */
static int nextId = 1, counts[kKinds], failKind = -1, failAt = 0, ready = 0;
static const char* dir;
static FILE* out;

static void say(const char* fmt, ...) {
  if (!out) return;
  va_list ap;
  va_start(ap, fmt);
  vfprintf(out, fmt, ap);
  va_end(ap);
  fflush(out);
}

static void setUp(void) {
  if (ready) return;
  ready = 1;
  dir = getenv("EMBER_FAULT_DIR");
  const char* log = getenv("EMBER_FAULT_LOG");
  if (log) out = fopen(log, "a");
  const char* fail = getenv("EMBER_FAULT_FAIL");
  if (fail)
    for (int k = 0; k < kKinds; ++k) {
      const size_t n = strlen(kNames[k]);
      if (strncmp(fail, kNames[k], n) == 0 && fail[n] == ':')
        failKind = k, failAt = atoi(fail + n + 1);
    }
}

__attribute__((destructor)) static void tearDown(void) {
  for (int k = 0; k < kKinds; ++k) say("count %s %d\n", kNames[k], counts[k]);
}

static const char* base(const char* p) {
  const char* s = strrchr(p, '/');
  return s ? s + 1 : p;
}
static int storeName(const char* p) {
  return strncmp(base(p), "prefs.json", 10) == 0;
}
static int isDir(const char* p) {
  if (!dir) return 0;
  size_t n = strlen(dir);
  while (n > 1 && dir[n - 1] == '/') --n;
  return strncmp(p, dir, n) == 0 && (p[n] == 0 || (p[n] == '/' && p[n + 1] == 0));
}
static int watched(int fd) {
  return fd >= 0 && fd < kMaxFd && fileId[fd] != 0;
}
/* Counts a call of `kind`; true when it is the one to fail. */
static int failHere(int kind) {
  ++counts[kind];
  if (kind == failKind && counts[kind] == failAt) {
    errno = EIO;
    return 1;
  }
  return 0;
}

#define REAL(ret, name, ...)              \
  static ret (*real_##name)(__VA_ARGS__); \
  if (!real_##name) real_##name = (ret(*)(__VA_ARGS__))dlsym(RTLD_NEXT, #name)

static int opened(int fd, const char* path, int flags) {
  if (fd < 0 || fd >= kMaxFd) return fd;
  fileId[fd] = 0;
  if (isDir(path) && (flags & O_DIRECTORY)) {
    fileId[fd] = -1;
  } else if (storeName(path) && dir) {
    fileId[fd] = nextId++;
    if (flags & O_CREAT)
      say("create %d %s\n", fileId[fd], base(path));
    else
      say("open %d %s\n", fileId[fd], base(path));
  }
  return fd;
}
static int watchedPath(int dirfd, const char* path, int flags) {
  setUp();
  if (isDir(path) && (flags & O_DIRECTORY)) return 1;
  return dir && storeName(path) &&
         (dirfd == AT_FDCWD ? isDir(path) || strncmp(path, dir, strlen(dir)) == 0 : watched(dirfd));
}

int openat(int dirfd, const char* path, int flags, ...) {
  REAL(int, openat, int, const char*, int, ...);
  mode_t mode = 0;
  if (flags & (O_CREAT | O_TMPFILE)) {
    va_list ap;
    va_start(ap, flags);
    mode = va_arg(ap, mode_t);
    va_end(ap);
  }
  const int w = watchedPath(dirfd, path, flags);
  if (w && failHere(kOpen)) return -1;
  const int fd = real_openat(dirfd, path, flags, mode);
  return w ? opened(fd, path, flags) : (fd >= 0 && fd < kMaxFd ? (fileId[fd] = 0, fd) : fd);
}
int openat64(int dirfd, const char* path, int flags, ...) {
  mode_t mode = 0;
  if (flags & (O_CREAT | O_TMPFILE)) {
    va_list ap;
    va_start(ap, flags);
    mode = va_arg(ap, mode_t);
    va_end(ap);
  }
  return openat(dirfd, path, flags, mode);
}
int open(const char* path, int flags, ...) {
  mode_t mode = 0;
  if (flags & (O_CREAT | O_TMPFILE)) {
    va_list ap;
    va_start(ap, flags);
    mode = va_arg(ap, mode_t);
    va_end(ap);
  }
  return openat(AT_FDCWD, path, flags, mode);
}
int open64(const char* path, int flags, ...) {
  mode_t mode = 0;
  if (flags & (O_CREAT | O_TMPFILE)) {
    va_list ap;
    va_start(ap, flags);
    mode = va_arg(ap, mode_t);
    va_end(ap);
  }
  return openat(AT_FDCWD, path, flags, mode);
}

ssize_t read(int fd, void* buf, size_t n) {
  REAL(ssize_t, read, int, void*, size_t);
  if (watched(fd) && failHere(kRead)) return -1;
  return real_read(fd, buf, n);
}

ssize_t write(int fd, const void* buf, size_t n) {
  REAL(ssize_t, write, int, const void*, size_t);
  if (!watched(fd)) return real_write(fd, buf, n);
  if (failHere(kWrite)) return -1;
  const off_t at = lseek(fd, 0, SEEK_CUR);
  const ssize_t done = real_write(fd, buf, n);
  if (done > 0 && out && fileId[fd] > 0) {
    fprintf(out, "write %d %lld ", fileId[fd], (long long)at);
    for (ssize_t i = 0; i < done; ++i) fprintf(out, "%02x", ((const unsigned char*)buf)[i]);
    fputc('\n', out);
    fflush(out);
  }
  return done;
}

int fsync(int fd) {
  REAL(int, fsync, int);
  if (watched(fd) && failHere(kFsync)) return -1;
  const int r = real_fsync(fd);
  if (r == 0 && watched(fd)) {
    if (fileId[fd] < 0)
      say("dirsync\n");
    else
      say("fsync %d\n", fileId[fd]);
  }
  return r;
}
int fdatasync(int fd) {
  return fsync(fd);
}

int close(int fd) {
  REAL(int, close, int);
  const int w = watched(fd);
  if (w) fileId[fd] = 0;
  const int r = real_close(fd);
  if (w && failHere(kClose)) return -1; /* closed all the same, as the kernel does */
  return r;
}

static int renamed(int fromFd, const char* from, int toFd, const char* to, unsigned flags) {
  REAL(int, renameat2, int, const char*, int, const char*, unsigned);
  const int w = (watched(fromFd) || isDir(from) || fromFd == AT_FDCWD) && dir &&
                (storeName(from) || storeName(to));
  if (w && failHere(kRename)) return -1;
  const int r = real_renameat2(fromFd, from, toFd, to, flags);
  if (w && r == 0) say("rename %s %s\n", base(from), base(to));
  return r;
}
int renameat2(int a, const char* f, int b, const char* t, unsigned flags) {
  setUp();
  return renamed(a, f, b, t, flags);
}
int renameat(int a, const char* f, int b, const char* t) {
  setUp();
  return renamed(a, f, b, t, 0);
}
int rename(const char* f, const char* t) {
  setUp();
  return renamed(AT_FDCWD, f, AT_FDCWD, t, 0);
}

int unlinkat(int dirfd, const char* path, int flags) {
  REAL(int, unlinkat, int, const char*, int);
  const int r = real_unlinkat(dirfd, path, flags);
  if (r == 0 && watched(dirfd) && storeName(path)) say("unlink %s\n", base(path));
  return r;
}

}  // extern "C"
