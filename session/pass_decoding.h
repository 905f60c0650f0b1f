#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "archive.h"
#include "live_capture.h"
#include "read_block.h"
#include "recording_file.h"

namespace orvinel {

// What a pass's bytes gave, for the front-end's thread.
struct PassBlock {
  ReadBlock read;                     // the records for the table, the log lines
  std::vector<ArchiveEntry> archive;  // every record, when the pass is archived
  std::int64_t framesReceived = 0;    // in the pass so far
  std::int64_t oversizeFrames = 0;
};

// A live pass's bytes decoded on the receiving thread, as a capture's are,
// and recorded: blocks of records, log lines and archive entries gather
// until taken.
class PassDecoding : private RecordSink, private FrameLogSink {
 public:
  // `room`: records the table takes; `rxTime`: the reception time in force.
  PassDecoding(int room, bool archiving, const std::string& rxTime, RecordingFile& recording,
               std::function<std::string()> utcNow = CurrentUtcText);

  void Feed(const std::uint8_t* data, std::size_t size);
  // A new connection: no unfinished frame.
  void StartAgain() { capture_.StartAgain(); }
  PassBlock Take();
  const std::string& RxTime() const { return decoder_.RxTime(); }

 private:
  bool Wants() override;
  void Take(const Beacon& beacon) override;
  void AppendFrameLog(std::string_view rxTime, std::string_view text) override {
    block_.read.log.Add(rxTime, text);
  }

  int room_;
  const bool archiving_;
  RecordingFile& recording_;
  PassBlock block_;
  bool forTable_ = false;  // the beacon being decoded has room in the table
  std::string recorded_;
  FrameDecoder decoder_{*this, *this};
  LiveCapture capture_;
};

}  // namespace orvinel
