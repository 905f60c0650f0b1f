/*
 * Checks TableExport, which turns a Store's records into a semicolon table with a header of
 * channel captions, CRLF line ends and a closing semicolon on every line. Only the first TlmCount
 * slots are written. The first column holds the reception time, quoted when needed, and the
 * satellite ID is left out.
 */
#include "table_export.h"

#include <gtest/gtest.h>

#include <ostream>

#include "channel_schema.h"

namespace orvinel {
namespace {

// The channel captions after 'timestamp', with Sat ID dropped, each followed by a semicolon.
const std::string kHeader =
    "timestamp;OBC Time;Uptime;Battery Volt;Solar Curr;Battery Curr;OBC Temp;EPS Temp;runnig "
    "Mode;\r\n";

TEST(TableExport, NoRecordsGiveTheHeaderAlone) {
  Store store;
  // TlmCount is zero, so text left in a slot is not written.
  store.Slot(1).RxTime = "left from an earlier batch";
  EXPECT_EQ(TableExport(store, '.'), kHeader);
}

TEST(TableExport, EveryLineHoldsNineSemicolonsAndEndsWithOne) {
  Store store;
  store.TlmCount = 2;
  store.Slot(1).RxTime = "2018-11-05 08:34:56";
  store.Slot(1).SatId = "TY-4";
  // Eight values per record: the channels after Sat ID.
  store.Slot(1).Values = {1541406896, 86400, 8.12, 120, 45, 21.5, 19, 1};
  store.Slot(2).Values = {1541406926, 86430, 8.11, 118, 47, 21.5, 19, 1};
  // The second argument is the decimal mark: with ',' the value 8.12 is written as 8,12, which the
  // semicolon separator keeps unambiguous.
  const std::string table = TableExport(store, ',');
  // Slot 2 has no reception time, so its row starts with an empty field.
  EXPECT_EQ(table, kHeader +
                       "2018-11-05 08:34:56;1541406896;86400;8,12;120;45;21,5;19;1;\r\n"
                       ";1541406926;86430;8,11;118;47;21,5;19;1;\r\n");
  // The satellite ID is stored but never reaches the table.
  EXPECT_EQ(table.find("TY-4"), std::string::npos);
}

struct QuotingCase {
  const char* name;
  std::string rxTime;
  std::string field;  // as the row begins
};

std::ostream& operator<<(std::ostream& out, const QuotingCase& c) {
  return out << c.name;
}

class ReceptionTimeQuoting : public ::testing::TestWithParam<QuotingCase> {};

// A reception time is text from the capture: one that would shift the columns
// or split the row is quoted; every other one is written as it stands.
TEST_P(ReceptionTimeQuoting, KeepsEveryRowWhole) {
  Store store;
  store.TlmCount = 1;
  store.Slot(1).RxTime = GetParam().rxTime;
  store.Slot(1).Values = {1, 2, 3, 4, 5, 6, 7, 8};
  // Only the first field changes between rows; the eight values after it follow as plain numbers.
  EXPECT_EQ(TableExport(store, '.'), kHeader + GetParam().field + ";1;2;3;4;5;6;7;8;\r\n");
}

// Semicolons, CR, LF and quotes cause quoting, with each quote doubled. Commas, blanks and high
// bytes do not, and length alone never does.
INSTANTIATE_TEST_SUITE_P(
    Table, ReceptionTimeQuoting,
    ::testing::Values(QuotingCase{"Plain", "2018-11-05 08:34:56", "2018-11-05 08:34:56"},
                      QuotingCase{"Empty", "", ""},
                      QuotingCase{"CommaAndBlanksStay", "a, b", "a, b"},
                      QuotingCase{"Semicolon", "08;34", "\"08;34\""},
                      QuotingCase{"CarriageReturn", "08\r34", "\"08\r34\""},
                      QuotingCase{"LineFeed", "08\n34", "\"08\n34\""},
                      QuotingCase{"Quote", "say \"hi\"", "\"say \"\"hi\"\"\""},
                      QuotingCase{"HighBytesStay", "\xE9\xFF", "\xE9\xFF"},
                      QuotingCase{"LongStaysWhole", std::string(300, '7'), std::string(300, '7')},
                      QuotingCase{"LongQuoted", std::string(300, ';'),
                                  "\"" + std::string(300, ';') + "\""}),
    [](const auto& test) { return std::string(test.param.name); });

}  // namespace
}  // namespace orvinel
