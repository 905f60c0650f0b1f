#pragma once

#include <atomic>
#include <optional>
#include <string>
#include <vector>

#include "capture_file.h"
#include "read_block.h"

namespace orvinel {

struct BatchFile {
  std::string path;  // as the system's bytes
  CaptureKind kind = CaptureKind::Unknown;
};

// What a batch's reading tells as it goes, on the reading thread.
class BatchListener {
 public:
  virtual ~BatchListener() = default;
  // File `index` is about to be read; `rxTime`: the reception time in force.
  virtual void FileStarting(int index, const std::string& rxTime) = 0;
  // What a block of the file gave. The listener may wait here until it has
  // room for more: the reading waits with it.
  virtual void BlockRead(ReadBlock block) = 0;
  // `stoppedAt`: where `stop` ended its reading, if it did.
  virtual void FileRead(int index, const ReadOutcome& outcome,
                        std::optional<std::uint64_t> stoppedAt) = 0;
};

// Reads the files of a batch one after another through one decoder (the
// reception time carries from file to file, and in from what was read
// before), the records beyond the table's room counted, not kept. No Qt: a
// front-end runs it on a thread of its own.
class BatchReader {
 public:
  BatchReader(std::vector<BatchFile> files, const std::string& rxTime);

  // Reads until the files are done or `stop` is set (after the block being read).
  void Run(BatchListener& listener, const std::atomic<bool>& stop);
  // The reception time in force after the last file.
  const std::string& RxTime() const { return decoder_.RxTime(); }

 private:
  std::vector<BatchFile> files_;
  BlockCollector collector_{kTableSlots};
  FrameDecoder decoder_{collector_, collector_};
};

}  // namespace orvinel
