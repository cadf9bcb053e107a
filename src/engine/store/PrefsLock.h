// The data directory's advisory lock: the running copy of the game that holds it is the only one
// that writes the store file (and clears the temporary files that interrupted writes left).
// A second copy on the same directory runs with a memory-only store. The kernel drops the lock
// with the descriptor, so a killed or crashed copy never leaves it behind.
#pragma once

namespace ember {

enum class DirLock {
  taken,        // ours until the descriptor is closed
  heldByOther,  // another process (or another store in this one) has it
  unsupported,  // the file system keeps no such locks: nothing to coordinate with
};

// Takes the lock on the open directory `dirFd` without waiting.
DirLock lockDirectory(int dirFd);

}  // namespace ember
