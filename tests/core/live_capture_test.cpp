/*
 * Tests LiveCapture, which takes a live KISS byte stream in pieces, decodes beacons through a
 * decoder and appends what it receives to a recording string. Receive feeds a stream in pieces of
 * a chosen size, with a fake Clock for arrival times, and collects records and log. ReadBack
 * writes the recording to a file and reads it as a KISS capture with ReadCaptureFile. The
 * LiveStreams cases demand the same records for every piece size, and the same records and log
 * from the recording. Other tests cover AppendKissFrame's escaping, StartAgain dropping an
 * unfinished frame, and CurrentUtcText.
 */
#include "live_capture.h"

#include <gtest/gtest.h>

#include <chrono>
#include <ctime>
#include <string>
#include <vector>

#include "capture_file.h"
#include "decoding.h"
#include "frames.h"
#include "temp_dir.h"

namespace orvinel {
namespace {

using testing::BinaryTimestampFrame;
using testing::Kiss;
using testing::SatelliteFrameOfLength;

// A clock that gives the next of its times at each call.
class Clock {
 public:
  // Each call gives a time one second after the previous, with minutes from calls_ / 60 and
  // seconds from calls_ % 60; the 61st call gives 10:01:00.
  std::string operator()() {
    char text[32];
    std::snprintf(text, sizeof text, "2026-12-13 10:%02d:%02d", calls_ / 60, calls_ % 60);
    ++calls_;
    return text;
  }

 private:
  int calls_ = 0;
};

// The records as Line strings, the listener's log, and the bytes LiveCapture appended to its
// recording.
struct Received {
  std::vector<std::string> records;
  std::vector<std::string> log;
  std::string recording;
};

// std::to_string writes six decimals, so two records compare equal only when time, id and every
// value match to that precision.
std::string Line(const TlmRecord& record) {
  std::string line = record.RxTime + "|" + record.SatId;
  for (const double v : record.Values) line += "|" + std::to_string(v);
  return line;
}

Received Receive(const std::string& stream, std::size_t piece) {
  testing::Decoding decoding;
  Clock clock;
  // The clock lives on this stack for as long as capture may call it.
  LiveCapture capture(decoding.decoder, [&clock] { return clock(); });
  Received received;
  // Every piece appends to the same recording string.
  for (std::size_t at = 0; at < stream.size(); at += piece)
    capture.Feed(reinterpret_cast<const std::uint8_t*>(stream.data()) + at,
                 std::min(piece, stream.size() - at), received.recording);
  // Slots are numbered from 1 to TlmCount.
  for (int i = 1; i <= decoding.store.TlmCount; ++i)
    received.records.push_back(Line(decoding.store.Slot(i)));
  received.log = decoding.listener.log;
  return received;
}

Received ReadBack(const std::string& recording) {
  testing::TempDir dir;
  testing::Decoding decoding;
  EXPECT_TRUE(ReadCaptureFile(dir.Write("recorded.kss", recording), CaptureKind::Kiss,
                              decoding.decoder, InputAccess::RegularFiles)
                  .ok());
  Received read;
  for (int i = 1; i <= decoding.store.TlmCount; ++i)
    read.records.push_back(Line(decoding.store.Slot(i)));
  read.log = decoding.listener.log;
  return read;
}

std::string Beacon(int i) {
  return SatelliteFrameOfLength(testing::BeaconText(i), 95);
}

// gr-satellites sends 8 bytes of milliseconds before every frame.
struct StreamCase {
  const char* name;
  std::string stream;
  std::vector<std::string> times;  // of the records, in order
};

std::ostream& operator<<(std::ostream& out, const StreamCase& c) {
  return out << c.name;
}

class LiveStreams : public ::testing::TestWithParam<StreamCase> {};

TEST_P(LiveStreams, DecodeInAnyPiecesAndReadBackFromTheRecording) {
  // A single piece gives the reference, and only the time before the first '|' is checked against
  // the table.
  const Received whole = Receive(GetParam().stream, GetParam().stream.size());
  ASSERT_EQ(whole.records.size(), GetParam().times.size());
  for (std::size_t k = 0; k < whole.records.size(); ++k)
    EXPECT_EQ(whole.records[k].substr(0, whole.records[k].find('|')), GetParam().times[k]);
  // Frames split at every byte, escapes split between reads.
  for (std::size_t piece = 1; piece < 64; ++piece) {
    const Received split = Receive(GetParam().stream, piece);
    ASSERT_EQ(split.records, whole.records) << "pieces of " << piece;
    ASSERT_EQ(split.recording, whole.recording) << "pieces of " << piece;
  }
  // ReadBack has no Clock, so matching records shows the recording holds each record's time,
  // arrival times included.
  const Received read = ReadBack(whole.recording);
  EXPECT_EQ(read.records, whole.records);
  EXPECT_EQ(read.log, whole.log);
}

// Milliseconds of a binary timestamp are dropped. The expected times show the clock is read only
// for beacons without a timestamp directly before them: in TimestampNotDirectlyBefore and
// EscapesAndOversize the beacon without one gets the first clock time, 10:00:00. The binary time
// in EscapesAndOversize ends in the byte 0xC0, so it must be escaped.
INSTANTIATE_TEST_SUITE_P(
    Table, LiveStreams,
    ::testing::Values(
        // gr-satellites: a binary timestamp before each frame.
        StreamCase{"TimestampBeforeEveryFrame",
                   Kiss(BinaryTimestampFrame(1541406896123)) + Kiss(Beacon(1)) +
                       Kiss(BinaryTimestampFrame(1541406926000)) + Kiss(Beacon(2)),
                   {"2018-11-05 08:34:56", "2018-11-05 08:35:26"}},
        // direwolf: no timestamps; each frame gets its time of arrival.
        StreamCase{"NoTimestamps",
                   Kiss(Beacon(1)) + Kiss(Beacon(2)) + Kiss(Beacon(3)),
                   {"2026-12-13 10:00:00", "2026-12-13 10:00:01", "2026-12-13 10:00:02"}},
        // A frame between the timestamp and the beacon: the beacon's time is its arrival.
        StreamCase{"TimestampNotDirectlyBefore",
                   Kiss(testing::TimestampFrame("2018-11-05 08:34:56")) + Kiss("other") +
                       Kiss(Beacon(1)) + Kiss(testing::TimestampFrame("2018-11-05 08:35:00")) +
                       Kiss(Beacon(2)),
                   {"2026-12-13 10:00:00", "2018-11-05 08:35:00"}},
        // Escapes in the frames and in the binary time, runs of FEND, a frame too long.
        StreamCase{"EscapesAndOversize",
                   "\xC0\xC0" + Kiss(BinaryTimestampFrame(0x00000166E302AFC0)) +
                       Kiss(std::string(1, '\0') + "\xC0\xDB" + Beacon(4).substr(3)) +
                       Kiss(std::string(700, 'x')) + Kiss(Beacon(5)),
                   {"2018-11-05 08:34:56", "2026-12-13 10:00:00"}}),
    [](const auto& test) { return std::string(test.param.name); });

// frame is the raw bytes; written is what must appear between the opening and closing FEND.
struct EscapeCase {
  const char* name;
  std::string frame;
  std::string written;  // between the two FENDs
};

class RecordedFrame : public ::testing::TestWithParam<EscapeCase> {};

// The frame is appended after what the string already holds, not written over it.
TEST_P(RecordedFrame, IsEscapedWhereverItsSpecialBytesStand) {
  std::string out = "before";
  AppendKissFrame(out, reinterpret_cast<const std::uint8_t*>(GetParam().frame.data()),
                  GetParam().frame.size());
  EXPECT_EQ(out, "before\xC0" + GetParam().written + "\xC0");
}

// An empty frame still gives two FENDs, and TFEND and TFESC standing alone are written unchanged.
INSTANTIATE_TEST_SUITE_P(
    Table, RecordedFrame,
    ::testing::Values(EscapeCase{"Empty", "", ""}, EscapeCase{"Plain", "abc", "abc"},
                      EscapeCase{"FendFirst",
                                 "\xC0"
                                 "ab",
                                 "\xDB\xDC"
                                 "ab"},
                      EscapeCase{"FescLast", "ab\xDB", "ab\xDB\xDD"},
                      EscapeCase{"BothInTheMiddle",
                                 "a\xC0\xDB"
                                 "b",
                                 "a\xDB\xDC\xDB\xDD"
                                 "b"},
                      EscapeCase{"OnlySpecial", "\xDB\xC0\xDB", "\xDB\xDD\xDB\xDC\xDB\xDD"},
                      EscapeCase{"EscapedFormsThemselves", "\xDC\xDD", "\xDC\xDD"}),
    [](const auto& test) { return std::string(test.param.name); });

// The clock always gives the same time, since only the record count matters here.
TEST(LiveCapture, ANewConnectionDropsTheUnfinishedFrame) {
  testing::Decoding decoding;
  const Store& store = decoding.store;
  LiveCapture capture(decoding.decoder, [] { return std::string("2026-12-13 10:00:00"); });
  std::string recording;
  const std::string beacon = Kiss(Beacon(1));
  const auto feed = [&](const std::string& bytes) {
    capture.Feed(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size(), recording);
  };
  feed(beacon.substr(0, 50));  // the server closes mid-frame
  // Drops the 50 bytes received so far, so they cannot join with what follows.
  capture.StartAgain();
  feed(beacon.substr(50));  // the rest is a short frame of its own, no beacon
  EXPECT_EQ(store.TlmCount, 0);
  // A whole beacon after the drop decodes normally.
  feed(beacon);
  EXPECT_EQ(store.TlmCount, 1);
}

TEST(LiveCapture, TheTimeOfArrivalIsUtc) {
  // Formats seconds as UTC through gmtime_r in the same layout as the expected text.
  const auto utcText = [](std::time_t seconds) {
    std::tm parts{};
    gmtime_r(&seconds, &parts);
    char text[32];
    std::strftime(text, sizeof text, "%Y-%m-%d %H:%M:%S", &parts);
    return std::string(text);
  };
  // The same clock as the one read: time() is coarser and may lag a second.
  const auto seconds = [] {
    return std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
  };
  // Reading before and after brackets CurrentUtcText, which may fall on either side of a second
  // boundary.
  const std::time_t before = seconds();
  const std::string now = CurrentUtcText();
  const std::time_t after = seconds();
  EXPECT_TRUE(now == utcText(before) || now == utcText(after)) << now;
}

}  // namespace
}  // namespace orvinel
