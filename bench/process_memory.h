// This process's memory, for the window's benchmarks: resident now, and the
// peak so far.
#pragma once

#include <sys/resource.h>
#include <unistd.h>

#include <fstream>

namespace orvinel::bench {

inline double ResidentMiB() {
  long pages = 0;
  long resident = 0;
  std::ifstream("/proc/self/statm") >> pages >> resident;
  return static_cast<double>(resident) * static_cast<double>(sysconf(_SC_PAGESIZE)) / 1048576.0;
}

inline double PeakMiB() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return static_cast<double>(usage.ru_maxrss) / 1024.0;
}

}  // namespace orvinel::bench
