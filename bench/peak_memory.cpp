// Peak memory of the readers: writes a large capture or log in small pieces,
// then reads it and prints how far the process's peak resident size grew,
// next to the file's size. Usage: orvinel_peak_memory kiss|hex [megabytes]
#include <sys/resource.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "capture_file.h"
#include "capture_gen.h"
#include "hex_dump_reader.h"
#include "record_sink.h"

namespace {

long PeakKiB() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return usage.ru_maxrss;
}

}  // namespace

int main(int argc, char** argv) {
  const bool hex = argc > 1 && std::strcmp(argv[1], "hex") == 0;
  const std::size_t megabytes = argc > 2 ? std::strtoul(argv[2], nullptr, 10) : 64;
  const std::string path = std::string(std::getenv("TMPDIR") ? std::getenv("TMPDIR") : "/tmp") +
                           (hex ? "/orvinel-peak.txt" : "/orvinel-peak.kss");
  const std::size_t size = hex ? orvinel::bench::WriteHexDumpFile(path, megabytes << 20)
                               : orvinel::bench::WriteKissFile(path, megabytes << 20);

  orvinel::Store store;
  orvinel::NoFrameLog listener;
  orvinel::TableSink table(store);
  orvinel::FrameDecoder decoder(table, listener);
  const long before = PeakKiB();
  const orvinel::ReadOutcome result = orvinel::ReadCaptureFile(
      path, hex ? orvinel::CaptureKind::HexDump : orvinel::CaptureKind::Kiss, decoder,
      orvinel::InputAccess::RegularFiles);
  const long after = PeakKiB();
  std::remove(path.c_str());

  std::printf("%s reader: file %.1f MiB, peak grew by %.1f MiB (%.2f x file)%s\n",
              hex ? "hex-dump" : "KISS", static_cast<double>(size) / 1048576.0,
              static_cast<double>(after - before) / 1024.0,
              static_cast<double>(after - before) * 1024.0 / static_cast<double>(size),
              result.ok() ? "" : " (read failed)");
  return result.ok() ? 0 : 1;
}
