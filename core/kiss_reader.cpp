#include "kiss_reader.h"

#include "file_bytes.h"
#include "frame_decoders.h"

namespace orvinel {

ReadResult ReadKissFile(Store& store, LoadListener& listener) {
  FileBytes file = ReadWholeFile(store.CurrentFile);
  if (!file.failure.empty()) return {file.failure, 0};

  ReadResult result;
  result.oversizeFrames = CutKissFrames(reinterpret_cast<const std::uint8_t*>(file.bytes.data()),
                                        file.bytes.size(), store, [&] {
                                          if (store.FrameBuf[1] == kTimestampCommand)
                                            DecodeTimestampFrame(store);
                                          else
                                            DecodeTelemetryFrame(store, listener);
                                        });
  listener.LoadFinished();
  return result;
}

}  // namespace orvinel
