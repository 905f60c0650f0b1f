/*
 * Decodes a whole KISS capture into the store. Each cut frame goes to the timestamp decoder when
 * store.FrameBuf[1] is kTimestampCommand and to the telemetry decoder otherwise. The listener is
 * told the load finished once every frame is done.
 */
#include "kiss_reader.h"

#include "file_bytes.h"
#include "frame_decoders.h"

namespace orvinel {

ReadResult DecodeKissCapture(std::string_view bytes, Store& store, LoadListener& listener) {
  ReadResult result;
  result.oversizeFrames =
      CutKissFrames(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size(), store, [&] {
        if (store.FrameBuf[1] == kTimestampCommand)
          DecodeTimestampFrame(store);
        else
          DecodeTelemetryFrame(store, listener);
      });
  listener.LoadFinished();
  return result;
}

ReadResult ReadKissFile(Store& store, LoadListener& listener) {
  const FileBytes file = ReadWholeFile(store.CurrentFile);
  // A file that cannot be read returns before LoadFinished is called.
  if (!file.failure.empty()) return {file.failure, 0};
  return DecodeKissCapture(file.bytes, store, listener);
}

}  // namespace orvinel
