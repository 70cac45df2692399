// Runs a program as its own process and measures it from the outside: wall seconds from the spawn to
// its exit, its peak resident memory (the kernel's high-water mark, as /usr/bin/time -v reports it)
// and its exit status. Its standard output goes to `outputFile` (or /dev/null).
#pragma once

#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>

#include <cerrno>
#include <cstring>
#include <string>
#include <vector>

#include "support/HeadlessGame.h"

extern char** environ;

namespace furrow::bench {

struct ProcessRun {
  bool started = false;
  int exitStatus = -1;  // -1 if it did not exit normally
  double wallSeconds = 0;
  double cpuSeconds = 0;  // user and system time of the process and its children
  double peakMiB = 0;
  std::string error;
};

// `env`, when given, is the whole environment of the program ("NAME=value" each); `quiet` sends its
// standard error to /dev/null too.
inline ProcessRun runProcess(const std::vector<std::string>& argv, const std::string& outputFile = "/dev/null",
                             const std::vector<std::string>* env = nullptr, bool quiet = false) {
  ProcessRun run;
  std::vector<char*> args;
  args.reserve(argv.size() + 1);
  for (const auto& a : argv) args.push_back(const_cast<char*>(a.c_str()));
  args.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 1, outputFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  if (quiet) posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
  std::vector<char*> envp;
  if (env) {
    for (const auto& e : *env) envp.push_back(const_cast<char*>(e.c_str()));
    envp.push_back(nullptr);
  }
  pid_t pid = 0;
  auto start = Clock::now();
  int err = posix_spawn(&pid, args[0], &actions, nullptr, args.data(), env ? envp.data() : environ);
  posix_spawn_file_actions_destroy(&actions);
  if (err != 0) {
    run.error = "cannot start " + argv[0] + ": " + std::strerror(err);
    return run;
  }
  run.started = true;
  int status = 0;
  rusage usage{};
  while (::wait4(pid, &status, 0, &usage) < 0 && errno == EINTR) {
  }
  run.wallSeconds = secondsSince(start);
  run.peakMiB = static_cast<double>(usage.ru_maxrss) / 1024.0;  // ru_maxrss is in KiB on Linux
  auto seconds = [](const timeval& t) { return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_usec) * 1e-6; };
  run.cpuSeconds = seconds(usage.ru_utime) + seconds(usage.ru_stime);
  if (WIFEXITED(status)) run.exitStatus = WEXITSTATUS(status);
  return run;
}

}  // namespace furrow::bench
