// A request from outside the game to end the run as a quit would (SIGTERM, SIGINT, SIGHUP): the run
// stops before its next frame, and the exit dump and the store's commit still happen. Safe to
// set from a signal handler; back ends and the automation step look at it.
#pragma once

namespace ember {

void requestStop();  // async-signal-safe
bool stopRequested();
// Sets requestStop() as the handler of SIGTERM, SIGINT and SIGHUP (a second signal ends the process
// at once, for a run that is stuck).
void stopOnTerminationSignals();

}  // namespace ember
