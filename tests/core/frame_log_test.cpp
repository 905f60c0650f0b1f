/*
 * Checks FrameLog, which holds log lines as 'time: text', appends them and reads them by index or
 * by range. It can move full blocks of lines out to a SpillFile and read them back on demand.
 * MemorySpill keeps the spill in memory and can fail writes or chosen reads. The tests check both
 * fallbacks: lines stay in memory when spilling fails, and are marked unreadable when a block
 * cannot be read back.
 */
#include "frame_log.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "temp_dir.h"

namespace orvinel {
namespace {

// Each text differs by index, so a line returned from the wrong place is caught.
std::string TextOf(std::size_t i) {
  return "TY-7,UTC " + std::to_string(1541406896 + i) + ",UP " + std::to_string(i);
}

TEST(FrameLog, KeepsSixHundredThousandLinesInOrderCompactly) {
  FrameLog log;
  std::size_t text = 0;
  for (std::size_t i = 0; i < 600'000; ++i) {
    const std::string body = TextOf(i);
    log.Append("2018-11-05 08:34:56", body);
    // Counts each line as stored: the 19-character time, ': ' and the text.
    text += 19 + 2 + body.size();
  }
  ASSERT_EQ(log.LineCount(), 600'000u);
  EXPECT_EQ(log.Line(0), "2018-11-05 08:34:56: " + TextOf(0));
  EXPECT_EQ(log.Line(599'999), "2018-11-05 08:34:56: " + TextOf(599'999));
  std::size_t expected = 123'456;
  // Visiting 1000 lines from 123'456 must give them in order with matching indexes, ending before
  // 124'456.
  log.ForEachLine(123'456, 1000, [&](std::size_t index, std::string_view line) {
    ASSERT_EQ(index, expected);
    ASSERT_EQ(line, "2018-11-05 08:34:56: " + TextOf(expected));
    ++expected;
  });
  EXPECT_EQ(expected, 124'456u);
  // The text, a byte per line and a little more; never a second copy.
  EXPECT_LT(log.MemoryBytes(), text + 600'000 * 6 / 5 + (1u << 20));
}

TEST(FrameLog, LinesMayHoldAnyByteAndAnyLength) {
  FrameLog log;
  // The text holds a newline, a carriage return, a zero byte and a high byte, yet must come back
  // whole as one line.
  const std::string odd("a\nb\r\0c\xFF", 7);
  const std::string longText(300'000, 'x');
  log.Append("", odd);
  log.Append("t", longText);
  log.Append("", "");
  ASSERT_EQ(log.LineCount(), 3u);
  EXPECT_EQ(log.Line(0), ": " + odd);
  EXPECT_EQ(log.Line(1), "t: " + longText);
  EXPECT_EQ(log.Line(2), ": ");
  // The longest line is the 300'000-byte text plus 't: ', so 300'003 bytes.
  EXPECT_EQ(log.LongestLine(), 300'003u);
  EXPECT_EQ(log.Line(3), "");  // beyond the end
}

// A spill file in memory that can be full, and whose reads of chosen blocks fail.
class MemorySpill : public SpillFile {
 public:
  MemorySpill() : SpillFile(std::string()) {}
  // Each write appends one block and records its offset; with full set it fails, so the log must
  // keep that block in memory.
  std::optional<std::uint64_t> Write(const char* bytes, std::size_t size) override {
    if (full) return std::nullopt;
    offsets.push_back(data.size());
    data.append(bytes, size);
    return offsets.back();
  }
  // A read fails only for offsets listed in failing, which lets a test make one chosen block
  // unreadable.
  bool Read(std::uint64_t offset, char* bytes, std::size_t size) const override {
    if (failing.count(offset) > 0) return false;
    std::memcpy(bytes, data.data() + offset, size);
    return true;
  }
  std::string data;
  std::vector<std::uint64_t> offsets;
  std::set<std::uint64_t> failing;
  bool full = false;
};

std::string RxTimeOf(std::size_t i) {
  // Minutes and seconds both run from 10 to 59, so times vary but always have two digits; for i =
  // 601 both are 11.
  return "2018-11-05 08:" + std::to_string(10 + i / 600 % 50) + ":" + std::to_string(10 + i % 50);
}

std::string LineOf(std::size_t i) {
  return RxTimeOf(i) + ": " + TextOf(i);
}

constexpr std::size_t kLines = 20'000;

void Fill(FrameLog& log) {
  for (std::size_t i = 0; i < kLines; ++i) log.Append(RxTimeOf(i), TextOf(i));
}

// Every line as ForEachLine gives it, from the first.
std::vector<std::string> AllLines(const FrameLog& log) {
  std::vector<std::string> lines;
  log.ForEachLine(0, log.LineCount(),
                  [&](std::size_t, std::string_view line) { lines.emplace_back(line); });
  return lines;
}

TEST(FrameLog, KeepsAFewBlocksInMemoryAndReadsTheOthersBack) {
  auto owned = std::make_unique<MemorySpill>();
  // The reference is taken before ownership moves into the log, so the test can still inspect what
  // was written.
  MemorySpill& spill = *owned;
  FrameLog log(512, 2, std::move(owned));
  Fill(log);
  const std::vector<std::string> lines = AllLines(log);
  ASSERT_EQ(lines.size(), kLines);
  for (std::size_t i = 0; i < kLines; ++i) ASSERT_EQ(lines[i], LineOf(i)) << i;
  // Backwards and here and there, as a view scrolls.
  for (std::size_t i = kLines; i-- > 0;) ASSERT_EQ(log.Line(i), LineOf(i)) << i;
  // What stays in memory: three blocks, the checkpoints and a note per
  // block, far less than the lines.
  EXPECT_GT(spill.data.size(), kLines * 10);
  // Most of the data must live in the spill, with the log's own memory under a quarter of it.
  EXPECT_LT(log.MemoryBytes(), spill.data.size() / 4);
}

TEST(FrameLog, WhatCannotBeSpilledStaysInMemoryAndNothingIsLost) {
  auto owned = std::make_unique<MemorySpill>();
  // Every spill write fails, so all lines must stay in memory, at more than ten bytes a line.
  owned->full = true;
  FrameLog log(512, 2, std::move(owned));
  Fill(log);
  const std::vector<std::string> lines = AllLines(log);
  ASSERT_EQ(lines.size(), kLines);
  for (std::size_t i = 0; i < kLines; ++i) ASSERT_EQ(lines[i], LineOf(i)) << i;
  EXPECT_GT(log.MemoryBytes(), kLines * 10);
}

TEST(FrameLog, ABlockThatCannotBeReadBackShowsItsLinesSoAndTheNextCheckpointAsEver) {
  auto owned = std::make_unique<MemorySpill>();
  MemorySpill& spill = *owned;
  FrameLog log(512, 2, std::move(owned));
  Fill(log);
  ASSERT_GT(spill.offsets.size(), 100u);
  // Makes the 51st written block unreadable; with over 100 blocks written, it lies well inside the
  // log.
  spill.failing = {spill.offsets[50]};
  const std::vector<std::string> lines = AllLines(log);
  ASSERT_EQ(lines.size(), kLines);
  std::size_t unreadable = 0;
  std::size_t firstUnreadable = kLines;
  for (std::size_t i = 0; i < kLines; ++i) {
    if (lines[i] == FrameLog::kUnreadableLine) {
      firstUnreadable = std::min(firstUnreadable, i);
      ++unreadable;
      continue;
    }
    ASSERT_EQ(lines[i], LineOf(i)) << i;
  }
  // One block's lines, and those after it up to the next checkpoint.
  EXPECT_GT(unreadable, 0u);
  EXPECT_LT(unreadable, 64u + 512u / 20u);
  // The unreadable lines must form one unbroken run.
  for (std::size_t i = firstUnreadable; i < firstUnreadable + unreadable; ++i)
    EXPECT_EQ(lines[i], FrameLog::kUnreadableLine) << i;
  // Once reads succeed again the line comes back, so a failed read leaves no lasting marker.
  spill.failing.clear();
  EXPECT_EQ(log.Line(firstUnreadable), LineOf(firstUnreadable));
}

TEST(FrameLog, SpillsIntoAFileOfItsOwnOrKeepsTheLinesWhereThereIsNone) {
  const testing::TempDir dir;
  // Runs once with an existing folder and once with a missing one. In both, every line must come
  // back, and the folder must be left empty.
  for (const std::string& folder : {dir.Root().string(), dir.Root().string() + "/missing"}) {
    FrameLog log(512, 2, std::make_unique<SpillFile>(folder));
    Fill(log);
    const std::vector<std::string> lines = AllLines(log);
    ASSERT_EQ(lines.size(), kLines) << folder;
    for (std::size_t i = 0; i < kLines; ++i) ASSERT_EQ(lines[i], LineOf(i)) << folder << " " << i;
    // A file without a name: nothing left in the folder.
    EXPECT_TRUE(std::filesystem::is_empty(dir.Root()));
  }
}

}  // namespace
}  // namespace orvinel
