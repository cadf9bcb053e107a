// Runs a shell command line to its end, for the tests that drive the game binary.
#pragma once

#include <sys/wait.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <thread>

namespace testing_support {

struct CommandResult {
  int code = -1;    // the exit code; -1 when it did not exit (a signal)
  std::string out;  // what it wrote on the stream(s) the command line sends to the pipe
};

inline CommandResult runCommand(const std::string& line) {
  CommandResult r;
  FILE* p = popen(line.c_str(), "r");
  if (!p) return r;
  char buf[4096];
  while (fgets(buf, sizeof buf, p)) r.out += buf;
  const int status = pclose(p);
  r.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return r;
}

// How many runs of the game a test may start side by side: the machine's cores, at most four.
inline std::string parallelRuns() {
  return std::to_string(std::clamp(std::thread::hardware_concurrency(), 1u, 4u));
}

}  // namespace testing_support
