#pragma once
// Timing for the benchmarks: the wall-clock and processor time of a piece of work, and
// running this same program again as a child process, so that each measure (and its
// peak memory) is a fresh process's own.
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace bench {

// Processor time (user + system) of this process (RUSAGE_SELF) or of its finished
// children (RUSAGE_CHILDREN).
inline double CpuSeconds(int who = RUSAGE_SELF) {
  rusage u{};
  getrusage(who, &u);
  return u.ru_utime.tv_sec + u.ru_stime.tv_sec + (u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e6;
}

// Wall-clock and processor time of the measured work, the latter being what a busy
// shared machine disturbs least.
struct Clock {
  std::chrono::steady_clock::time_point wall = std::chrono::steady_clock::now();
  double cpu = CpuSeconds();
};

struct Times {
  double wall;
  double cpu;
};

inline Times Elapsed(const Clock& c) {
  return {std::chrono::duration<double>(std::chrono::steady_clock::now() - c.wall).count(), CpuSeconds() - c.cpu};
}

// Runs this program again with `args` (args[0] is the name it is given) and returns the
// one short line it prints. A child that prints nothing or fails ends the bench, after
// "`what` failed (status n)" on stderr.
inline std::string RunSelf(const std::vector<std::string>& args, const char* what) {
  std::vector<char*> argv;
  for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  int fds[2];
  if (pipe(fds) != 0) std::exit(5);
  const pid_t pid = fork();
  if (pid == 0) {
    close(fds[0]);
    dup2(fds[1], STDOUT_FILENO);
    execv("/proc/self/exe", argv.data());
    _exit(127);
  }
  close(fds[1]);
  char buf[128] = {};
  const ssize_t got = read(fds[0], buf, sizeof buf - 1);
  close(fds[0]);
  int status = 0;
  waitpid(pid, &status, 0);
  if (got <= 0 || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
    std::fprintf(stderr, "%s failed (status %d)\n", what, status);
    std::exit(7);
  }
  return buf;
}

}  // namespace bench
