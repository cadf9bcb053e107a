#include "engine/store/PrefsLock.h"

#include <sys/file.h>

#include <cerrno>

namespace ember {

DirLock lockDirectory(int dirFd) {
  for (;;) {
    if (::flock(dirFd, LOCK_EX | LOCK_NB) == 0) return DirLock::taken;
    if (errno == EINTR) continue;
    // flock locks the open file description, so a second open of the directory in this very
    // process conflicts too, as a second copy of the game would.
    if (errno == EWOULDBLOCK) return DirLock::heldByOther;
    // ENOLCK, EOPNOTSUPP, or a network file system that wants a descriptor open for writing.
    return DirLock::unsupported;
  }
}

}  // namespace ember
