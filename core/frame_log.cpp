/*
 * Stores each appended line as two parts, its reception time and its text. Each part is a
 * shared-prefix count, a rest count and the rest's bytes, packed into blocks that Room hands out
 * so that no line crosses a block boundary. Append records where each checkpoint starts. Reading
 * begins at the checkpoint at or before the wanted line and decodes forward, because every line in
 * between needs that checkpoint's parts. Blocks beyond the newest few go to the spill file, and
 * BytesOf reads one back at a time into a single cache.
 */
#include "frame_log.h"

#include <algorithm>
#include <cstring>

namespace orvinel {
namespace {

// Compared eight bytes at a time: the log is written once per frame.
std::size_t SharedPrefix(std::string_view a, std::string_view b) {
  const std::size_t limit = std::min(a.size(), b.size());
  std::size_t shared = 0;
  // Whole eight-byte words are compared first; the byte loop below finishes a tail shorter than
  // eight.
  for (; shared + 8 <= limit; shared += 8) {
    std::uint64_t x = 0;
    std::uint64_t y = 0;
    std::memcpy(&x, a.data() + shared, 8);
    std::memcpy(&y, b.data() + shared, 8);
    // x ^ y is non-zero here, as __builtin_ctzll needs. Loaded little-endian, its lowest set bit
    // lies in the first differing byte, so dividing by 8 gives that byte's index: a first
    // difference at byte 3 sets a bit from 24 to 31, giving shared + 3.
    if (x != y) return shared + static_cast<std::size_t>(__builtin_ctzll(x ^ y) / 8);
  }
  while (shared < limit && a[shared] == b[shared]) ++shared;
  return shared;
}

// A length: one byte below 255, else 255 and four bytes.
std::size_t NumberBytes(std::size_t n) {
  return n < 0xFF ? 1 : 5;
}

// Must write exactly NumberBytes(n) bytes, since Append reserves room by that count.
char* PutNumber(char* out, std::size_t n) {
  if (n < 0xFF) {
    *out = static_cast<char>(n);
    return out + 1;
  }
  *out++ = static_cast<char>(0xFF);
  // The four bytes are in the machine's own order, which is how GetNumber reads them back.
  const auto wide = static_cast<std::uint32_t>(n);
  std::memcpy(out, &wide, sizeof wide);
  return out + sizeof wide;
}

// Moves at past the number it reads, so Part::Decode finds the rest bytes right after it.
std::size_t GetNumber(const char*& at) {
  const std::size_t n = static_cast<unsigned char>(*at++);
  if (n < 0xFF) return n;
  std::uint32_t wide = 0;
  std::memcpy(&wide, at, sizeof wide);
  at += sizeof wide;
  return wide;
}

}  // namespace

FrameLog::FrameLog(std::size_t blockBytes, std::size_t residentBlocks,
                   std::unique_ptr<SpillFile> spill)
    : blockBytes_(blockBytes), residentBlocks_(residentBlocks), spill_(std::move(spill)) {}

char* FrameLog::Room(std::size_t bytes) {
  // A new block starts when the entry does not fit what is left of the last one, so an entry never
  // spans two blocks; the old block's tail stays unused.
  if (blocks_.empty() || blocks_.back().capacity - blocks_.back().used < bytes) {
    const std::size_t capacity =
        std::max(bytes, blocks_.empty() ? std::min(kFirstBlock, blockBytes_) : blockBytes_);
    blocks_.push_back({std::unique_ptr<char[]>(new char[capacity]), 0, capacity, 0});
    SpillOldBlocks();
  }
  Block& block = blocks_.back();
  char* start = block.bytes.get() + block.used;
  block.used += bytes;
  return start;
}

void FrameLog::Append(std::string_view rxTime, std::string_view text) {
  const bool checkpoint = lines_ % kLinesPerCheckpoint == 0;
  if (checkpoint) {
    checkpointRxTime_.assign(rxTime);
    checkpointText_.assign(text);
  }
  // A checkpoint shares nothing, so it decodes without the lines before it. Example: checkpoint
  // text "A,12,34" and text "A,12,56" share 5 bytes, so the text part is stored as 5, 2 and "56".
  const std::size_t rxShared = checkpoint ? 0 : SharedPrefix(checkpointRxTime_, rxTime);
  const std::size_t textShared = checkpoint ? 0 : SharedPrefix(checkpointText_, text);
  const std::size_t rxRest = rxTime.size() - rxShared;
  const std::size_t textRest = text.size() - textShared;
  char* out = Room(NumberBytes(rxShared) + NumberBytes(rxRest) + rxRest + NumberBytes(textShared) +
                   NumberBytes(textRest) + textRest);
  // Taken after Room, which may have opened a new block, so the position points to where the line
  // really starts.
  if (checkpoint)
    checkpoints_.push_back({static_cast<std::uint32_t>(blocks_.size() - 1),
                            static_cast<std::uint32_t>(out - blocks_.back().bytes.get())});
  out = PutNumber(PutNumber(out, rxShared), rxRest);
  std::memcpy(out, rxTime.data() + rxShared, rxRest);
  out = PutNumber(PutNumber(out + rxRest, textShared), textRest);
  std::memcpy(out, text.data() + textShared, textRest);
  ++lines_;
  // The 2 counts the ": " that ForEachLine puts between the parts.
  longest_ = std::max(longest_, rxTime.size() + 2 + text.size());
}

// On a checkpoint, shared is 0, so line is the whole part and becomes the new base. The line's
// checkpoint must be decoded first, which ForEachLine ensures by starting there.
void FrameLog::Part::Decode(const char*& at, bool isCheckpoint) {
  const std::size_t shared = GetNumber(at);
  const std::size_t rest = GetNumber(at);
  line.assign(checkpoint, 0, shared).append(at, rest);
  if (isCheckpoint) checkpoint = line;
  at += rest;
}

void FrameLog::SpillOldBlocks() {
  // The block being written to stays, and the newest others: a view mostly
  // shows the end of the log.
  for (; nextToSpill_ + residentBlocks_ + 1 < blocks_.size(); ++nextToSpill_) {
    Block& block = blocks_[nextToSpill_];
    const std::optional<std::uint64_t> at = spill_->Write(block.bytes.get(), block.used);
    // nextToSpill_ still moves on, so a block that cannot be written is not tried again.
    if (!at) continue;  // kept in memory: nothing is lost
    block.spilledAt = *at;
    block.bytes.reset();
  }
}

const char* FrameLog::BytesOf(std::size_t index) const {
  const Block& block = blocks_[index];
  if (block.bytes) return block.bytes.get();
  if (cached_ == index) return cache_.get();
  // The cache only grows, so it fits every block read back so far.
  if (cacheCapacity_ < block.used) {
    cache_.reset(new char[block.used]);
    cacheCapacity_ = block.used;
  }
  // Cleared before the read, so a failed read leaves no block marked as cached.
  cached_ = SIZE_MAX;
  if (!spill_->Read(block.spilledAt, cache_.get(), block.used)) return nullptr;
  cached_ = index;
  return cache_.get();
}

bool FrameLog::Read(std::size_t index, Position& at, Part& rxTime, Part& text) const {
  const char* const bytes = BytesOf(at.block);
  if (bytes == nullptr) return false;
  const char* p = bytes + at.offset;
  const bool isCheckpoint = index % kLinesPerCheckpoint == 0;
  rxTime.Decode(p, isCheckpoint);
  text.Decode(p, isCheckpoint);
  at.offset = static_cast<std::uint32_t>(p - bytes);
  // Room never splits a line, so when a block's used bytes run out, the next line starts at offset
  // 0 of the next block.
  if (at.offset == blocks_[at.block].used) at = {at.block + 1, 0};
  return true;
}

std::string FrameLog::Line(std::size_t index) const {
  std::string line;
  // An index past the end visits nothing, which leaves the string empty.
  ForEachLine(index, 1, [&line](std::size_t, std::string_view found) { line = found; });
  return line;
}

std::size_t FrameLog::MemoryBytes() const {
  // Only blocks still holding bytes count, at their full capacity; a spilled block counts just its
  // Block entry.
  std::size_t bytes = checkpoints_.capacity() * sizeof(Position) + checkpointRxTime_.capacity() +
                      checkpointText_.capacity();
  for (const Block& block : blocks_)
    if (block.bytes) bytes += block.capacity;
  return bytes + cacheCapacity_ + blocks_.capacity() * sizeof(Block);
}

}  // namespace orvinel
