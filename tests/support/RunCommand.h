// Runs a shell command line to its end, for the tests that drive the game binary.
#pragma once

#include <sys/wait.h>

#include <cstdio>
#include <string>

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

}  // namespace testing_support
