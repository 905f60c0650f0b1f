// The frame decoder into the window's table, frame by frame: timestamp
// frames (text and binary) and telemetry frames of any content, up to a full
// table and past it.
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "frame_decoder.h"
#include "frame_log_sink.h"
#include "record_sink.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static orvinel::Store store;
  orvinel::NoFrameLog log;
  orvinel::TableSink table(store);
  orvinel::FrameDecoder decoder(table, log);
  if (size == 0) return 0;
  // The first byte places the count near the end of the table now and then.
  store.TlmCount = data[0] < 16 ? orvinel::kTableSlots - data[0] % 3 : data[0] % 5;
  store.FramesNotStored = 0;
  // Frames follow, each a length byte and as many bytes; length 0 means 90 + the next byte % 10.
  std::size_t at = 1;
  while (at < size) {
    std::size_t length = data[at++];
    if (length == 0 && at < size) length = 90 + data[at++] % 10;
    length = std::min(length, size - at);
    if (length == 0) break;
    // A copy of its own, so reading past the frame is seen by the sanitizer.
    const std::vector<std::uint8_t> frame(data + at, data + at + length);
    at += length;
    const std::int32_t before = store.TlmCount;
    decoder.TakeKissFrame({frame.data(), static_cast<int>(frame.size())});
    if (decoder.RxTime().size() > 19) std::abort();
    if (store.TlmCount > orvinel::kTableSlots || store.TlmCount < before) std::abort();
    if (store.TlmCount > before && store.Slot(store.TlmCount).RxTime != decoder.RxTime())
      std::abort();
  }
  return 0;
}
