// The game binary (or any program) as a child process for tests that drive it from outside:
// standard output through a pipe read line by line with the time each line arrived, standard
// error to a file, killed and reaped when it goes out of scope (and killed with the test process
// should that die).
#pragma once

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

namespace testing_support {

class ChildProcess {
 public:
  using Clock = std::chrono::steady_clock;
  struct Line {
    std::string text;
    Clock::time_point at;  // when the test read it: no earlier than the child wrote it
  };

  ChildProcess() = default;
  ChildProcess(const ChildProcess&) = delete;
  ChildProcess& operator=(const ChildProcess&) = delete;
  ~ChildProcess() { kill(SIGKILL), wait(); }

  // `env` entries ("NAME=value") are added to the test's environment.
  bool start(const std::vector<std::string>& argv, const std::string& stderrFile,
             const std::vector<std::string>& env = {}) {
    int fds[2];
    if (::pipe2(fds, O_CLOEXEC) != 0) return false;
    std::vector<char*> av;
    for (const auto& a : argv) av.push_back(const_cast<char*>(a.c_str()));
    av.push_back(nullptr);
    const pid_t parent = ::getpid();
    pid_ = ::fork();
    if (pid_ < 0) return false;
    if (pid_ == 0) {
      ::prctl(PR_SET_PDEATHSIG, SIGKILL);
      if (::getppid() != parent) _exit(127);
      for (const auto& e : env) ::putenv(const_cast<char*>(e.c_str()));
      const int err = ::open(stderrFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
      ::dup2(fds[1], 1);
      if (err >= 0) ::dup2(err, 2);
      const int null = ::open("/dev/null", O_RDONLY);
      if (null >= 0) ::dup2(null, 0);
      ::execv(av[0], av.data());
      _exit(127);
    }
    ::close(fds[1]);
    out_ = fds[0];
    return true;
  }

  // Reads the lines that arrive within `timeout` (none: what is there now). False once the
  // child has closed its output.
  bool read(std::vector<Line>& lines, std::chrono::milliseconds timeout) {
    if (out_ < 0) return false;
    pollfd p{out_, POLLIN, 0};
    if (::poll(&p, 1, static_cast<int>(timeout.count())) <= 0) return true;
    char buf[4096];
    const ssize_t n = ::read(out_, buf, sizeof buf);
    const auto now = Clock::now();
    if (n <= 0) {
      ::close(out_);
      out_ = -1;
      return false;
    }
    partial_.append(buf, static_cast<size_t>(n));
    for (size_t nl; (nl = partial_.find('\n')) != std::string::npos;) {
      lines.push_back({partial_.substr(0, nl), now});
      partial_.erase(0, nl + 1);
    }
    return true;
  }

  void kill(int sig) {
    if (pid_ > 0) ::kill(pid_, sig);
  }
  // Waits up to `timeout` until the child has a handler of its own for `sig` (Linux: the caught
  // signals in /proc/PID/status): sent earlier, the signal would end it as the default does.
  bool catches(int sig, std::chrono::milliseconds timeout) const {
    const auto until = Clock::now() + timeout;
    for (;;) {
      std::ifstream status("/proc/" + std::to_string(pid_) + "/status");
      for (std::string line; std::getline(status, line);)
        if (line.rfind("SigCgt:", 0) == 0 &&
            (std::stoull(line.substr(7), nullptr, 16) >> (sig - 1) & 1))
          return true;
      if (Clock::now() > until) return false;
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
  }
  // Reaps the child (read its output first: a child blocked on a full pipe never ends); its
  // wait status, or -1 when there was none.
  int wait() {
    int status = -1;
    if (pid_ > 0 && ::waitpid(pid_, &status, 0) != pid_) status = -1;
    pid_ = -1;
    if (out_ >= 0) ::close(out_), out_ = -1;
    return status;
  }
  pid_t pid() const { return pid_; }

 private:
  pid_t pid_ = -1;
  int out_ = -1;
  std::string partial_;
};

}  // namespace testing_support
