#include "batch_reader.h"

#include <exception>
#include <new>

namespace orvinel {

BatchReader::BatchReader(std::vector<BatchFile> files, const std::string& rxTime)
    : files_(std::move(files)) {
  decoder_.SetRxTime(rxTime);
}

void BatchReader::Run(BatchListener& listener, const std::atomic<bool>& stop) {
  int begun = 0;
  std::uint64_t read = 0;
  for (const BatchFile& file : files_) {
    if (stop) break;
    listener.FileStarting(begun, decoder_.RxTime());
    ReadOutcome outcome;
    read = 0;
    std::optional<std::uint64_t> stoppedAt;
    // Nothing in a batch may end the program: what a reader throws fails its file.
    try {
      outcome = ReadCaptureFile(file.path, file.kind, decoder_, InputAccess::RegularFiles,
                                [&](std::uint64_t bytes) {
                                  ReadBlock block = collector_.Take();
                                  block.bytesRead = read = bytes;
                                  listener.BlockRead(std::move(block));
                                  if (stop) stoppedAt = bytes;
                                  return !stop;
                                });
    } catch (const std::bad_alloc&) {
      outcome = {"not enough memory to read it", 0, {}};
    } catch (const std::exception& error) {
      outcome = {error.what(), 0, {}};
    }
    // What came after the last block: the end of a file that failed part of the way.
    ReadBlock rest = collector_.Take();
    rest.bytesRead = read;
    if (!rest.records.empty() || rest.notStored > 0 || rest.log.Count() > 0)
      listener.BlockRead(std::move(rest));
    listener.FileRead(begun, outcome, stoppedAt);
    ++begun;
  }
}

}  // namespace orvinel
