#include "frame_log.h"

#include <algorithm>
#include <cstring>

namespace orvinel {

char* FrameLog::Room(std::size_t bytes) {
  if (blocks_.empty() || blocks_.back().capacity() - blocks_.back().size() < bytes) {
    std::string block;
    block.reserve(std::max(bytes, blocks_.empty() ? kFirstBlock : kBlock));
    blocks_.push_back(std::move(block));
  }
  std::string& block = blocks_.back();
  const std::size_t start = block.size();
  block.resize(start + bytes);  // within its capacity: the block never moves
  return block.data() + start;
}

void FrameLog::Append(std::string_view rxTime, std::string_view text) {
  const std::size_t length = rxTime.size() + 2 + text.size();
  const std::size_t header = length < kLongLine ? 1 : 5;
  char* out = Room(header + length);
  if (lines_ % kLinesPerCheckpoint == 0)
    checkpoints_.push_back({static_cast<std::uint32_t>(blocks_.size() - 1),
                            static_cast<std::uint32_t>(out - blocks_.back().data())});
  if (header == 1) {
    *out++ = static_cast<char>(length);
  } else {
    *out++ = static_cast<char>(kLongLine);
    const auto wide = static_cast<std::uint32_t>(length);
    std::memcpy(out, &wide, sizeof wide);
    out += sizeof wide;
  }
  std::memcpy(out, rxTime.data(), rxTime.size());
  std::memcpy(out + rxTime.size(), ": ", 2);
  std::memcpy(out + rxTime.size() + 2, text.data(), text.size());
  ++lines_;
  if (length > longest_) longest_ = length;
}

std::string_view FrameLog::LineAt(Position& at) const {
  const std::string& block = blocks_[at.block];
  const char* p = block.data() + at.offset;
  std::size_t length = static_cast<unsigned char>(*p++);
  if (length == kLongLine) {
    std::uint32_t wide = 0;
    std::memcpy(&wide, p, sizeof wide);
    p += sizeof wide;
    length = wide;
  }
  const std::string_view line(p, length);
  at.offset = static_cast<std::uint32_t>(p + length - block.data());
  if (at.offset == block.size()) at = {at.block + 1, 0};
  return line;
}

std::string_view FrameLog::Line(std::size_t index) const {
  std::string_view line;
  ForEachLine(index, 1, [&line](std::size_t, std::string_view found) { line = found; });
  return line;
}

std::size_t FrameLog::MemoryBytes() const {
  std::size_t bytes = checkpoints_.capacity() * sizeof(Position);
  for (const std::string& block : blocks_) bytes += block.capacity();
  return bytes;
}

}  // namespace orvinel
