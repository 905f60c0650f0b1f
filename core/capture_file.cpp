#include "capture_file.h"

#include "file_bytes.h"
#include "hex_dump_reader.h"

namespace orvinel {

ReadResult ReadCaptureFile(Store& store, LoadListener& listener, CaptureKind kind) {
  if (kind == CaptureKind::Kiss) return ReadKissFile(store, listener);
  if (kind == CaptureKind::HexDump) return ReadHexDumpLog(store, listener, store.CurrentFile);
  const FileBytes file = ReadWholeFile(store.CurrentFile);
  if (!file.failure.empty()) return {file.failure, 0};
  if (KindOfCapture(file.bytes) == CaptureKind::Kiss)
    return DecodeKissCapture(file.bytes, store, listener);
  listener.ShowHourglass();
  DecodeHexDumpLog(file.bytes, store, listener);
  return {};
}

}  // namespace orvinel
