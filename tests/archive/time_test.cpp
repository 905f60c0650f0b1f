// Reception times as the archive keeps them, and the bounds people write.
#include <gtest/gtest.h>

#include "latin1.h"
#include "time_bound.h"
#include "utc_time.h"

namespace orvinel {
namespace {

struct TimeCase {
  const char* text;
  std::optional<std::int64_t> milliseconds;
};

std::ostream& operator<<(std::ostream& out, const TimeCase& c) {
  return out << c.text;
}

class ReceptionTime : public ::testing::TestWithParam<TimeCase> {};

TEST_P(ReceptionTime, IsMillisecondsOnlyWhereItIsWrittenAsTheProgramWritesIt) {
  EXPECT_EQ(MillisecondsFromUtcText(GetParam().text), GetParam().milliseconds);
  if (GetParam().milliseconds) {
    EXPECT_EQ(UtcTextFromMilliseconds(static_cast<std::uint64_t>(*GetParam().milliseconds)),
              GetParam().text);
  }
}

TEST(ReceptionTime, IsWrittenWholeSecondsWithAsManyYearDigitsAsItTakes) {
  std::string text = "a longer text that was there before";
  AssignUtcText(text, 1541407200999);
  EXPECT_EQ(text, "2018-11-05 08:40:00");
  AssignUtcText(text, 253402300800000);
  EXPECT_EQ(text, "10000-01-01 00:00:00");
  EXPECT_EQ(UtcTextFromMilliseconds(5'000'000'000'000'000), "160413-09-10 08:53:20");
}

INSTANTIATE_TEST_SUITE_P(
    Table, ReceptionTime,
    ::testing::Values(TimeCase{"1970-01-01 00:00:00", 0},
                      TimeCase{"2018-11-05 08:40:00", 1541407200000},
                      TimeCase{"2024-02-29 23:59:59", 1709251199000},
                      TimeCase{"9999-12-31 23:59:59", 253402300799000},
                      TimeCase{"2023-02-29 10:00:00", std::nullopt},  // no such day
                      TimeCase{"2026-13-01 10:00:00", std::nullopt},
                      TimeCase{"2026-10-14 24:00:00", std::nullopt},
                      TimeCase{"2026-10-14T08:30:00", std::nullopt},
                      TimeCase{"2026-10-14 8:30:00", std::nullopt},
                      TimeCase{"2026-10-14 08:30:0x", std::nullopt}, TimeCase{"", std::nullopt}));

struct BoundCase {
  const char* text;
  std::optional<std::int64_t> milliseconds;
};

std::ostream& operator<<(std::ostream& out, const BoundCase& c) {
  return out << c.text;
}

constexpr std::int64_t kNow = 1791966600000;  // 2026-10-14 08:30:00 UTC

class TimeBound : public ::testing::TestWithParam<BoundCase> {};

TEST_P(TimeBound, IsADateADateTimeOrASpanBackFromNow) {
  EXPECT_EQ(ParseTimeBound(GetParam().text, kNow), GetParam().milliseconds);
}

INSTANTIATE_TEST_SUITE_P(
    Table, TimeBound,
    ::testing::Values(BoundCase{"2026-10-14", 1791936000000}, BoundCase{"2026-10-14T08:30", kNow},
                      BoundCase{"2026-10-14 08:30", kNow},
                      BoundCase{"2026-10-14T08:30:05Z", kNow + 5000},
                      BoundCase{"24h", kNow - 86'400'000}, BoundCase{"30d", kNow - 2'592'000'000},
                      BoundCase{"90m", kNow - 5'400'000}, BoundCase{"2w", kNow - 1'209'600'000},
                      BoundCase{"45s", kNow - 45'000}, BoundCase{"h", std::nullopt},
                      BoundCase{"-3d", std::nullopt}, BoundCase{"3y", std::nullopt},
                      BoundCase{"2026-10-14T08", std::nullopt},
                      BoundCase{"yesterday", std::nullopt}));

TEST(Latin1, EveryByteGoesToUtf8AndBack) {
  std::string all;
  for (int c = 1; c < 256; ++c) all += static_cast<char>(c);
  const std::string utf8 = Latin1ToUtf8(all);
  EXPECT_TRUE(IsUtf8(utf8));
  EXPECT_EQ(Utf8ToLatin1(utf8), all);
  EXPECT_EQ(Utf8ToLatin1("\xE2\x82\xAC"), std::nullopt);  // the euro sign is beyond U+00FF
  EXPECT_EQ(Utf8ToLatin1("\xC3"), std::nullopt);
}

}  // namespace
}  // namespace orvinel
