/*
 * Checks PadRight and RecordReport, which lays out a panel's captions, values and units as a text
 * report with CRLF line ends. Panel fills captions and units from the channel schema and leaves
 * every value empty.
 */
#include "record_report.h"

#include <gtest/gtest.h>

#include "channel_schema.h"

namespace orvinel {
namespace {

PanelTexts Panel() {
  PanelTexts panel;
  for (int i = 0; i < kChannelCount; ++i) {
    panel.captions[i] = std::string(Channel(i).caption);
    panel.units[i] = std::string(Channel(i).unit);
  }
  return panel;
}

TEST(PadRight, PadsButNeverCuts) {
  EXPECT_EQ(PadRight("sec", 4), "sec ");
  EXPECT_EQ(PadRight("", 4), "    ");
  // A text as long as the width, or longer, comes back unchanged.
  EXPECT_EQ(PadRight("123456789012", 12), "123456789012");
  EXPECT_EQ(PadRight("1234567890123", 12), "1234567890123");
}

TEST(RecordReport, EmptyPanelGivesEmptyFields) {
  const std::string report = RecordReport(Panel());
  EXPECT_EQ(report.substr(0, 11), " Orvinel   ");
  EXPECT_NE(report.find("\r\nRX Time: \r\n"), std::string::npos);
  // An empty value is padded to 12 blanks, and the unit to four, giving 'sec '.
  EXPECT_NE(report.find("\r\nOBC Time          : " + std::string(12, ' ') + "sec \r\n"),
            std::string::npos);
}

TEST(RecordReport, ALongValueRunsIntoItsUnit) {
  PanelTexts panel = Panel();
  panel.values[2] = "123456789012";
  const std::string report = RecordReport(panel);
  // A 12-character value fills its whole field, leaving no gap before the unit.
  EXPECT_NE(report.find("Uptime            : 123456789012sec \r\n"), std::string::npos);
  // Channel 8's line ends in the four blanks of its empty unit.
  EXPECT_EQ(report.substr(report.size() - 6), "    \r\n");
}

}  // namespace
}  // namespace orvinel
