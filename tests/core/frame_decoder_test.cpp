/*
 * Checks the frame decoder. Telemetry frames of 90 to 99 bytes are split into comma-separated
 * fields, logged as text through the listener and stored as one record each. Timestamp KISS frames
 * set the reception time that later records and log lines carry. The Decoding fixture supplies the
 * decoder, its store and a listener that collects log lines. Field parsing runs through a table of
 * odd inputs, and slot reuse is checked so a new batch never keeps values of an earlier frame.
 */
#include "frame_decoder.h"

#include <gtest/gtest.h>

#include <cstring>
#include <ostream>
#include <string>

#include "decoding.h"
#include "frames.h"

namespace orvinel {
namespace {

using testing::kWorkedText;
using testing::SatelliteFrame;
using testing::SatelliteFrameOfLength;

Frame FrameOf(const std::string& bytes) {
  // Passes the string's bytes as a pointer and length, so embedded zero bytes count toward the
  // frame length.
  return {reinterpret_cast<const std::uint8_t*>(bytes.data()), static_cast<int>(bytes.size())};
}

class DecodeTelemetry : public ::testing::Test, protected testing::Decoding {
 protected:
  void Decode(const std::string& frame) { decoder.TakeTelemetryFrame(FrameOf(frame)); }
};

TEST_F(DecodeTelemetry, DecodesTheWorkedExample) {
  decoder.SetRxTime("2018-11-05 08:34:56");
  // Starting at TlmCount 4 shows the frame goes to the next slot, 5, and the count advances by
  // one.
  store.TlmCount = 4;
  const std::string frame = SatelliteFrame(kWorkedText);
  ASSERT_EQ(frame.size(), 91u);
  Decode(frame);

  ASSERT_EQ(listener.log.size(), 1u);
  // A log line is the reception time, ': ', the frame text and CRLF.
  EXPECT_EQ(listener.log[0], "2018-11-05 08:34:56: " + std::string(kWorkedText) + "\r\n");
  EXPECT_EQ(store.TlmCount, 5);
  const TlmRecord& slot = store.Slot(5);
  EXPECT_EQ(slot.RxTime, "2018-11-05 08:34:56");
  EXPECT_EQ(slot.SatId, "TY-4");
  EXPECT_EQ(slot.Value(1), 1541406896);
  EXPECT_EQ(slot.Value(2), 1234567);
  EXPECT_EQ(slot.Value(3), 8.231);
  // Currents are stored in milliamperes: 0.1234 A becomes 123.4 and -0.0456 A becomes -45.6.
  EXPECT_EQ(slot.Value(4), 0.1234 * 1000);
  EXPECT_EQ(slot.Value(5), -0.0456 * 1000);
  EXPECT_EQ(slot.Value(6), 23.5);
  EXPECT_EQ(slot.Value(7), 21.25);
  EXPECT_EQ(slot.Value(8), 1);
}

TEST_F(DecodeTelemetry, AcceptsNinetyToNinetyNineBytes) {
  // Only the 90- and 99-byte frames are taken; the 1-, 89-, 100- and 512-byte ones leave no record
  // and no log line.
  Decode(std::string(1, '\0'));
  for (const std::size_t length : {89u, 90u, 99u, 100u})
    Decode(SatelliteFrameOfLength("TY-7,UTC 1,UP 2", length));
  Decode(std::string(512, 'x'));
  ASSERT_EQ(store.TlmCount, 2);
  ASSERT_EQ(listener.log.size(), 2u);
  // 90 bytes carry 77 text characters, 99 bytes carry 86.
  EXPECT_EQ(listener.log[0].size(), 2 + 77 + 2u);
  EXPECT_EQ(listener.log[1].size(), 2 + 86 + 2u);
}

TEST_F(DecodeTelemetry, BeforeAnyTimestampTheLineStartsWithColon) {
  Decode(SatelliteFrame(kWorkedText));
  // The ': ' separator stays even when no reception time was ever set, and the record's time is
  // empty.
  EXPECT_EQ(listener.log[0].substr(0, 7), ": TY-7,");
  EXPECT_EQ(store.Slot(1).RxTime, "");
}

struct FieldCase {
  const char* name;
  const char* text;  // padded to a valid length by the test
  int channel;       // 0 means SatId
  double value;
  const char* satId;
};

std::ostream& operator<<(std::ostream& out, const FieldCase& c) {
  return out << c.name;
}

class FieldRewriting : public DecodeTelemetry, public ::testing::WithParamInterface<FieldCase> {};

TEST_P(FieldRewriting, FollowsTheFieldTable) {
  const FieldCase& c = GetParam();
  // Each text is padded to 95 bytes, inside the accepted range, so only the field under test
  // decides the result.
  Decode(SatelliteFrameOfLength(c.text, 95));
  ASSERT_EQ(store.TlmCount, 1);
  if (c.channel == 0)
    EXPECT_EQ(store.Slot(1).SatId, c.satId);
  else
    EXPECT_DOUBLE_EQ(store.Slot(1).Value(c.channel), c.value);
}

// 'UTC' needs a blank before its number: none gives 0 and two still parse. A tenth field is
// ignored. 1e307 A gives 0 because scaling to milliamperes, 1e307 × 1000 = 1e310, exceeds the
// double range.
INSTANTIATE_TEST_SUITE_P(
    Table, FieldRewriting,
    ::testing::Values(
        FieldCase{"LowerCaseIdStays", "ty-7,UTC 1,UP 1,8V,0.1A,0.1A,OBC 20C,EPS 20C,1", 0, 0,
                  "ty-7"},
        FieldCase{"LongerIdRewritten", "TY-77,UTC 1,UP 1,8V,0.1A,0.1A,OBC 20C,EPS 20C,1", 0, 0,
                  "TY-47"},
        FieldCase{"NoBlankAfterUtc", "TY-7,UTC1541406896,UP 1,8V,0.1A,0.1A,OBC 20C,EPS 20C,1", 1, 0,
                  ""},
        FieldCase{"TwoBlanksAfterUtc", "TY-7,UTC  1541406896,UP 1,8V,0.1A,0.1A,OBC 2C,EPS 2C,1", 1,
                  1541406896, ""},
        FieldCase{"ObcPrefixGoesFirst", "TY-7,UTC 1,UP 1,8V,0.1A,0.1A,OOBC BC 5C,EPS 20C,1", 6, 0,
                  ""},
        FieldCase{"EpsUnitGoesFirst", "TY-7,UTC 1,UP 1,8V,0.1A,0.1A,OBC 20C,EPCS 7C,1", 7, 7, ""},
        FieldCase{"ObcUnitAfterPrefix", "TY-7,UTC 1,UP 1,8V,0.1A,0.1A,OBC 23.50C,EPS 20C,1", 6,
                  23.5, ""},
        FieldCase{"MilliAmperes", "TY-7,UTC 1,UP 1,8V,-0.0456A,0.1A,OBC 20C,EPS 20C,1", 4, -45.6,
                  ""},
        FieldCase{"TenthFieldIgnored", "TY-7,UTC 1,UP 1,8V,0.1A,0.1A,OBC 20C,EPS 20C,3,77", 8, 3,
                  ""},
        FieldCase{"NumberTooLargeKeepsStart", "TY-7,UTC 1,UP 1,8V,1e307A,0.1A,OBC 2C,EPS 2C,1", 4,
                  0, ""}),
    [](const auto& test) { return std::string(test.param.name); });

// Slots are reused across batches, so every channel of a record must be reset before the new frame
// fills it.
TEST_F(DecodeTelemetry, ARecordNeverCarriesValuesOfAnEarlierFrame) {
  decoder.SetRxTime("2018-11-05 08:34:56");
  Decode(SatelliteFrame(kWorkedText));
  store.TlmCount = 0;  // a new batch: slot 1 still holds the record above
  // Six fields, the sixth (field 5) empty; padded inside field 0 to a valid length.
  Decode(SatelliteFrame("TY-7" + std::string(60, 'x') + ",UTC 5,UP 6,7V,1A,"));
  const TlmRecord& slot = store.Slot(1);
  // UTC 5 and 1 A, stored as 1000 mA, come from the new frame. Channels 5 to 8 are empty or absent
  // there and read 0, not the earlier record's values still in the slot.
  EXPECT_EQ(slot.Value(1), 5);
  EXPECT_EQ(slot.Value(4), 1000);
  EXPECT_EQ(slot.Value(5), 0);
  EXPECT_EQ(slot.Value(6), 0);
  EXPECT_EQ(slot.Value(7), 0);
  EXPECT_EQ(slot.Value(8), 0);

  // A value that cannot be read or scaled leaves 0, not the earlier record's value.
  store.TlmCount = 0;
  Decode(SatelliteFrame(kWorkedText));
  store.TlmCount = 0;
  // 1e999 cannot be read as a double, so channel 1 gets 0, while channel 5's 0.1 A still becomes
  // 100.
  Decode(SatelliteFrameOfLength("TY-7,UTC 1e999,UP 1,8V,1e307A,0.1A,OBC 2C,EPS 2C,1", 95));
  EXPECT_EQ(store.Slot(1).Value(1), 0);
  EXPECT_EQ(store.Slot(1).Value(4), 0);
  EXPECT_EQ(store.Slot(1).Value(5), 100);
}

TEST_F(DecodeTelemetry, AFullTableLogsAndCountsButStoresNothing) {
  // With the table already full, each frame is still logged but counted in FramesNotStored, and
  // the last slot stays untouched.
  store.TlmCount = kTableSlots;
  store.Slot(kTableSlots).SatId = "kept";
  Decode(SatelliteFrame(kWorkedText));
  Decode(SatelliteFrame(kWorkedText));
  EXPECT_EQ(store.TlmCount, kTableSlots);
  EXPECT_EQ(store.FramesNotStored, 2);
  EXPECT_EQ(listener.log.size(), 2u);
  EXPECT_EQ(store.Slot(kTableSlots).SatId, "kept");
}

TEST_F(DecodeTelemetry, HighBytesStayOneCharacterEach) {
  std::string text(kWorkedText);
  // A byte above 0x7F replaces the second character and must come through as that same single byte
  // in both the satellite ID and the log line.
  text[1] = '\xE9';
  Decode(SatelliteFrame(text));
  EXPECT_EQ(store.Slot(1).SatId, "T\xE9-7");
  EXPECT_NE(listener.log[0].find("T\xE9-7,UTC"), std::string::npos);
}

struct TimestampCase {
  const char* name;
  std::string frame;
  std::string expected;
};

std::ostream& operator<<(std::ostream& out, const TimestampCase& c) {
  return out << c.name;
}

class DecodeTimestamp : public ::testing::TestWithParam<TimestampCase> {};

TEST_P(DecodeTimestamp, SetsTheReceptionTime) {
  testing::Decoding decoding;
  // Setting "old" first shows that every case overwrites the time, even the command byte alone,
  // which leaves it empty.
  decoding.decoder.SetRxTime("old");
  decoding.decoder.TakeKissFrame(FrameOf(GetParam().frame));
  EXPECT_EQ(decoding.decoder.RxTime(), GetParam().expected);
}

// A text timestamp keeps at most its first 19 characters, and a shorter one stands as is. Eight
// bytes after the command are read as a big-endian millisecond count since the Unix epoch when the
// result fits the 19-character form. A nine-byte frame of digits therefore still counts as text.
INSTANTIATE_TEST_SUITE_P(
    Table, DecodeTimestamp,
    ::testing::Values(
        TimestampCase{"Twenty",
                      "\x09"
                      "2018-11-05 08:34:56",
                      "2018-11-05 08:34:56"},
        TimestampCase{"Forty",
                      "\x09"
                      "2018-11-05 08:34:56.123456789 and more!",
                      "2018-11-05 08:34:56"},
        TimestampCase{"Ten",
                      "\x09"
                      "2018-11-0",
                      "2018-11-0"},
        TimestampCase{"CommandAlone", "\x09", ""},
        // 1541406896123 ms = 0x00000166E302AFFB: 2018-11-05 08:34:56.123 UTC.
        TimestampCase{"BinaryMilliseconds", std::string("\x09\x00\x00\x01\x66\xE3\x02\xAF\xFB", 9),
                      "2018-11-05 08:34:56"},
        TimestampCase{"BinaryEpoch", std::string("\x09\x00\x00\x00\x00\x00\x00\x00\x00", 9),
                      "1970-01-01 00:00:00"},
        TimestampCase{"BinaryLeapDay", std::string("\x09\x00\x00\x01\x8D\xF7\x4F\x80\x18", 9),
                      "2024-02-29 23:59:59"},
        // 253402300799999 ms = 0x0000E677D21FDBFF: the last millisecond of 9999.
        TimestampCase{"BinaryLastOfYear9999",
                      std::string("\x09\x00\x00\xE6\x77\xD2\x1F\xDB\xFF", 9),
                      "9999-12-31 23:59:59"},
        // One millisecond later no longer fits 19 characters: the text rule applies.
        TimestampCase{"BinaryAfterYear9999", std::string("\x09\x00\x00\xE6\x77\xD2\x1F\xDC\x00", 9),
                      std::string("\x00\x00\xE6\x77\xD2\x1F\xDC\x00", 8)},
        TimestampCase{"NineBytesOfText",
                      "\x09"
                      "20181105",
                      "20181105"}),
    [](const auto& test) { return std::string(test.param.name); });

}  // namespace
}  // namespace orvinel
