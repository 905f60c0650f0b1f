// The hex-dump reader's line rules over any text, read at once and in blocks:
// both give the same records, and no line writes outside the frame.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "capture_stream.h"
#include "frame_log_sink.h"
#include "record_sink.h"

namespace {

class CountingLog : public orvinel::FrameLogSink {
 public:
  void AppendFrameLog(std::string_view rxTime, std::string_view text) override {
    lines.push_back(std::string(rxTime) + ": " + std::string(text));
  }
  std::vector<std::string> lines;
};

std::vector<std::string> Read(const std::uint8_t* data, std::size_t size, std::size_t block) {
  static orvinel::Store store;
  store.TlmCount = 0;
  CountingLog log;
  orvinel::TableSink table(store);
  orvinel::FrameDecoder decoder(table, log);
  orvinel::CaptureStream stream(decoder, orvinel::CaptureKind::HexDump);
  for (std::size_t at = 0; at < size; at += block)
    stream.Feed(data + at, std::min(block, size - at));
  stream.Finish();
  if (decoder.RxTime().size() > 19 || store.TlmCount > orvinel::kTableSlots) std::abort();
  for (int i = 1; i <= store.TlmCount; ++i) log.lines.push_back(store.Slot(i).SatId);
  return log.lines;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const std::size_t block = 1 + data[0] % 32;
  if (Read(data + 1, size - 1, size) != Read(data + 1, size - 1, block)) std::abort();
  return 0;
}
