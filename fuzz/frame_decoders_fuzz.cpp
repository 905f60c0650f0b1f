// The frame decoders on a store, frame by frame: timestamp frames (text and
// binary) and telemetry frames of any content, up to a full table and past it.
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "frame_decoders.h"
#include "load_listener.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static orvinel::Store store;
  orvinel::SilentListener log;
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
    std::memcpy(store.FrameBuf.data() + 1, data + at, length);
    store.FrameLen = static_cast<std::int16_t>(length);
    at += length;
    const std::int32_t before = store.TlmCount;
    if (store.FrameBuf[1] == 9) {
      orvinel::DecodeTimestampFrame(store);
      if (store.CurrentRxTime.size() > 19) std::abort();
    } else {
      orvinel::DecodeTelemetryFrame(store, log);
      if (store.TlmCount > orvinel::kTableSlots || store.TlmCount < before) std::abort();
      if (store.TlmCount > before && store.Slot(store.TlmCount).RxTime != store.CurrentRxTime)
        std::abort();
    }
  }
  return 0;
}
