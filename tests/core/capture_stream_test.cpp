/*
 * Checks that CaptureStream, fed bytes in blocks of any size, decodes exactly as the whole-file
 * reader does. One table fixes how KindOfCapture tells a hex-dump log from a KISS capture by its
 * first bytes. It also requires the stream, left to decide for itself, to reach the same kind with
 * 1-, 7- and 70000-byte blocks. A second table decodes sample captures once with ReadCaptureFile
 * and again through the stream at many block sizes, then compares the listener log, the records
 * and the oversize count. A last test stretches one log line past 1 MiB.
 */
#include "capture_stream.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <string>
#include <vector>

#include "capture_file.h"
#include "decoding.h"
#include "frames.h"
#include "temp_dir.h"

namespace orvinel {
namespace {

using testing::ReadAll;

const std::string kSamples = ORVINEL_SAMPLES_DIR;

struct KindCase {
  const char* name;
  std::string start;
  CaptureKind kind;
};

std::ostream& operator<<(std::ostream& out, const KindCase& c) {
  return out << c.name;
}

class CaptureKindTest : public ::testing::TestWithParam<KindCase> {};

// The stream and the whole-file reader decide alike, however the bytes arrive.
TEST_P(CaptureKindTest, IsTakenFromTheFirstBytesByOneRule) {
  EXPECT_EQ(KindOfCapture(GetParam().start), GetParam().kind);
  for (const std::size_t block : {std::size_t{1}, std::size_t{7}, std::size_t{70000}}) {
    testing::Decoding decoding;
    // Unknown makes the stream classify the bytes itself, and Kind() is checked against the
    // expected kind after Finish.
    CaptureStream stream(decoding.decoder, CaptureKind::Unknown);
    const std::string& bytes = GetParam().start;
    for (std::size_t at = 0; at < bytes.size(); at += block)
      stream.Feed(reinterpret_cast<const std::uint8_t*>(bytes.data() + at),
                  std::min(block, bytes.size() - at));
    stream.Finish();
    EXPECT_EQ(stream.Kind(), GetParam().kind) << "blocks of " << block;
  }
}

const std::string kTimeFrame = testing::Kiss(
    "\x09"
    "2018-11-05 08:34:56");

// Read together, the cases give the rule. A lower-case pdu_length line, or a time line (even an
// unfinished one) after blank lines or one header line, makes a hex dump. A tab before the time, a
// time line on the ninth line, markers beyond the first kKindWindow bytes, part of a marker, a
// short number, other text, blank-only input and empty input all leave KISS.
INSTANTIATE_TEST_SUITE_P(
    Table, CaptureKindTest,
    ::testing::Values(
        KindCase{"KissFrame", "\xC0" + kTimeFrame, CaptureKind::Kiss},
        // Command byte 9 is a TAB: no leading FEND, a timestamp frame first.
        KindCase{"TimestampFrameWithoutLeadingFend", kTimeFrame.substr(1), CaptureKind::Kiss},
        KindCase{"CutMidFrameStartingWithATimeText",
                 "2018-11-05 08:34:56\xC0" + testing::CaptureOf(2), CaptureKind::Kiss},
        KindCase{"LengthLine", "pdu_length = 90\n", CaptureKind::HexDump},
        KindCase{"TimeLineAfterBlankLines", "\n \r\n2018-11-05 08:34:56.120\r\n",
                 CaptureKind::HexDump},
        KindCase{"AHeaderLineBeforeTheFirstTimeLine",
                 "Received frames of TY-4\n2018-11-05 08:34:56.120\npdu_length = 91\n",
                 CaptureKind::HexDump},
        KindCase{"TimeLineWithoutItsEnd", "2018-11-05 08:3", CaptureKind::HexDump},
        KindCase{"TabBeforeTheTimeIsNoBlank", "\t2018-11-05 08:34:56.120\n", CaptureKind::Kiss},
        KindCase{"ATimeLineTooFarDown", "a\nb\nc\nd\ne\nf\ng\nh\n2018-11-05 08:34:56.120\n",
                 CaptureKind::Kiss},
        KindCase{"AnFendPastTheFirst64KiB", std::string(kKindWindow, 'x') + "\n\xC0" + kTimeFrame,
                 CaptureKind::Kiss},
        KindCase{"ALogLineAfter64KiBOfBlank", std::string(kKindWindow, ' ') + "\npdu_length = 91\n",
                 CaptureKind::Kiss},
        KindCase{"PartOfTheMarker", "pdu_len", CaptureKind::Kiss},
        KindCase{"AShortLineIsNoTimeLine", "2018\n", CaptureKind::Kiss},
        KindCase{"MarkerInCapitals", "PDU_LENGTH = 90\n", CaptureKind::Kiss},
        KindCase{"OtherText", "hello\n", CaptureKind::Kiss},
        KindCase{"OnlyBlank", "  \n", CaptureKind::Kiss}, KindCase{"Empty", "", CaptureKind::Kiss}),
    [](const auto& test) { return std::string(test.param.name); });

// The whole visible result of a decode, compared as one value so that any difference in log,
// records or oversize count fails.
struct Decoded {
  std::vector<std::string> log;
  std::vector<std::string> records;  // each record's texts and values, one line
  std::int64_t oversize = 0;
  bool operator==(const Decoded& other) const {
    return log == other.log && records == other.records && oversize == other.oversize;
  }
};

// Flattens a record to RxTime, SatId and every value joined by |, so records can be compared as
// text.
std::string Line(const TlmRecord& record) {
  std::string line = record.RxTime + "|" + record.SatId;
  for (const double v : record.Values) line += "|" + std::to_string(v);
  return line;
}

// As the window reads: the whole file in one go into its table.
Decoded WholeFile(const std::string& path, bool hexDump) {
  // The kind is forced by hexDump instead of detected, and records are read from slots 1 to
  // TlmCount.
  testing::Decoding decoding;
  const ReadOutcome result =
      ReadCaptureFile(path, hexDump ? CaptureKind::HexDump : CaptureKind::Kiss, decoding.decoder,
                      InputAccess::RegularFiles);
  Decoded decoded{decoding.listener.log, {}, result.oversizeFrames};
  for (int i = 1; i <= decoding.store.TlmCount; ++i)
    decoded.records.push_back(Line(decoding.store.Slot(i)));
  return decoded;
}

// Each record as it comes, as the export tool takes them.
class ListSink : public RecordSink {
 public:
  // Lines are appended in the order the decoder hands the records over, one Beacon at a time.
  void Take(const Beacon& beacon) override { lines.push_back(Line(beacon.record)); }
  std::vector<std::string> lines;
};

Decoded InBlocks(const std::string& bytes, std::size_t block, CaptureKind kind) {
  ListSink records;
  testing::RecordingListener listener;
  FrameDecoder decoder(records, listener);
  CaptureStream stream(decoder, kind);
  // The last block is whatever bytes remain, so block sizes that do not divide the input are
  // covered too; Finish follows the last Feed.
  for (std::size_t at = 0; at < bytes.size(); at += block)
    stream.Feed(reinterpret_cast<const std::uint8_t*>(bytes.data()) + at,
                std::min(block, bytes.size() - at));
  stream.Finish();
  return {listener.log, records.lines, stream.OversizeFrames()};
}

std::string WithCrLf(const std::string& text) {
  std::string out;
  for (const char c : text) out += c == '\n' ? std::string("\r\n") : std::string(1, c);
  return out;
}

struct StreamCase {
  const char* name;
  std::function<std::string(const testing::TempDir&)> make;  // writes the input, gives its path
  bool hexDump;
};

std::ostream& operator<<(std::ostream& out, const StreamCase& c) {
  return out << c.name;
}

class StreamedCapture : public ::testing::TestWithParam<StreamCase> {};

TEST_P(StreamedCapture, DecodesAsTheWholeFileReaderDoesForEveryBlockSize) {
  const testing::TempDir dir;
  const std::string path = GetParam().make(dir);
  const std::string bytes = ReadAll(path);
  const Decoded whole = WholeFile(path, GetParam().hexDump);
  // The whole-file read must find records, so that an equally empty streamed result cannot pass.
  ASSERT_FALSE(whole.records.empty());
  // Each input runs twice, once with the kind detected and once forced. The block sizes go from 1
  // to 39, then up in steps of 61 (40, 101, 162 and on) up to the file size.
  for (const CaptureKind kind :
       {CaptureKind::Unknown, GetParam().hexDump ? CaptureKind::HexDump : CaptureKind::Kiss})
    for (std::size_t block = 1; block <= bytes.size(); block += block < 40 ? 1 : 61)
      ASSERT_EQ(InBlocks(bytes, block, kind), whole) << "block " << block;
}

INSTANTIATE_TEST_SUITE_P(
    Table, StreamedCapture,
    ::testing::Values(
        StreamCase{"KissSample",
                   [](const testing::TempDir&) { return kSamples + "/pass-2026-10-14a.kss"; },
                   false},
        StreamCase{"HexDumpSample",
                   [](const testing::TempDir&) { return kSamples + "/pass-2026-10-15.txt"; }, true},
        StreamCase{"HexDumpWithCrLfAndNoLastLineEnd",
                   [](const testing::TempDir& dir) {
                     std::string log = WithCrLf(ReadAll(kSamples + "/pass-2026-10-15.txt"));
                     // The appended lines start one more frame whose last line, 33 asterisks, has
                     // no line end, so only the end of the input can close it.
                     log += "2026-10-15 09:30:00\r\npdu_length = 91\r\n" +
                            std::string(33, '*');  // the last line has no line end
                     return dir.Write("log.txt", log);
                   },
                   true},
        StreamCase{"KissWithOversizeAndEscapes",
                   [](const testing::TempDir& dir) {
                     // A 700-byte frame made only of FEND bytes, over 512 once un-escaped, sits
                     // between captures. The file ends in FEND, ab and a lone FESC with no closing
                     // FEND, which leaves that piece unfinished.
                     return dir.Write("odd.kss", testing::CaptureOf(3) +
                                                     testing::Kiss(std::string(700, '\xC0')) +
                                                     testing::CaptureOf(2, 9) +
                                                     "\xC0"
                                                     "ab\xDB");
                   },
                   false}),
    [](const auto& test) { return std::string(test.param.name); });

// A closing line past 1 MiB still closes its frame, streamed or whole.
TEST(StreamedCapture, AVeryLongLogLineIsReadWhole) {
  std::string log = ReadAll(kSamples + "/pass-2026-10-15.txt");
  const std::size_t closing = log.find("****");
  // 3 << 20 puts 3 MiB of x just before the first ****, making that closing line longer than 1
  // MiB.
  log.insert(closing, std::string(3 << 20, 'x'));
  testing::TempDir dir;
  testing::Decoding wholeFile;
  ASSERT_TRUE(ReadCaptureFile(dir.Write("long.txt", log), CaptureKind::HexDump, wholeFile.decoder,
                              InputAccess::RegularFiles)
                  .ok());
  const Store& whole = wholeFile.store;

  testing::Decoding decoding;
  const Store& streamed = decoding.store;
  CaptureStream stream(decoding.decoder, CaptureKind::Unknown);
  // Blocks of 100000 bytes split the long line over about 32 Feed calls, so the stream has to
  // carry that one line across many blocks.
  for (std::size_t at = 0; at < log.size(); at += 100000)
    stream.Feed(reinterpret_cast<const std::uint8_t*>(log.data() + at),
                std::min<std::size_t>(100000, log.size() - at));
  stream.Finish();
  EXPECT_EQ(stream.Kind(), CaptureKind::HexDump);
  // Equal counts greater than one show that the long line closed its frame and the next frame was
  // read; slot 1 is then compared by time and values.
  ASSERT_EQ(streamed.TlmCount, whole.TlmCount);
  EXPECT_GT(streamed.TlmCount, 1);
  EXPECT_EQ(streamed.Slot(1).RxTime, whole.Slot(1).RxTime);
  EXPECT_EQ(streamed.Slot(1).Values, whole.Slot(1).Values);
}

}  // namespace
}  // namespace orvinel
