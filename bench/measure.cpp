// Runs a command and prints its wall time, peak resident memory and the
// processor time it took (user and system), which a disk writing back
// another run's output does not blur:
// orvinel_measure COMMAND [ARG]...  ->  "seconds 1.234 peak_mib 12.3 exit 0 cpu_seconds 1.1"
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>

int main(int argc, char** argv) {
  if (argc < 2) return 2;
  const auto start = std::chrono::steady_clock::now();
  const pid_t child = fork();
  if (child == 0) {
    execvp(argv[1], argv + 1);
    _exit(127);
  }
  int status = 0;
  rusage usage{};
  wait4(child, &status, 0, &usage);
  const double seconds =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  const auto secondsOf = [](const timeval& time) {
    return static_cast<double>(time.tv_sec) + static_cast<double>(time.tv_usec) / 1e6;
  };
  std::fprintf(stderr, "seconds %.3f peak_mib %.1f exit %d cpu_seconds %.3f\n", seconds,
               static_cast<double>(usage.ru_maxrss) / 1024.0,
               WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status),
               secondsOf(usage.ru_utime) + secondsOf(usage.ru_stime));
  return 0;
}
