/*
 * Checks the conversion of seconds into an optional date and the locale-dependent formatting of
 * that date. UnixToDate gives nothing where no date can be formed. DateTimeText formats a date in
 * the short form of the given locale, here US English and German. The parameterised table covers
 * zero, the last second of that day, a later time and a negative time.
 */
#include "regional.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "qt_print.h"

namespace orvinel {
namespace {

struct DateCase {
  double seconds;
  const char* english;
  const char* german;
};

// Each case is named by its seconds, so a failure shows which row it came from.
std::ostream& operator<<(std::ostream& out, const DateCase& c) {
  return out << c.seconds;
}

class OnBoardClock : public ::testing::TestWithParam<DateCase> {};

TEST_P(OnBoardClock, ShowsTheDateInTheUsersFormat) {
  const auto date = UnixToDate(GetParam().seconds);
  ASSERT_TRUE(date.has_value());
  EXPECT_EQ(DateTimeText(*date, QLocale(QLocale::English, QLocale::UnitedStates)),
            GetParam().english);
  EXPECT_EQ(DateTimeText(*date, QLocale(QLocale::German, QLocale::Germany)), GetParam().german);
}

// At 0 seconds the text has no time part, while 86399 seconds shows 11:59:59 PM; -1 falls on the
// day before zero.
INSTANTIATE_TEST_SUITE_P(
    Table, OnBoardClock,
    ::testing::Values(DateCase{0, "1/1/70", "01.01.70"},
                      DateCase{86399, "1/1/70 11:59:59 PM", "01.01.70 23:59:59"},
                      DateCase{1541406896, "11/5/18 8:34:56 AM", "05.11.18 08:34:56"},
                      DateCase{-1, "12/31/69 11:59:59 PM", "31.12.69 23:59:59"}));

TEST(OnBoardClock, GivesNothingWhereNoDateCanBeFormed) {
  // Values too large, NaN and too negative give nothing, while 253402300799 seconds still gives a
  // date, the largest checked here.
  EXPECT_FALSE(UnixToDate(1e300).has_value());
  EXPECT_FALSE(UnixToDate(std::numeric_limits<double>::quiet_NaN()).has_value());
  EXPECT_FALSE(UnixToDate(-1e12).has_value());
  EXPECT_TRUE(UnixToDate(253402300799.0).has_value());
}

TEST(Regional, DecimalSeparatorFollowsTheLocale) {
  EXPECT_EQ(DecimalSeparator(QLocale(QLocale::English, QLocale::UnitedStates)), '.');
  EXPECT_EQ(DecimalSeparator(QLocale(QLocale::German, QLocale::Germany)), ',');
}

}  // namespace
}  // namespace orvinel
