/*
 * Checks ChartOf, which turns one channel of the stored records into values, time-of-day labels, a
 * bar or line style and a thinning step.
 */
#include "chart.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace orvinel {
namespace {

// Every record gets the same full reception time and -45.6 on channel 5.
Store StoreWith(int count) {
  Store store;
  store.TlmCount = count;
  for (int i = 1; i <= count; ++i) {
    store.Slot(i).RxTime = "2018-11-05 08:34:56";
    store.Slot(i).Value(5) = -45.6;
  }
  return store;
}

struct StepCase {
  int count;
  int step;
};

// Printing the count names each parameterised case by its record count in failure output.
std::ostream& operator<<(std::ostream& out, const StepCase& c) {
  return out << c.count;
}

class ChartSteps : public ::testing::TestWithParam<StepCase> {};

TEST_P(ChartSteps, ThinAboveOneHundredRecords) {
  const ChartData chart = ChartOf(StoreWith(GetParam().count), 5, true);
  EXPECT_EQ(chart.step, GetParam().step);
  EXPECT_EQ(chart.values.size(), static_cast<std::size_t>(GetParam().count));
  EXPECT_EQ(chart.labels.size(), chart.values.size());
}

// Up to 100 records the step is 0. Above that, the table matches count / 50 rounded half to even:
// 125 gives 2.5 → 2 and 175 gives 3.5 → 4. Every value and label is still kept.
INSTANTIATE_TEST_SUITE_P(Table, ChartSteps,
                         ::testing::Values(StepCase{100, 0}, StepCase{101, 2}, StepCase{125, 2},
                                           StepCase{149, 3}, StepCase{175, 4}, StepCase{225, 4},
                                           StepCase{1000, 20}));

TEST(ChartOf, BarsOrLineWithEveryValueExactAndItsTimeOfDay) {
  Store store = StoreWith(2);
  store.Slot(2).RxTime = "";
  store.Slot(2).Value(5) = 0.1 + 0.2;  // no text on the way: not 0.3
  const ChartData bars = ChartOf(store, 5, true);
  EXPECT_EQ(bars.style, ChartStyle::Bars);
  EXPECT_EQ(bars.values, (std::vector<double>{-45.6, 0.1 + 0.2}));
  // A label is what follows the date and blank of the reception time; an empty time gives an empty
  // label.
  EXPECT_EQ(bars.labels, (std::vector<std::string>{"08:34:56", ""}));
  EXPECT_EQ(ChartOf(store, 5, false).style, ChartStyle::Line);
}

TEST(ChartOf, AShortReceptionTimeGivesItsTail) {
  Store store = StoreWith(1);
  // A time cut short still gives what follows the date, here only four characters.
  store.Slot(1).RxTime = "2018-11-05 08:3";
  EXPECT_EQ(ChartOf(store, 1, true).labels, std::vector<std::string>{"08:3"});
}

TEST(ChartOf, ChannelZeroAndNoRecordsHaveNoRows) {
  // Channel 0 yields no rows even with records, and an empty store yields none for a numeric
  // channel.
  EXPECT_TRUE(ChartOf(StoreWith(3), 0, true).values.empty());
  EXPECT_TRUE(ChartOf(StoreWith(3), 0, true).labels.empty());
  EXPECT_TRUE(ChartOf(Store(), 5, false).values.empty());
}

}  // namespace
}  // namespace orvinel
