#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "frame_log_sink.h"
#include "record_sink.h"
#include "store.h"

namespace orvinel {

// Frame log lines as they were decoded, in one buffer: each line's
// reception time, then its telemetry text.
class LogLines {
 public:
  void Add(std::string_view rxTime, std::string_view text) {
    bytes_.append(rxTime).append(text);
    sizes_.emplace_back(rxTime.size(), text.size());
  }
  template <typename Visit>
  void ForEach(Visit&& visit) const {
    std::string_view rest(bytes_);
    for (const auto& [rxSize, textSize] : sizes_) {
      visit(rest.substr(0, rxSize), rest.substr(rxSize, textSize));
      rest.remove_prefix(rxSize + textSize);
    }
  }
  std::size_t Count() const { return sizes_.size(); }

 private:
  std::string bytes_;
  std::vector<std::pair<std::size_t, std::size_t>> sizes_;
};

// What a reader hands on after a block of its input: the records the table
// has room for, the frame log's lines and how far the input was read. A
// value, so it may go from a reading thread to the window's.
struct ReadBlock {
  std::vector<TlmRecord> records;  // for the table, in order
  std::int64_t notStored = 0;      // telemetry frames the table had no room for
  LogLines log;
  std::uint64_t bytesRead = 0;  // of the file, so far
};

// The block's records into the table after those it holds; those it has no
// room for are counted, not kept.
void StoreBlock(Store& store, const ReadBlock& block);

// The sink and frame log of a reader on its own thread: it gathers what the
// decoder gives into a block until the block is taken.
class BlockCollector : public RecordSink, public FrameLogSink {
 public:
  // `room`: how many more records the table takes.
  explicit BlockCollector(int room) : room_(room) {}

  bool Wants() override;
  void Take(const Beacon& beacon) override { block_.records.push_back(beacon.record); }
  void AppendFrameLog(std::string_view rxTime, std::string_view text) override {
    block_.log.Add(rxTime, text);
  }

  // The block so far; the next one starts empty.
  ReadBlock Take();

 private:
  int room_;
  ReadBlock block_;
};

}  // namespace orvinel
