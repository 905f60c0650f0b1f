#include "capture_stream.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "frames.h"
#include "hex_dump_reader.h"
#include "kiss_reader.h"
#include "recording_listener.h"
#include "temp_dir.h"

namespace orvinel {
namespace {

using testing::ReadAll;
using testing::RecordingListener;

const std::string kSamples = ORVINEL_SAMPLES_DIR;

struct KindCase {
  const char* name;
  std::string start;
  bool complete;
  CaptureKind kind;
};

std::ostream& operator<<(std::ostream& out, const KindCase& c) {
  return out << c.name;
}

class CaptureKindTest : public ::testing::TestWithParam<KindCase> {};

TEST_P(CaptureKindTest, IsTakenFromTheFirstNonBlankLine) {
  EXPECT_EQ(KindFromStart(GetParam().start, GetParam().complete), GetParam().kind);
}

INSTANTIATE_TEST_SUITE_P(
    Table, CaptureKindTest,
    ::testing::Values(KindCase{"KissFrame",
                               "\xC0\x09"
                               "2018-11-05 08:34:56\xC0",
                               false, CaptureKind::Kiss},
                      KindCase{"LengthLine", "pdu_length = 90\n", false, CaptureKind::HexDump},
                      KindCase{"TimeLineAfterBlankLines", "\n \r\n\t2018-11-05 08:34:56.120\r\n",
                               false, CaptureKind::HexDump},
                      KindCase{"TimeLineWithoutItsEnd", "2018-11-05 08:3", false,
                               CaptureKind::HexDump},
                      KindCase{"PartOfTheMarkerWaits", "pdu_len", false, CaptureKind::Unknown},
                      KindCase{"PartOfTheMarkerAtTheEnd", "pdu_len", true, CaptureKind::Kiss},
                      KindCase{"PartOfAYearWaits", "\n2", false, CaptureKind::Unknown},
                      KindCase{"AShortLineIsNoTimeLine", "2018\n", false, CaptureKind::Kiss},
                      KindCase{"MarkerInCapitals", "PDU_LENGTH = 90\n", false, CaptureKind::Kiss},
                      KindCase{"OtherText", "hello\n", false, CaptureKind::Kiss},
                      KindCase{"OnlyBlankSoFar", "  \n", false, CaptureKind::Unknown},
                      KindCase{"OnlyBlank", "  \n", true, CaptureKind::Kiss},
                      KindCase{"Empty", "", true, CaptureKind::Kiss}),
    [](const auto& test) { return std::string(test.param.name); });

struct Decoded {
  std::vector<std::string> log;
  std::vector<std::string> records;  // each record's texts and values, one line
  std::int64_t oversize = 0;
  bool operator==(const Decoded& other) const {
    return log == other.log && records == other.records && oversize == other.oversize;
  }
};

std::string Line(const TlmRecord& record) {
  std::string line = record.RxTime + "|" + record.SatId;
  for (const double v : record.Values) line += "|" + std::to_string(v);
  return line;
}

Decoded WholeFile(const std::string& path, bool hexDump) {
  Store store;
  RecordingListener listener;
  store.CurrentFile = path;
  const ReadResult result =
      hexDump ? ReadHexDumpLog(store, listener, path) : ReadKissFile(store, listener);
  Decoded decoded{listener.log, {}, result.oversizeFrames};
  for (int i = 1; i <= store.TlmCount; ++i) decoded.records.push_back(Line(store.Slot(i)));
  return decoded;
}

// As the export tool reads: each record taken as it comes, its slot used again.
Decoded InBlocks(const std::string& bytes, std::size_t block, CaptureKind kind) {
  Store store;
  RecordingListener listener;
  Decoded decoded;
  CaptureStream stream(store, listener, kind, [&] {
    if (store.TlmCount == 0) return;
    decoded.records.push_back(Line(store.Slot(store.TlmCount)));
    store.TlmCount = 0;
  });
  for (std::size_t at = 0; at < bytes.size(); at += block)
    stream.Feed(reinterpret_cast<const std::uint8_t*>(bytes.data()) + at,
                std::min(block, bytes.size() - at));
  stream.Finish();
  decoded.log = listener.log;
  decoded.oversize = stream.OversizeFrames();
  return decoded;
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
  ASSERT_FALSE(whole.records.empty());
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
                     log += "2026-10-15 09:30:00\r\npdu_length = 91\r\n" +
                            std::string(33, '*');  // the last line has no line end
                     return dir.Write("log.txt", log);
                   },
                   true},
        StreamCase{"KissWithOversizeAndEscapes",
                   [](const testing::TempDir& dir) {
                     return dir.Write("odd.kss", testing::CaptureOf(3) +
                                                     testing::Kiss(std::string(700, '\xC0')) +
                                                     testing::CaptureOf(2, 9) +
                                                     "\xC0"
                                                     "ab\xDB");
                   },
                   false}),
    [](const auto& test) { return std::string(test.param.name); });

TEST(StreamedCapture, AVeryLongLogLineIsReadAsItsStart) {
  Store store;
  RecordingListener listener;
  CaptureStream stream(store, listener, CaptureKind::HexDump, [] {});
  const std::string line =
      "2018-11-05 08:34:56" + std::string(CaptureStream::kMaxLogLine, 'x') + "\n";
  for (int k = 0; k < 3; ++k)
    stream.Feed(reinterpret_cast<const std::uint8_t*>(line.data()), line.size());
  stream.Finish();
  EXPECT_EQ(store.CurrentRxTime, "2018-11-05 08:34:56");
}

}  // namespace
}  // namespace orvinel
