#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace orvinel {

// The frame log: one line for every accepted telemetry frame, kept for the
// life of the program. A line is its reception time, ": " and the telemetry
// text. Each is stored once, in blocks that never move. Every 64th line, a
// checkpoint, is stored whole; the lines after it as what they do not share
// with it: the frames of a pass repeat the date and the first fields, so a
// line takes about two thirds of its bytes. Lines may hold any byte (ISO
// 8859-1), a line feed included.
class FrameLog {
 public:
  void Append(std::string_view rxTime, std::string_view text);

  std::size_t LineCount() const { return lines_; }
  // Lines first to first + count - 1 (as many as there are), in order; the
  // line passed lives until the next one is.
  template <typename Visit>
  void ForEachLine(std::size_t first, std::size_t count, Visit&& visit) const;
  std::string Line(std::size_t index) const;
  std::size_t LongestLine() const { return longest_; }
  // Bytes held, blocks and checkpoints included.
  std::size_t MemoryBytes() const;

 private:
  static constexpr std::size_t kLinesPerCheckpoint = 64;
  static constexpr std::size_t kFirstBlock = 64 * 1024;
  static constexpr std::size_t kBlock = 1024 * 1024;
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
  struct Block {
    std::unique_ptr<char[]> bytes;
    std::size_t used;
    std::size_t capacity;
  };
  // Line `index`, found at `at`, into rxTime and text; `at` moves past it.
  void Read(std::size_t index, Position& at, Part& rxTime, Part& text) const;
  char* Room(std::size_t bytes);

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
  std::size_t index = first - first % kLinesPerCheckpoint;
  Position at = checkpoints_[index / kLinesPerCheckpoint];
  Part rxTime;
  Part text;
  for (; index < first; ++index) Read(index, at, rxTime, text);
  const std::size_t end = first + count < lines_ ? first + count : lines_;
  std::string line;
  for (; index < end; ++index) {
    Read(index, at, rxTime, text);
    line.assign(rxTime.line).append(": ").append(text.line);
    visit(index, std::string_view(line));
  }
}

}  // namespace orvinel
