#pragma once

#include <fcntl.h>
#include <unistd.h>

#include <string>

#include "temp_dir.h"

namespace orvinel::testing {

// Two frame dumps of a hex-dump log (9 lines each) with one line of
// `holeBytes` NUL bytes between them, line 10: a sparse file, so that a line
// of gigabytes takes no room on the disk.
inline constexpr char kFirstDump[] =
    "2026-10-15 09:12:00.620\npdu_length = 91\n"
    "0000: 82 10 9c 6e 98 8a 9a 40 61 03 54 59 2d 37 2c 55\n"
    "0010: 54 43 20 31 37 39 32 30 35 35 35 31 38 2c 55 50\n"
    "0020: 20 34 36 35 31 31 38 2c 38 2e 30 39 37 56 2c 30\n"
    "0030: 2e 31 32 32 35 41 2c 2d 30 2e 30 38 30 31 41 2c\n"
    "0040: 4f 42 43 20 32 30 2e 39 39 43 2c 45 50 53 20 31\n"
    "0050: 39 2e 35 32 43 2c 30 31 5a c3 7e\n"
    "***********************************\n";
inline constexpr char kSecondDump[] =
    "2026-10-15 09:12:30.553\npdu_length = 91\n"
    "0000: 82 10 9c 6e 98 8a 9a 40 61 03 54 59 2d 37 2c 55\n"
    "0010: 54 43 20 31 37 39 32 30 35 35 35 34 38 2c 55 50\n"
    "0020: 20 34 36 35 31 34 38 2c 38 2e 31 30 38 56 2c 30\n"
    "0030: 2e 31 39 32 37 41 2c 2d 30 2e 30 31 36 37 41 2c\n"
    "0040: 4f 42 43 20 32 31 2e 32 37 43 2c 45 50 53 20 31\n"
    "0050: 39 2e 37 39 43 2c 30 31 5a c3 7e\n"
    "***********************************\n";

inline std::string LogWithLongLine(const TempDir& dir, const std::string& name, off_t holeBytes) {
  const std::string path = dir.Write(name, kFirstDump);
  const int fd = ::open(path.c_str(), O_WRONLY | O_APPEND);
  const off_t start = ::lseek(fd, 0, SEEK_END);
  (void)::ftruncate(fd, start + holeBytes);
  const std::string rest = std::string("\n") + kSecondDump;
  (void)::write(fd, rest.data(), rest.size());
  ::close(fd);
  return path;
}

}  // namespace orvinel::testing
