// Peak memory of the readers: writes a large capture or log in small pieces,
// then reads it and prints how far the process's peak resident size grew,
// next to the file's size. Usage: orvinel_peak_memory kiss|hex [megabytes]
#include <sys/resource.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>

#include "capture_gen.h"
#include "hex_dump_reader.h"
#include "kiss_reader.h"

namespace {

class NullListener : public orvinel::LoadListener {
 public:
  void AppendFrameLog(std::string_view, std::string_view) override {}
  void LoadFinished() override {}
  void ShowHourglass() override {}
};

long PeakKiB() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return usage.ru_maxrss;
}

std::size_t WriteKiss(const std::string& path, std::size_t bytes) {
  std::ofstream out(path, std::ios::binary);
  std::mt19937 random(3);
  std::size_t written = 0;
  for (int i = 0; written < bytes; ++i) {
    std::string chunk;
    orvinel::bench::AppendKiss(chunk,
                               "\x09"
                               "2026-10-14 08:31:00");
    orvinel::bench::AppendKiss(chunk, orvinel::bench::SatelliteFrame(random, i));
    out << chunk;
    written += chunk.size();
  }
  return written;
}

std::size_t WriteHex(const std::string& path, std::size_t bytes) {
  std::ofstream out(path, std::ios::binary);
  std::mt19937 random(3);
  std::size_t written = 0;
  for (int i = 0; written < bytes; ++i) {
    const std::string frame = "\x82\x10" + orvinel::bench::SatelliteFrame(random, i).substr(1);
    std::string chunk =
        "2026-10-14 08:31:00.123\npdu_length = " + std::to_string(frame.size()) + "\n";
    for (std::size_t offset = 0; offset < frame.size(); offset += 16) {
      char row[24];
      std::snprintf(row, sizeof row, "%04zx:", offset);
      chunk += row;
      for (std::size_t k = offset; k < offset + 16 && k < frame.size(); ++k) {
        std::snprintf(row, sizeof row, " %02x", static_cast<unsigned char>(frame[k]));
        chunk += row;
      }
      chunk += '\n';
    }
    chunk += "***********************************\n";
    out << chunk;
    written += chunk.size();
  }
  return written;
}

}  // namespace

int main(int argc, char** argv) {
  const bool hex = argc > 1 && std::strcmp(argv[1], "hex") == 0;
  const std::size_t megabytes = argc > 2 ? std::strtoul(argv[2], nullptr, 10) : 64;
  const std::string path = std::string(std::getenv("TMPDIR") ? std::getenv("TMPDIR") : "/tmp") +
                           (hex ? "/orvinel-peak.txt" : "/orvinel-peak.kss");
  const std::size_t size = hex ? WriteHex(path, megabytes << 20) : WriteKiss(path, megabytes << 20);

  orvinel::Store store;
  NullListener listener;
  const long before = PeakKiB();
  store.CurrentFile = path;
  const orvinel::ReadResult result =
      hex ? orvinel::ReadHexDumpLog(store, listener, path) : orvinel::ReadKissFile(store, listener);
  const long after = PeakKiB();
  std::remove(path.c_str());

  std::printf("%s reader: file %.1f MiB, peak grew by %.1f MiB (%.2f x file)%s\n",
              hex ? "hex-dump" : "KISS", size / 1048576.0, (after - before) / 1024.0,
              (after - before) * 1024.0 / size, result.ok() ? "" : " (read failed)");
  return result.ok() ? 0 : 1;
}
