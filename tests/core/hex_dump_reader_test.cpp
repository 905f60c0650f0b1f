/*
 * Tests the hex-dump capture reader. One part checks how HexToLong parses hex text. The rest
 * checks how a HexDumpFrame is filled line by line from a log made of a time line, a pdu_length
 * line, offset-prefixed hex rows and a line of asterisks that closes a frame. The ReadHexDump
 * fixture feeds text in one of two ways: through ReadCaptureFile from a file in a temp dir, or
 * straight into its own frame with ApplyLine. Either way it uses the decoder, store and listener
 * from testing::Decoding, whose records and log the tests then check. The HexRows and LineTests
 * tables derive from that fixture, so each case starts from a fresh frame.
 */
#include "hex_dump_reader.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <ostream>
#include <string>
#include <vector>

#include "capture_file.h"
#include "decoding.h"
#include "temp_dir.h"

namespace orvinel {
namespace {

using testing::TempDir;

// One row of the HexToLong table: the input text and the 32-bit value it must give.
struct HexCase {
  const char* text;
  std::int32_t expected;
};

// Printed as quoted text so a failing parameter is readable; the empty case shows as "".
std::ostream& operator<<(std::ostream& out, const HexCase& c) {
  return out << '"' << c.text << '"';
}

class HexToLongTest : public ::testing::TestWithParam<HexCase> {};

TEST_P(HexToLongTest, ReadsHexWithOrWithoutPrefix) {
  EXPECT_EQ(HexToLong(GetParam().text), GetParam().expected) << '"' << GetParam().text << '"';
}

// Both "0x" and "&h" prefixes are accepted and a trailing "\r" is ignored. Invalid text, empty
// text, a bare prefix and values above 7FFFFFFF all give 0 instead of wrapping; "80000000" is one
// above the int32 maximum and gives 0.
INSTANTIATE_TEST_SUITE_P(Table, HexToLongTest,
                         ::testing::Values(HexCase{"0x1F", 31}, HexCase{"&hff", 255},
                                           HexCase{"c0", 192}, HexCase{"0010", 16},
                                           HexCase{"7e\r", 126}, HexCase{"zz", 0}, HexCase{"", 0},
                                           HexCase{"0X", 0}, HexCase{"7FFFFFFF", 2147483647},
                                           HexCase{"80000000", 0}, HexCase{"FFFFFFFFFFFF", 0}));

// The worked example of a log frame: 90 bytes whose text runs from byte 10 to 86.
const char* const kExampleLog =
    "2018-11-05 08:34:56.120\n"
    "pdu_length = 90\n"
    "0000: 82 10 00 4b 2a 01 07 00 4e 11 54 59 2d 34 2c 55\n"
    "0010: 54 43 20 31 35 34 31 34 30 36 38 39 36 2c 55 50\n"
    "0020: 20 31 38 36 34 30 30 2c 38 2e 31 32 35 56 2c 30\n"
    "0030: 2e 31 32 30 34 41 2c 30 2e 30 34 35 31 41 2c 4f\n"
    "0040: 42 43 20 32 31 2e 35 30 43 2c 45 50 53 20 31 39\n"
    "0050: 2e 30 30 43 2c 30 31 5a c3 7e\n"
    "***********************************\n";

// What the listener must log for kExampleLog after the reception time; DecodesTheWorkedExample
// expects Value(2) of the record to be 186400, the number after "UP".
const std::string kExampleText =
    "TY-4,UTC 1541406896,UP 186400,8.125V,0.1204A,0.0451A,OBC 21.50C,EPS 19.00C,01";

// Replaces each "\n" with "\r\n" and leaves every other character alone, so "a\nb" becomes
// "a\r\nb".
std::string WithCrLf(const std::string& text) {
  std::string out;
  for (const char c : text) out += c == '\n' ? std::string("\r\n") : std::string(1, c);
  return out;
}

class ReadHexDump : public ::testing::Test, protected testing::Decoding {
 protected:
  // Through the reader the window and the tool use.
  ReadOutcome Read(const std::string& text) {
    // Each call writes log.txt in the temp dir and reads it with regular-file access only. The
    // decoder is shared across calls, so a reception time it holds carries into the next read.
    return ReadCaptureFile(dir.Write("log.txt", text), CaptureKind::HexDump, decoder,
                           InputAccess::RegularFiles);
  }
  // Line by line into a frame the test can look into.
  void Apply(const std::string& text) {
    // The <= lets an empty text, or the piece after the last newline, still be applied as a final
    // line; when find gives npos, lf - start is huge and substr clamps it to the rest. So "a\nb"
    // applies "a" then "b", and "a\n" applies "a" then "".
    for (std::size_t start = 0; start <= text.size();) {
      const std::size_t lf = text.find('\n', start);
      frame.ApplyLine(std::string_view(text).substr(start, lf - start), decoder);
      // Must stop here: npos + 1 wraps to 0 and the loop would start over forever.
      if (lf == std::string::npos) break;
      start = lf + 1;
    }
  }
  // Every byte of the frame set to `value`, by rows as a log would.
  void Fill(int value) {
    // Four bytes hold a blank, two hex digits and the terminator for any value from 0 to 255.
    char byte[4];
    std::snprintf(byte, sizeof byte, " %02x", value);
    // One row every 16 bytes, with a header of "00" plus three uppercase hex digits; offset 32
    // gives "00020:".
    for (int offset = 0; offset < HexDumpFrame::kBytes; offset += 16) {
      char row[16];
      std::snprintf(row, sizeof row, "00%03X:", offset);
      std::string line = row;
      for (int k = 0; k < 16; ++k) line += byte;
      frame.ApplyLine(line, decoder);
    }
  }
  // Holds the files that Read writes; frame is filled only by Apply and Fill, never by Read.
  TempDir dir;
  HexDumpFrame frame;
};

// The reception time is logged without the time line's fractional seconds, and the closing line
// yields exactly one record.
TEST_F(ReadHexDump, DecodesTheWorkedExample) {
  EXPECT_TRUE(Read(kExampleLog).ok());
  EXPECT_EQ(listener.log,
            std::vector<std::string>{"2018-11-05 08:34:56: " + kExampleText + "\r\n"});
  ASSERT_EQ(store.TlmCount, 1);
  EXPECT_EQ(store.Slot(1).RxTime, "2018-11-05 08:34:56");
  EXPECT_EQ(store.Slot(1).Value(2), 186400);
}

// The rows fill the frame from offset 0; bytes beyond the length stay.
TEST_F(ReadHexDump, TheFrameHoldsTheRowsBytesAtTheirOffsets) {
  // 0x5A is offset 90, one byte past the example's 90, so the example's rows never reach it and
  // Byte(90) keeps 0xAA; the record count shows the closing line still stores a record when lines
  // come through Apply.
  Apply("005A: aa");
  Apply(kExampleLog);
  EXPECT_EQ(frame.Length(), 90);
  EXPECT_EQ(frame.Byte(0), 0x82);
  EXPECT_EQ(frame.Byte(89), 0x7e);
  EXPECT_EQ(frame.Byte(90), 0xAA);
  EXPECT_EQ(store.TlmCount, 1);
}

TEST_F(ReadHexDump, CrLfReadsLikeLf) {
  Read(WithCrLf(kExampleLog));
  EXPECT_EQ(listener.log,
            std::vector<std::string>{"2018-11-05 08:34:56: " + kExampleText + "\r\n"});
}

// The stored time has no trailing "\r". A short time line with a colon is still taken, and a
// closing line after a length line makes a record even with no hex rows.
TEST_F(ReadHexDump, TheCarriageReturnBeforeALineFeedIsPartOfNoLine) {
  Read("2018-11-05 08:3\r\n");
  EXPECT_EQ(decoder.RxTime(), "2018-11-05 08:3");
  Read("2018-11-05 08:5\r\npdu_length = 90\r\n*********************************\r\n");
  ASSERT_EQ(store.TlmCount, 1);
  EXPECT_EQ(store.Slot(1).RxTime, "2018-11-05 08:5");
}

// The name becomes the test name and line is the single row applied.
struct RowCase {
  const char* name;
  const char* line;
  std::vector<std::pair<int, int>> expected;  // position, value; 0xEE means untouched
};

std::ostream& operator<<(std::ostream& out, const RowCase& c) {
  return out << c.name;
}

class HexRows : public ReadHexDump, public ::testing::WithParamInterface<RowCase> {};

TEST_P(HexRows, StoreTheirBytesAtTheirOffset) {
  // Filling with 0xEE first lets an untouched byte be told apart from one written as zero.
  Fill(0xEE);
  Apply(GetParam().line);
  for (const auto& [position, value] : GetParam().expected)
    EXPECT_EQ(frame.Byte(position), value) << "position " << position;
}

// "0050:" starts at offset 0x50 = 80, so its two values land at 80 and 81. A double blank reads as
// a zero byte. "100" is skipped but still takes position 1, so "03" lands at 2. "0100:" and a row
// led by a blank write nothing, while "001FC:" starts at 508 and puts its fifth value at 512.
INSTANTIATE_TEST_SUITE_P(
    Table, HexRows,
    ::testing::Values(
        RowCase{"TwoValues", "0050: 01 02", {{80, 1}, {81, 2}, {82, 0xEE}, {95, 0xEE}}},
        RowCase{"DoubleBlankGivesZero", "0000: 01  02", {{0, 1}, {1, 0}, {2, 2}}},
        RowCase{"Offset0100Ignored", "0100: 01 02", {{0, 0xEE}, {1, 0xEE}}},
        RowCase{"LeadingBlankIgnored", " 0000: 01 02", {{0, 0xEE}}},
        RowCase{"ValueAbove255Skipped", "0000: 01 100 03", {{0, 1}, {1, 0xEE}, {2, 3}}},
        RowCase{"SeventeenthValueIgnored",
                "0000: 01 02 03 04 05 06 07 08 09 0a 0b 0c 0d 0e 0f 10 11",
                {{15, 0x10}, {16, 0xEE}}},
        RowCase{"EndOfBufferKept", "00fff: 01", {{0, 0xEE}}},
        RowCase{"PositionsUpTo512", "001FC: 01 02 03 04 05 06", {{508, 1}, {512, 5}}},
        RowCase{"HugeOffsetNoOverflow", "007FFFFFFF: 01 02", {{0, 0xEE}, {1, 0xEE}}}),
    [](const auto& test) { return std::string(test.param.name); });

// records is the expected store.TlmCount and frameLen the expected frame.Length() after the line.
struct LineCase {
  const char* name;
  const char* log;
  int records;
  std::int16_t frameLen;
};

std::ostream& operator<<(std::ostream& out, const LineCase& c) {
  return out << c.name;
}

class LineTests : public ReadHexDump, public ::testing::WithParamInterface<LineCase> {};

TEST_P(LineTests, RecogniseEachKindOfLine) {
  // Each case starts from a length of 90, so it shows whether its line changes that length or
  // keeps it.
  Apply("pdu_length = 90");
  Apply(GetParam().log);
  EXPECT_EQ(store.TlmCount, GetParam().records);
  EXPECT_EQ(frame.Length(), GetParam().frameLen);
}

// A run of 32 asterisks does not close a frame, while 33 do, even after other text. A capitalised
// length line is ignored, 92.5 rounds half to even to 92, and 40000 keeps 90. A bare "pdu_length"
// sets 0, and a length of 100 is taken but its closing line makes no record.
INSTANTIATE_TEST_SUITE_P(
    Table, LineTests,
    ::testing::Values(LineCase{"ThirtyTwoAsterisks", "********************************\n", 0, 90},
                      LineCase{"ThirtyThreeAsterisks", "*********************************", 1, 90},
                      LineCase{"FortyAsteriskInText",
                               "x ****************************************\n", 1, 90},
                      LineCase{"TwoClosingLinesTwoRecords",
                               "*********************************\n"
                               "*********************************\n",
                               2, 90},
                      LineCase{"LengthInCapitalsIgnored", "PDU_LENGTH = 95\n", 0, 90},
                      LineCase{"LengthRoundedHalfEven", "pdu_length = 92.5\n", 0, 92},
                      LineCase{"LengthTooLargeKeepsOld", "pdu_length = 40000\n", 0, 90},
                      LineCase{"ShortLengthLineGivesZero", "pdu_length\n", 0, 0},
                      LineCase{"LengthOutsideWindowNoRecord",
                               "pdu_length = 100\n*********************************\n", 0, 100},
                      LineCase{"LengthAndClosingOnOneLine",
                               "pdu_length = 91 *********************************", 1, 91}),
    [](const auto& test) { return std::string(test.param.name); });

// A time line without colons leaves the earlier reception time in place.
TEST_F(ReadHexDump, ATimeLineNeedsItsColon) {
  decoder.SetRxTime("kept");
  Read("2018-11-05 08.34.56\n");
  EXPECT_EQ(decoder.RxTime(), "kept");
}

TEST_F(ReadHexDump, AFrameWithoutLengthLineUsesThePreviousLength) {
  const std::string log = kExampleLog;
  // The second copy starts at the first row, so it has rows and a closing line but no time or
  // length line; the 90 from the first frame still applies and gives a second record.
  const std::string second = log.substr(log.find("0000:"));
  Read(log + second);
  EXPECT_EQ(store.TlmCount, 2);
}

// A missing file gives a failed outcome and stores no record.
TEST_F(ReadHexDump, AMissingFileReportsWhy) {
  const ReadOutcome result = ReadCaptureFile(dir.Path("none.txt"), CaptureKind::HexDump, decoder,
                                             InputAccess::RegularFiles);
  EXPECT_FALSE(result.ok());
  EXPECT_EQ(store.TlmCount, 0);
}

// Row 0 gives "0010000:", and every later row's offset is larger, so none of the 100,000 rows may
// change a byte; every byte must keep the 0x11 that Fill wrote.
TEST_F(ReadHexDump, ManyRowsBeyondTheBufferAreHarmless) {
  std::string log;
  for (int row = 0; row < 100'000; ++row)
    log +=
        "00" + std::to_string(1000 + row) + "0: ff ff ff ff ff ff ff ff ff ff ff ff ff ff ff ff\n";
  Fill(0x11);
  Apply(log);
  for (int offset = 0; offset < HexDumpFrame::kBytes; ++offset) ASSERT_EQ(frame.Byte(offset), 0x11);
}

}  // namespace
}  // namespace orvinel
