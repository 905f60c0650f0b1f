#pragma once

#include <fcntl.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "temp_dir.h"

namespace orvinel::testing {

struct ProgramRun {
  int exitCode = -1;  // 128 + n when ended by signal n
  std::string out;
  std::string err;
  long peakMemoryKiB = 0;  // the most memory the program held at once
};

// How long a program started by a test may take before it is taken as hung.
inline constexpr std::chrono::seconds kProgramLimit(120);

// Waits for the child, killing it once `limit` has passed; its exit code
// (128 + n when ended by signal n) and the most memory it held. A killed
// hung program says so on standard error of the test.
inline int CollectChild(pid_t child, long* peakMemoryKiB = nullptr,
                        std::chrono::seconds limit = kProgramLimit) {
  const auto end = std::chrono::steady_clock::now() + limit;
  int status = 0;
  struct rusage usage {};
  for (;;) {
    const pid_t ended = ::wait4(child, &status, WNOHANG, &usage);
    if (ended == child) break;
    if (ended < 0) return -1;
    if (std::chrono::steady_clock::now() > end) {
      std::fprintf(stderr, "a program the test started did not end within %lld s: killed\n",
                   static_cast<long long>(limit.count()));
      ::kill(child, SIGKILL);
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  if (peakMemoryKiB) *peakMemoryKiB = usage.ru_maxrss;
  return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

// In a forked child: runs the program with the arguments, or ends with 127.
[[noreturn]] inline void ExecProgram(const std::string& program,
                                     const std::vector<std::string>& arguments) {
  std::vector<std::string> argv{program};
  argv.insert(argv.end(), arguments.begin(), arguments.end());
  std::vector<char*> raw;
  for (std::string& a : argv) raw.push_back(a.data());
  raw.push_back(nullptr);
  ::execv(program.c_str(), raw.data());
  ::_exit(127);
}

// Runs a program with the given arguments and extra environment entries
// ("NAME=value"), standard input from `input`, and collects what it writes.
inline ProgramRun RunProgram(const std::string& program, const std::vector<std::string>& arguments,
                             const std::string& input = {},
                             const std::vector<std::string>& environment = {}) {
  const TempDir dir;
  const std::string in = dir.Write("stdin", input);
  const std::string out = dir.Path("stdout");
  const std::string err = dir.Path("stderr");
  const pid_t child = ::fork();
  if (child == 0) {
    const int inFd = ::open(in.c_str(), O_RDONLY);
    const int outFd = ::open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    const int errFd = ::open(err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    ::dup2(inFd, 0);
    ::dup2(outFd, 1);
    ::dup2(errFd, 2);
    for (const std::string& entry : environment) ::putenv(const_cast<char*>(entry.c_str()));
    ExecProgram(program, arguments);
  }
  ProgramRun run;
  run.exitCode = CollectChild(child, &run.peakMemoryKiB);
  run.out = ReadAll(out);
  run.err = ReadAll(err);
  return run;
}

// Starts a program that runs beside the test, standard output and standard
// error going to the given files; WaitForExit collects it.
inline pid_t StartProgram(const std::string& program, const std::vector<std::string>& arguments,
                          const std::string& out, const std::string& err) {
  // Emptied before the program runs, so that what an earlier run wrote there
  // is not taken for this one's (a test waiting for a line would go on while
  // the program has not even started).
  for (const std::string& file : {out, err}) {
    const int fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd >= 0) ::close(fd);
  }
  const pid_t child = ::fork();
  if (child == 0) {
    const int outFd = ::open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    const int errFd = ::open(err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    ::dup2(outFd, 1);
    ::dup2(errFd, 2);
    ExecProgram(program, arguments);
  }
  return child;
}

// The lines of a program's output so far.
inline std::size_t Lines(const std::string& text) {
  return static_cast<std::size_t>(std::count(text.begin(), text.end(), '\n'));
}

// Whether `done` came true within the limit, looked at every 10 ms.
inline bool WaitUntil(const std::function<bool()>& done,
                      std::chrono::seconds limit = std::chrono::seconds(20)) {
  const auto end = std::chrono::steady_clock::now() + limit;
  while (!done()) {
    if (std::chrono::steady_clock::now() > end) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  return true;
}

// The writing end of a named pipe that `reader` (a started program) opens
// for reading, once it has; -1 when it ended first or did not within 20 s,
// so a program that could not start is no hang. The end blocks on writes.
inline int OpenPipeForWriting(const std::string& pipe, pid_t reader) {
  int writer = -1;
  WaitUntil([&] {
    writer = ::open(pipe.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
    siginfo_t ended{};
    return writer >= 0 ||
           (::waitid(P_PID, static_cast<id_t>(reader), &ended, WEXITED | WNOHANG | WNOWAIT) == 0 &&
            ended.si_pid == reader);
  });
  if (writer >= 0) ::fcntl(writer, F_SETFL, 0);
  return writer;
}

// The exit code; 128 + n when ended by signal n.
inline int WaitForExit(pid_t child) {
  return CollectChild(child);
}

}  // namespace orvinel::testing
