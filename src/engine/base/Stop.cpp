#include "engine/base/Stop.h"

#include <csignal>

namespace ember {

namespace {
volatile std::sig_atomic_t gStop = 0;

extern "C" void onTerminationSignal(int sig) {
  if (gStop) {
    std::signal(sig, SIG_DFL);
    std::raise(sig);
    return;
  }
  gStop = 1;
}
}  // namespace

void requestStop() {
  gStop = 1;
}

bool stopRequested() {
  return gStop != 0;
}

void stopOnTerminationSignals() {
  std::signal(SIGTERM, onTerminationSignal);
  std::signal(SIGINT, onTerminationSignal);
#ifdef SIGHUP
  std::signal(SIGHUP, onTerminationSignal);  // the terminal closed: save and go, as for SIGTERM
#endif
}

}  // namespace ember
