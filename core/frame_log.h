#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace orvinel {

// The frame log: one line for every accepted telemetry frame, kept for the
// life of the program. Each line is stored once, as its bytes (ISO 8859-1)
// behind a short length, in blocks that never move; a checkpoint every 64
// lines finds any line without an index entry per line. A line may hold any
// byte, a line feed included.
class FrameLog {
 public:
  // Adds the line rxTime + ": " + text.
  void Append(std::string_view rxTime, std::string_view text);

  std::size_t LineCount() const { return lines_; }
  // Lines first to first + count - 1 (as many as there are), in order.
  template <typename Visit>
  void ForEachLine(std::size_t first, std::size_t count, Visit&& visit) const;
  std::string_view Line(std::size_t index) const;
  std::size_t LongestLine() const { return longest_; }
  // Bytes held, blocks and checkpoints included.
  std::size_t MemoryBytes() const;

 private:
  static constexpr std::size_t kLinesPerCheckpoint = 64;
  static constexpr std::size_t kFirstBlock = 64 * 1024;
  static constexpr std::size_t kBlock = 1024 * 1024;
  static constexpr unsigned char kLongLine = 0xFF;  // a 4-byte length follows

  struct Position {
    std::uint32_t block;
    std::uint32_t offset;
  };
  // The line at `at` and the position after it.
  std::string_view LineAt(Position& at) const;
  char* Room(std::size_t bytes);

  std::vector<std::string> blocks_;  // each keeps the capacity it was given
  std::vector<Position> checkpoints_;
  std::size_t lines_ = 0;
  std::size_t longest_ = 0;
};

template <typename Visit>
void FrameLog::ForEachLine(std::size_t first, std::size_t count, Visit&& visit) const {
  if (first >= lines_) return;
  Position at = checkpoints_[first / kLinesPerCheckpoint];
  for (std::size_t skip = first % kLinesPerCheckpoint; skip > 0; --skip) LineAt(at);
  const std::size_t end = first + count < lines_ ? first + count : lines_;
  for (std::size_t index = first; index < end; ++index) visit(index, LineAt(at));
}

}  // namespace orvinel
