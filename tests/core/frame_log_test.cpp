#include "frame_log.h"

#include <gtest/gtest.h>

#include <string>

namespace orvinel {
namespace {

std::string TextOf(std::size_t i) {
  return "TY-7,UTC " + std::to_string(1541406896 + i) + ",UP " + std::to_string(i);
}

TEST(FrameLog, KeepsSixHundredThousandLinesInOrderCompactly) {
  FrameLog log;
  std::size_t text = 0;
  for (std::size_t i = 0; i < 600'000; ++i) {
    const std::string body = TextOf(i);
    log.Append("2018-11-05 08:34:56", body);
    text += 19 + 2 + body.size();
  }
  ASSERT_EQ(log.LineCount(), 600'000u);
  EXPECT_EQ(log.Line(0), "2018-11-05 08:34:56: " + TextOf(0));
  EXPECT_EQ(log.Line(599'999), "2018-11-05 08:34:56: " + TextOf(599'999));
  std::size_t expected = 123'456;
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
  const std::string odd("a\nb\r\0c\xFF", 7);
  const std::string longText(300'000, 'x');
  log.Append("", odd);
  log.Append("t", longText);
  log.Append("", "");
  ASSERT_EQ(log.LineCount(), 3u);
  EXPECT_EQ(log.Line(0), ": " + odd);
  EXPECT_EQ(log.Line(1), "t: " + longText);
  EXPECT_EQ(log.Line(2), ": ");
  EXPECT_EQ(log.LongestLine(), 300'003u);
  EXPECT_EQ(log.Line(3), "");  // beyond the end
}

}  // namespace
}  // namespace orvinel
