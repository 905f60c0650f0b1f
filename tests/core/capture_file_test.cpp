/*
 * Tests KISS reading at two levels. KissDeframer is tested alone, through Cut, for frame
 * boundaries, escapes and the frame size limit. ReadCaptureFile is tested in KISS mode, allowing
 * regular files only, for timestamps, satellite frames, read errors and files it must refuse. The
 * reading tests use testing::Decoding, whose decoder, store and listener last as long as the
 * fixture, so the receive time and stored records carry over from one read to the next. A random
 * run with a fixed seed checks that arbitrary bytes neither fail the read nor overflow the table.
 */
#include "capture_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <functional>
#include <ostream>
#include <random>
#include <string>
#include <vector>

#include "decoding.h"
#include "frames.h"
#include "kiss_deframer.h"
#include "temp_dir.h"

namespace orvinel {
namespace {

using testing::Kiss;
using testing::kWorkedText;
using testing::SatelliteFrame;
using testing::TempDir;
using testing::TimestampFrame;

// The frames of the whole bytes fed at once.
std::vector<std::string> Cut(const std::string& bytes, std::int64_t* oversize = nullptr) {
  std::vector<std::string> frames;
  KissDeframer deframer;
  // All bytes go in through one Feed call. The callback copies each frame into a string, and
  // oversize, when asked for, receives the deframer's count of skipped frames.
  deframer.Feed(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size(),
                [&](Frame frame) {
                  frames.emplace_back(reinterpret_cast<const char*>(frame.data),
                                      static_cast<std::size_t>(frame.length));
                });
  if (oversize) *oversize = deframer.OversizeFrames();
  return frames;
}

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
  EXPECT_EQ(Cut(GetParam().bytes), GetParam().frames);
}

// Each case maps raw bytes to the frames expected. FEND (0xC0) ends a frame, and repeated FENDs
// act as one. FESC (0xDB) followed by TFEND or TFESC becomes FEND or FESC. An unknown escape keeps
// both bytes. Bytes after the last FEND are dropped.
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

// Two copies of a frame holding all 256 byte values must come back unchanged, so Kiss and the
// deframer undo each other for every byte.
TEST(KissCutting, RoundTripsEveryByteValue) {
  std::string frame;
  for (int i = 0; i < 256; ++i) frame += static_cast<char>(i);
  const auto frames = Cut(Kiss(frame) + Kiss(frame));
  ASSERT_EQ(frames.size(), 2u);
  EXPECT_EQ(frames[0], frame);
  EXPECT_EQ(frames[1], frame);
}

TEST(KissCutting, SkipsAFrameThatDoesNotFitAndReadsOn) {
  std::int64_t oversize = 0;
  const std::string fits(512, 'a');
  // 600 raw bytes that un-escape to 400 fit; 513 plain bytes do not.
  std::string escaped;
  for (int i = 0; i < 400; ++i) escaped += i % 2 ? "\xDB\xDC" : "b";
  // The limit is 512 bytes after un-escaping. The 512-byte frame passes. The 513-byte frame and
  // the 10,000,000-byte frame are skipped and counted, which gives oversize 2, and every frame
  // after them is still read.
  const auto frames = Cut(Kiss(fits) + Kiss(std::string(513, 'x')) + "\xC0" + escaped + "\xC0" +
                              Kiss("tail") + Kiss(std::string(10'000'000, 'y')) + Kiss("end"),
                          &oversize);
  ASSERT_EQ(frames.size(), 4u);
  EXPECT_EQ(frames[0], fits);
  EXPECT_EQ(frames[1].size(), 400u);
  EXPECT_EQ(frames[2], "tail");
  EXPECT_EQ(frames[3], "end");
  EXPECT_EQ(oversize, 2);
}

// The window's reading: regular files, as KISS captures.
ReadOutcome ReadKiss(const std::string& path, testing::Decoding& decoding) {
  return ReadCaptureFile(path, CaptureKind::Kiss, decoding.decoder, InputAccess::RegularFiles);
}

// Deriving from testing::Decoding puts decoder, store and listener in the fixture. Read writes the
// bytes to a file in dir and then reads that file as KISS.
class ReadKissTest : public ::testing::Test, protected testing::Decoding {
 protected:
  ReadOutcome Read(const std::string& name, const std::string& bytes) {
    return ReadKiss(dir.Write(name, bytes), *this);
  }
  TempDir dir;
};

TEST_F(ReadKissTest, ReadsTheWorkedExample) {
  const std::string time = "2018-11-05 08:34:56";
  // A timestamp frame comes first, then a satellite frame. The time becomes the decoder's RxTime,
  // the satellite frame fills slot 1, and the listener logs its text prefixed with that time.
  const std::string file =
      "\xC0" + TimestampFrame(time) + "\xC0\xC0" + SatelliteFrame(kWorkedText) + "\xC0";
  const ReadOutcome result = Read("pass.kss", file);
  EXPECT_TRUE(result.ok());
  EXPECT_EQ(decoder.RxTime(), time);
  EXPECT_EQ(store.TlmCount, 1);
  EXPECT_EQ(store.Slot(1).SatId, "TY-4");
  EXPECT_EQ(listener.log,
            std::vector<std::string>{time + ": " + std::string(kWorkedText) + "\r\n"});
}

TEST_F(ReadKissTest, PortOneCommandNineIsASatelliteFrame) {
  std::string frame = SatelliteFrame(kWorkedText);
  // Setting the first byte to 0x19 still gives a stored satellite frame. The lone 0x19 frame adds
  // no record, and the timestamp frame in between sets the time to x.
  frame[0] = '\x19';
  Read("port.kss", Kiss(frame) + Kiss(TimestampFrame("x")) + Kiss(std::string(1, '\x19')));
  EXPECT_EQ(store.TlmCount, 1);
  EXPECT_EQ(decoder.RxTime(), "x");
}

TEST_F(ReadKissTest, TimeCarriesOverFromFileToFile) {
  Read("a.kss", Kiss(TimestampFrame("2018-11-05 08:34:56")));
  // The second file has no timestamp frame, so its record takes the time left by the first read in
  // the same decoder.
  Read("b.kss", Kiss(SatelliteFrame(kWorkedText)));
  EXPECT_EQ(store.Slot(1).RxTime, "2018-11-05 08:34:56");
}

TEST_F(ReadKissTest, AnEmptyFileEndsNormally) {
  EXPECT_TRUE(Read("empty.kss", "").ok());
}

TEST_F(ReadKissTest, AFileThatCannotBeReadReportsWhy) {
  ReadOutcome result = ReadKiss(dir.Path("missing.kss"), *this);
  EXPECT_FALSE(result.ok());
  // The failure text carries the system's reason; part of its wording is matched here, for a
  // missing path and then for a directory.
  EXPECT_NE(result.failure.value_or("").find("No such file"), std::string::npos)
      << result.failure.value_or("");

  result = ReadKiss(dir.Root().string(), *this);
  EXPECT_NE(result.failure.value_or("").find("directory"), std::string::npos)
      << result.failure.value_or("");
}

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
  testing::Decoding decoding;
  const ReadOutcome result = ReadKiss(GetParam().make(dir), decoding);
  // The exact reason text is compared, and the store must stay empty.
  EXPECT_EQ(result.failure, GetParam().reason);
  EXPECT_EQ(decoding.store.TlmCount, 0);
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
                                      "not a regular file"}),
    [](const auto& test) { return std::string(test.param.name); });

TEST_F(ReadKissTest, ReportsFramesThatDoNotFit) {
  const ReadOutcome result =
      Read("big.kss", Kiss(std::string(600, 'z')) + Kiss(SatelliteFrame(kWorkedText)));
  EXPECT_TRUE(result.ok());
  EXPECT_EQ(result.oversizeFrames, 1);
  EXPECT_EQ(store.TlmCount, 1);
}

TEST_F(ReadKissTest, RandomBytesNeverCrash) {
  // The fixed seed makes every run draw the same bytes; about one byte in four is taken from
  // special.
  std::mt19937 random(12345);
  // Biased towards the special bytes so that every path is taken.
  const std::uint8_t special[] = {0xC0, 0xDB, 0xDC, 0xDD, 0x09, 0x00};
  for (int round = 0; round < 50; ++round) {
    std::string bytes(20'000, '\0');
    for (char& c : bytes)
      c = static_cast<char>(random() % 4 == 0 ? special[random() % 6] : random() % 256);
    EXPECT_TRUE(Read("random.kss", bytes).ok());
    // The store is shared across all 50 rounds, so TlmCount builds up; this checks that it stays
    // within kTableSlots however many frames arrive.
    EXPECT_LE(store.TlmCount, kTableSlots);
  }
}

}  // namespace
}  // namespace orvinel
