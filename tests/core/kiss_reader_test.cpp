/*
 * Tests the KISS file path. CutKissFrames splits a whole buffer into frames held in
 * Store::FrameBuf. ReadKissFile reads Store::CurrentFile, decodes timestamp and satellite frames
 * into the store and reports to a listener. The Cut helper reads each frame from FrameBuf starting
 * at index 1 for FrameLen bytes. The ReadKiss fixture writes bytes to a temp file, points
 * CurrentFile at it and reads. The tests then check records, reception time, the listener's log
 * and calls, and the exact refusal reasons for missing, directory and special files.
 */
#include "kiss_reader.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <functional>
#include <ostream>
#include <random>
#include <string>
#include <vector>

#include "frames.h"
#include "recording_listener.h"
#include "temp_dir.h"

namespace orvinel {
namespace {

using testing::Kiss;
using testing::kWorkedText;
using testing::RecordingListener;
using testing::SatelliteFrame;
using testing::TempDir;
using testing::TimestampFrame;

// The callback gets no frame argument, so it copies FrameBuf from index 1 for FrameLen bytes as
// the buffer stands when each frame ends. CutKissFrames returns the count of skipped frames, which
// is passed out only when a pointer is given.
std::vector<std::string> Cut(const std::string& bytes, Store& store,
                             std::int64_t* oversize = nullptr) {
  std::vector<std::string> frames;
  const std::int64_t skipped =
      CutKissFrames(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size(), store, [&] {
        frames.emplace_back(reinterpret_cast<const char*>(store.FrameBuf.data()) + 1,
                            store.FrameLen);
      });
  if (oversize) *oversize = skipped;
  return frames;
}

// The input bytes and the frames they must give, in order.
struct CutCase {
  const char* name;
  std::string bytes;
  std::vector<std::string> frames;
};

std::ostream& operator<<(std::ostream& out, const CutCase& c) {
  return out << c.name;
}

class KissCutting : public ::testing::TestWithParam<CutCase> {};

TEST_P(KissCutting, CutsAtFendAndUnescapesInOnePass) {
  Store store;
  EXPECT_EQ(Cut(GetParam().bytes, store), GetParam().frames);
}

// Trailing bytes with no FEND after them are dropped, and runs of FEND act as one separator with
// no empty frames. A FESC before FEND or before an unknown byte stays literal. In "\xDB\xDB\xDC",
// the first FESC stays literal and the second escape gives 0xC0. A lone FESC after the last FEND
// gives nothing.
INSTANTIATE_TEST_SUITE_P(
    Table, KissCutting,
    ::testing::Values(CutCase{"NoFendNoFrame", "abc", {}},
                      CutCase{"UnfinishedLastPieceDropped",
                              "\xC0"
                              "ab\xC0"
                              "cd",
                              {"ab"}},
                      CutCase{"FirstFrameWithoutLeadingFend",
                              "ab\xC0"
                              "cd\xC0",
                              {"ab", "cd"}},
                      CutCase{"ManyFendsActAsOne",
                              "\xC0\xC0\xC0"
                              "ab\xC0\xC0\xC0"
                              "cd\xC0\xC0",
                              {"ab", "cd"}},
                      CutCase{"OnlyFends", "\xC0\xC0\xC0\xC0", {}},
                      CutCase{"EscapedFend",
                              "a\xDB\xDC"
                              "b\xC0",
                              {"a\xC0"
                               "b"}},
                      CutCase{"EscapedFesc", "a\xDB\xDD\xC0", {"a\xDB"}},
                      CutCase{"EscapedFescThenTfend", "\xDB\xDD\xDC\xC0", {"\xDB\xDC"}},
                      CutCase{"UnknownEscapeKept",
                              "\xDB"
                              "A\xC0",
                              {"\xDB"
                               "A"}},
                      CutCase{"FescLast", "ab\xDB\xC0", {"ab\xDB"}},
                      CutCase{"FescBeforeFesc", "\xDB\xDB\xDC\xC0", {"\xDB\xC0"}},
                      CutCase{"LoneFescAtEndOfFile", "ab\xC0\xDB", {"ab"}}),
    [](const auto& test) { return std::string(test.param.name); });

// Every byte value, FEND and FESC included, goes through testing::Kiss and back; a second copy
// shows the first frame leaves no state behind.
TEST(KissCutting, RoundTripsEveryByteValue) {
  std::string frame;
  for (int i = 0; i < 256; ++i) frame += static_cast<char>(i);
  Store store;
  const auto frames = Cut(Kiss(frame) + Kiss(frame), store);
  ASSERT_EQ(frames.size(), 2u);
  EXPECT_EQ(frames[0], frame);
  EXPECT_EQ(frames[1], frame);
}

TEST(KissCutting, SkipsAFrameThatDoesNotFitAndReadsOn) {
  Store store;
  std::int64_t oversize = 0;
  // Exactly 512 bytes still fits; the 513-byte frame is skipped and counted.
  const std::string fits(512, 'a');
  // 600 raw bytes that un-escape to 400 fit; 513 plain bytes do not.
  std::string escaped;
  for (int i = 0; i < 400; ++i) escaped += i % 2 ? "\xDB\xDC" : "b";
  // The order is: a frame that fits, an oversize one, a stray FEND, the escaped 400-byte frame,
  // "tail", ten million bytes and "end". That gives four frames and two oversize counts.
  const auto frames = Cut(Kiss(fits) + Kiss(std::string(513, 'x')) + "\xC0" + escaped + "\xC0" +
                              Kiss("tail") + Kiss(std::string(10'000'000, 'y')) + Kiss("end"),
                          store, &oversize);
  ASSERT_EQ(frames.size(), 4u);
  EXPECT_EQ(frames[0], fits);
  EXPECT_EQ(frames[1].size(), 400u);
  EXPECT_EQ(frames[2], "tail");
  EXPECT_EQ(frames[3], "end");
  EXPECT_EQ(oversize, 2);
  // The skipped frames left the buffer alone: "end" overwrote only indexes 1 to 3.
  EXPECT_EQ(store.FrameBuf[4], 'l');
}

TEST(KissCutting, LeavesTheBufferBeyondTheFrame) {
  Store store;
  // After 91 'p' bytes at indexes 1 to 91, the 20 't' bytes overwrite only 1 to 20. Index 21 to 91
  // still hold 'p' and 92 is still zero.
  Cut(Kiss(std::string(91, 'p')) + Kiss(std::string(20, 't')), store);
  EXPECT_EQ(store.FrameLen, 20);
  EXPECT_EQ(store.FrameBuf[20], 't');
  EXPECT_EQ(store.FrameBuf[21], 'p');
  EXPECT_EQ(store.FrameBuf[91], 'p');
  EXPECT_EQ(store.FrameBuf[92], 0);
}

class ReadKiss : public ::testing::Test {
 protected:
  // ReadKissFile takes its path from the store, so CurrentFile is set before each read.
  ReadResult Read(const std::string& name, const std::string& bytes) {
    store.CurrentFile = dir.Write(name, bytes);
    return ReadKissFile(store, listener);
  }
  TempDir dir;
  Store store;
  RecordingListener listener;
};

// The timestamp frame sets the time that the satellite frame's record takes. The satellite frame
// leaves FrameLen at 91, and the listener sees exactly one LoadFinished.
TEST_F(ReadKiss, ReadsTheWorkedExample) {
  const std::string time = "2018-11-05 08:34:56";
  const std::string file =
      "\xC0" + TimestampFrame(time) + "\xC0\xC0" + SatelliteFrame(kWorkedText) + "\xC0";
  const ReadResult result = Read("pass.kss", file);
  EXPECT_TRUE(result.ok());
  EXPECT_EQ(store.CurrentRxTime, time);
  EXPECT_EQ(store.FrameLen, 91);
  EXPECT_EQ(store.TlmCount, 1);
  EXPECT_EQ(store.Slot(1).SatId, "TY-4");
  EXPECT_EQ(listener.log,
            std::vector<std::string>{time + ": " + std::string(kWorkedText) + "\r\n"});
  EXPECT_EQ(listener.calls, std::vector<std::string>{"LoadFinished"});
}

// A first byte of 0x19 is still read as a satellite frame. A frame holding only that byte makes no
// record, and the timestamp frame between them still sets the time.
TEST_F(ReadKiss, PortOneCommandNineIsASatelliteFrame) {
  std::string frame = SatelliteFrame(kWorkedText);
  frame[0] = '\x19';
  Read("port.kss", Kiss(frame) + Kiss(TimestampFrame("x")) + Kiss(std::string(1, '\x19')));
  EXPECT_EQ(store.TlmCount, 1);
  EXPECT_EQ(store.CurrentRxTime, "x");
}

// The store is reused, so the time read from a.kss applies to b.kss; each file's read makes one
// listener call.
TEST_F(ReadKiss, TimeCarriesOverFromFileToFile) {
  Read("a.kss", Kiss(TimestampFrame("2018-11-05 08:34:56")));
  Read("b.kss", Kiss(SatelliteFrame(kWorkedText)));
  EXPECT_EQ(store.Slot(1).RxTime, "2018-11-05 08:34:56");
  EXPECT_EQ(listener.calls.size(), 2u);
}

// An empty file is a normal read: success and one LoadFinished.
TEST_F(ReadKiss, AnEmptyFileEndsNormally) {
  EXPECT_TRUE(Read("empty.kss", "").ok());
  EXPECT_EQ(listener.calls, std::vector<std::string>{"LoadFinished"});
}

// The failure text carries the system's reason for a missing file and names a directory when given
// one; on failure the listener is not called.
TEST_F(ReadKiss, AFileThatCannotBeReadReportsWhy) {
  store.CurrentFile = dir.Path("missing.kss");
  ReadResult result = ReadKissFile(store, listener);
  EXPECT_FALSE(result.ok());
  EXPECT_NE(result.failure.find("No such file"), std::string::npos) << result.failure;

  store.CurrentFile = dir.Root().string();
  result = ReadKissFile(store, listener);
  EXPECT_NE(result.failure.find("directory"), std::string::npos) << result.failure;
  EXPECT_TRUE(listener.calls.empty());
}

// make creates the special file in the temp dir and returns its path; reason is the exact failure
// text expected.
struct SpecialFileCase {
  const char* name;
  std::function<std::string(const TempDir&)> make;  // gives the path
  const char* reason;
};

std::ostream& operator<<(std::ostream& out, const SpecialFileCase& c) {
  return out << c.name;
}

class SpecialFiles : public ::testing::TestWithParam<SpecialFileCase> {};

// None of these may block, abort or exhaust memory: each is refused with a reason.
TEST_P(SpecialFiles, AreRefusedWithAReason) {
  TempDir dir;
  Store store;
  RecordingListener listener;
  // Each case gets its own temp dir, store and listener.
  store.CurrentFile = GetParam().make(dir);
  const ReadResult result = ReadKissFile(store, listener);
  EXPECT_EQ(result.failure, GetParam().reason);
  EXPECT_TRUE(listener.calls.empty());
}

INSTANTIATE_TEST_SUITE_P(
    Table, SpecialFiles,
    ::testing::Values(SpecialFileCase{"NamedPipeWithoutWriter",
                                      [](const TempDir& dir) {
                                        const std::string path = dir.Path("pipe.kss");
                                        ::mkfifo(path.c_str(), 0600);
                                        return path;
                                      },
                                      "not a regular file"},
                      SpecialFileCase{"EndlessDevice", [](const TempDir&) { return "/dev/zero"; },
                                      "not a regular file"},
                      SpecialFileCase{"SparseFileBeyondMemory",
                                      [](const TempDir& dir) {
                                        const std::string path = dir.Write("sparse.kss", "");
                                        // 8 TiB of holes: no disk space, more than any memory.
                                        ::truncate(path.c_str(), off_t{8} << 40);
                                        return path;
                                      },
                                      "too large to be read into memory"}),
    [](const auto& test) { return std::string(test.param.name); });

// An oversize frame is counted in the result but does not fail the read, and the next frame still
// decodes.
TEST_F(ReadKiss, ReportsFramesThatDoNotFit) {
  const ReadResult result =
      Read("big.kss", Kiss(std::string(600, 'z')) + Kiss(SatelliteFrame(kWorkedText)));
  EXPECT_TRUE(result.ok());
  EXPECT_EQ(result.oversizeFrames, 1);
  EXPECT_EQ(store.TlmCount, 1);
}

// About a quarter of the bytes are special ones. Fifty rounds go into the same store, and TlmCount
// must never pass kTableSlots.
TEST_F(ReadKiss, RandomBytesNeverCrash) {
  std::mt19937 random(12345);
  // Biased towards the special bytes so that every path is taken.
  const std::uint8_t special[] = {0xC0, 0xDB, 0xDC, 0xDD, 0x09, 0x00};
  for (int round = 0; round < 50; ++round) {
    std::string bytes(20'000, '\0');
    for (char& c : bytes)
      c = static_cast<char>(random() % 4 == 0 ? special[random() % 6] : random() % 256);
    EXPECT_TRUE(Read("random.kss", bytes).ok());
    EXPECT_LE(store.TlmCount, kTableSlots);
  }
}

}  // namespace
}  // namespace orvinel
