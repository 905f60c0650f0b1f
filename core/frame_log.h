#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "spill_file.h"

namespace orvinel {

// The frame log: one line for every accepted telemetry frame, kept for the
// life of the program. A line is its reception time, ": " and the telemetry
// text. Each is stored once, in blocks that never move. Every 64th line, a
// checkpoint, is stored whole; the lines after it as what they do not share
// with it: the frames of a pass repeat the date and the first fields, so a
// line takes about two thirds of its bytes. Lines may hold any byte (ISO
// 8859-1), a line feed included.
//
// Memory stays bounded whatever the number of lines: beyond a few blocks,
// the older ones go to a spill file and are read back when their lines are
// asked for. Where the file cannot be written they stay in memory; a block
// that cannot be read back shows its lines as kUnreadableLine.
class FrameLog {
 public:
  static constexpr char kUnreadableLine[] = "(this line of the log could not be read back)";

  FrameLog() : FrameLog(kBlock, kResidentBlocks, std::make_unique<SpillFile>()) {}
  // For tests: smaller blocks, fewer of them in memory, another spill file.
  FrameLog(std::size_t blockBytes, std::size_t residentBlocks, std::unique_ptr<SpillFile> spill);

  void Append(std::string_view rxTime, std::string_view text);

  std::size_t LineCount() const { return lines_; }
  // Lines first to first + count - 1 (as many as there are), in order; the
  // line passed lives until the next one is.
  template <typename Visit>
  void ForEachLine(std::size_t first, std::size_t count, Visit&& visit) const;
  std::string Line(std::size_t index) const;
  std::size_t LongestLine() const { return longest_; }
  // Bytes held in memory, blocks and checkpoints included.
  std::size_t MemoryBytes() const;

 private:
  static constexpr std::size_t kLinesPerCheckpoint = 64;
  static constexpr std::size_t kFirstBlock = 64 * 1024;
  static constexpr std::size_t kBlock = 1024 * 1024;
  static constexpr std::size_t kResidentBlocks = 8;
  static constexpr unsigned char kWide = 0xFF;  // a 4-byte number follows

  struct Position {
    std::uint32_t block;
    std::uint32_t offset;
  };
  // One part of a line (its reception time or its text): the checkpoint's
  // part while reading, and the part of the line just read.
  struct Part {
    std::string checkpoint;
    std::string line;
    void Decode(const char*& at, bool isCheckpoint);
  };
  // Bytes written once and never moved; left uninitialised until written.
  // Null once spilled.
  struct Block {
    std::unique_ptr<char[]> bytes;
    std::size_t used;
    std::size_t capacity;
    std::uint64_t spilledAt;
  };
  // Line `index`, found at `at`, into rxTime and text; `at` moves past it.
  // False when its block cannot be read back.
  bool Read(std::size_t index, Position& at, Part& rxTime, Part& text) const;
  char* Room(std::size_t bytes);
  void SpillOldBlocks();
  // The bytes of a block, read back into the cache where spilled; null when
  // they cannot be.
  const char* BytesOf(std::size_t block) const;

  std::size_t blockBytes_;
  std::size_t residentBlocks_;
  std::unique_ptr<SpillFile> spill_;
  std::size_t nextToSpill_ = 0;
  // The spilled block read back last, and which it is.
  mutable std::unique_ptr<char[]> cache_;
  mutable std::size_t cacheCapacity_ = 0;
  mutable std::size_t cached_ = SIZE_MAX;
  std::vector<Block> blocks_;
  std::vector<Position> checkpoints_;
  std::string checkpointRxTime_;
  std::string checkpointText_;
  std::size_t lines_ = 0;
  std::size_t longest_ = 0;
};

template <typename Visit>
void FrameLog::ForEachLine(std::size_t first, std::size_t count, Visit&& visit) const {
  if (first >= lines_) return;
  const std::size_t end = first + count < lines_ ? first + count : lines_;
  Position at{};
  Part rxTime;
  Part text;
  bool readable = true;
  std::string line;
  for (std::size_t index = first - first % kLinesPerCheckpoint; index < end; ++index) {
    // A checkpoint stands whole: the lines after one that could not be read
    // back are readable again from the next.
    if (index % kLinesPerCheckpoint == 0) {
      at = checkpoints_[index / kLinesPerCheckpoint];
      readable = true;
    }
    readable = readable && Read(index, at, rxTime, text);
    if (index < first) continue;
    if (readable)
      line.assign(rxTime.line).append(": ").append(text.line);
    else
      line.assign(kUnreadableLine);
    visit(index, std::string_view(line));
  }
}

}  // namespace orvinel
