// Writes a generated capture for the whole-process measurements of bench/export-tool
// and bench/archive:
// orvinel_make_capture OUT MEGABYTES [kiss|hex]   or   orvinel_make_capture OUT RECORDS passes
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "capture_gen.h"

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fputs("usage: orvinel_make_capture OUT MEGABYTES [kiss|hex] | OUT RECORDS passes\n",
               stderr);
    return 2;
  }
  if (argc > 3 && std::strcmp(argv[3], "passes") == 0) {
    const std::size_t written =
        orvinel::bench::WritePassesFile(argv[1], static_cast<int>(std::atoi(argv[2])));
    std::printf("%s: %.1f MiB\n", argv[1], static_cast<double>(written) / 1048576.0);
    return 0;
  }
  const std::size_t bytes = std::strtoull(argv[2], nullptr, 10) << 20;
  const bool hex = argc > 3 && std::strcmp(argv[3], "hex") == 0;
  const std::size_t written = hex ? orvinel::bench::WriteHexDumpFile(argv[1], bytes)
                                  : orvinel::bench::WriteKissFile(argv[1], bytes);
  std::printf("%s: %.1f MiB\n", argv[1], static_cast<double>(written) / 1048576.0);
  return 0;
}
