/*
 * Serialises each snapshot and writes it inside submit(), asking the page to persist it only after
 * a successful write. The outcome gathers in status_, which poll() copies out.
 */
#include "engine/web/PrefsWriterWeb.h"

#include <emscripten.h>

namespace ember {

namespace {

// The page's persisting of the file system (web/pre.js); absent outside the page (node).
EM_JS(void, persistSoon, (), {
  if (Module.emberSyncSoon) Module.emberSyncSoon();
});
EM_JS(void, persistNow, (), {
  if (Module.emberSyncNow) Module.emberSyncNow();
});

}  // namespace

std::unique_ptr<PrefsWriter> makePrefsWriter(int dirFd) {
  return std::make_unique<PrefsWriterWeb>(dirFd);
}

void PrefsWriterWeb::submit(prefsfile::Entries& snapshot) {
  ++status_.submitted;
  std::string err;
  const auto result =
      prefsfile::writeAtomically(dirFd_, prefsfile::serialize(snapshot), crashBeforeRename_, err);
  status_.failed = result == prefsfile::WriteResult::failed;
  if (result == prefsfile::WriteResult::written) {
    ++status_.filesWritten;
    status_.lastWritten = std::chrono::steady_clock::now();
    persistSoon();
  } else if (status_.failed) {
    status_.error = std::move(err);
  }
  // The write has already ended, whatever its result, so nothing stays pending between calls.
  status_.settled = status_.submitted;
}

void PrefsWriterWeb::finish() {
  persistNow();
}

PrefsWriteStatus PrefsWriterWeb::poll() {
  PrefsWriteStatus s = status_;
  // The error text is handed out once; failed keeps its value until the next submit().
  status_.error.clear();
  return s;
}

}  // namespace ember
