// What every store writer shares (the writer thread and the browser's main-thread writer).
#include "engine/store/PrefsWriter.h"

namespace ember {

void PrefsWriter::writeLastGood(int dirFd, const std::string& text) {
  std::string old, err;
  if (prefsfile::readFile(dirFd, prefsfile::kLastGoodName, old) == prefsfile::ReadResult::ok &&
      old == text)
    return;
  // A copy that fails is tried again at the next start; the store file itself is whole.
  prefsfile::writeAtomically(dirFd, text, false, err, prefsfile::kLastGoodName);
}

}  // namespace ember
