/*
 * Writes and reads the store's entries as a separate file at a given path, in the store file's own
 * format, so the size, depth and type checks of prefsfile::parse() apply here too. read() opens
 * the folder, loads the bytes through prefsfile::readFile() and passes them to check(), which can
 * also be called directly on bytes already in memory. On failure these set `problem` and return
 * false.
 */
#include "engine/store/ProgressFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

namespace ember::progressfile {

namespace {

bool isDir(const std::string& p) {
  struct stat st {};
  return !p.empty() && ::stat(p.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

std::string sysError(const std::string& what) {
  return what + ": " + std::strerror(errno);
}

// "dir/name" split at the last slash ("." for a bare name).
void split(const std::string& path, std::string& dir, std::string& name) {
  const size_t slash = path.rfind('/');
  // "/a" gives "/" and "a"; cutting before that slash would leave an empty folder name.
  dir = slash == std::string::npos ? "." : (slash == 0 ? "/" : path.substr(0, slash));
  name = slash == std::string::npos ? path : path.substr(slash + 1);
}

}  // namespace

// Takes the first of the two documents folders that exists, else the data directory, whose
// existence is not checked here.
std::string defaultPath(const std::string& dataDir) {
  std::string dir;
  if (const char* docs = std::getenv("XDG_DOCUMENTS_DIR"); docs && isDir(docs)) {
    dir = docs;
  } else if (const char* home = std::getenv("HOME");
             home && isDir(std::string(home) + "/Documents")) {
    dir = std::string(home) + "/Documents";
  } else {
    dir = dataDir.empty() ? "." : dataDir;
  }
  return dir + "/" + kDefaultName;
}

std::string text(const prefsfile::Entries& entries) {
  return prefsfile::serialize(entries);
}

bool write(const std::string& path, const std::string& text, std::string& problem) {
  const std::string temp = path + ".part";
  // O_TRUNC reuses a .part file that an interrupted write left, and O_NOFOLLOW makes the open fail
  // when that name is a symbolic link.
  const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOFOLLOW, 0644);
  if (fd < 0) return problem = sysError("cannot write " + path), false;
  int err = 0;
  for (size_t done = 0; !err && done < text.size();) {
    const ssize_t n = ::write(fd, text.data() + done, text.size() - done);
    if (n < 0 && errno == EINTR) continue;
    // A write that takes 0 bytes sets no errno and would repeat forever, so it counts as EIO.
    if (n <= 0)
      err = n < 0 ? errno : EIO;
    else
      done += static_cast<size_t>(n);
  }
  if (!err && ::fsync(fd) != 0) err = errno;
  if (::close(fd) != 0 && !err) err = errno;
  if (!err && ::rename(temp.c_str(), path.c_str()) != 0) err = errno;
  if (!err) return true;
  ::unlink(temp.c_str());
  errno = err;
  problem = sysError("cannot write " + path);
  return false;
}

bool read(const std::string& path, prefsfile::Entries& out, std::string& problem) {
  std::string dir, name;
  split(path, dir, name);
  const int dirFd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dirFd < 0) return problem = sysError("cannot open the folder " + dir), false;
  std::string bytes;
  const prefsfile::ReadResult r = prefsfile::readFile(dirFd, name.c_str(), bytes);
  // Saved because close() may change errno before the `failed` case reports it.
  const int err = errno;
  ::close(dirFd);
  switch (r) {
    case prefsfile::ReadResult::ok:
      return check(bytes, out, problem);
    case prefsfile::ReadResult::absent:
      return problem = "no such file", false;
    case prefsfile::ReadResult::tooLarge:
      return problem = "too large (a progress file is at most " +
                       std::to_string(prefsfile::kMaxFileBytes) + " bytes)",
             false;
    case prefsfile::ReadResult::failed:
      errno = err;
      return problem = sysError("cannot be read"), false;
  }
  return false;
}

bool check(std::string_view bytes, prefsfile::Entries& out, std::string& problem) {
  std::string reason;
  // No Integrity is asked for, so a file whose checksum differs is accepted without a message.
  if (prefsfile::parse(bytes, out, reason)) return true;
  problem = "not a progress file (" + reason + ")";
  return false;
}

}  // namespace ember::progressfile
