#include "chart.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "recording_chart.h"

namespace orvinel {
namespace {

using testing::RecordingChart;
using Requests = std::vector<std::string>;

Store StoreWith(int count) {
  Store store;
  store.TlmCount = count;
  for (int i = 1; i <= count; ++i) {
    store.Slot(i).RxTime = "2018-11-05 08:34:56";
    store.Slot(i).Value(5) = -45.6;
  }
  return store;
}

Requests Head(const RecordingChart& chart, std::size_t n) {
  return Requests(
      chart.requests.begin(),
      chart.requests.begin() + static_cast<std::ptrdiff_t>(std::min(n, chart.requests.size())));
}

struct ScaleCase {
  int count;
  Requests scale;
};

std::ostream& operator<<(std::ostream& out, const ScaleCase& c) {
  return out << c.count;
}

class CategoryScale : public ::testing::TestWithParam<ScaleCase> {};

TEST_P(CategoryScale, ThinsAboveOneHundredRecords) {
  const Store store = StoreWith(GetParam().count);
  RecordingChart chart;
  DrawChart(store, chart, 5, true, '.');
  Requests expected = {"Begin"};
  expected.insert(expected.end(), GetParam().scale.begin(), GetParam().scale.end());
  EXPECT_EQ(Head(chart, expected.size()), expected);
  EXPECT_EQ(chart.requests.size(),
            1 + GetParam().scale.size() + 3 + 4u * static_cast<unsigned>(GetParam().count) + 1);
}

INSTANTIATE_TEST_SUITE_P(Table, CategoryScale,
                         ::testing::Values(ScaleCase{100, {"Auto=true"}},
                                           ScaleCase{101, {"Auto=false", "Tick=2", "Label=2"}},
                                           ScaleCase{125, {"Auto=false", "Tick=2", "Label=2"}},
                                           ScaleCase{149, {"Auto=false", "Tick=3", "Label=3"}},
                                           ScaleCase{175, {"Auto=false", "Tick=4", "Label=4"}},
                                           ScaleCase{225, {"Auto=false", "Tick=4", "Label=4"}},
                                           ScaleCase{1000, {"Auto=false", "Tick=20", "Label=20"}}));

TEST(DrawChart, BarsThenLineWithTheirPens) {
  Store store = StoreWith(2);
  store.Slot(2).RxTime = "";
  RecordingChart bars;
  DrawChart(store, bars, 5, true, ',');
  EXPECT_EQ(bars.requests, (Requests{"Begin", "Auto=true", "Type=1", "Pen=1", "Rows=2", "Row=1",
                                     "Column=1", "Data=-45,6", "RowLabel=08:34:56", "Row=2",
                                     "Column=1", "Data=-45,6", "RowLabel=", "End"}));
  RecordingChart line;
  DrawChart(store, line, 5, false, '.');
  EXPECT_EQ(Head(line, 4), (Requests{"Begin", "Auto=true", "Type=3", "Pen=30"}));
  EXPECT_EQ(line.requests[7], "Data=-45.6");
}

TEST(DrawChart, ShortReceptionTimeGivesItsTail) {
  Store store = StoreWith(1);
  store.Slot(1).RxTime = "2018-11-05 08:3";
  RecordingChart chart;
  DrawChart(store, chart, 1, true, '.');
  EXPECT_EQ(chart.requests[8], "RowLabel=08:3");
}

TEST(DrawChart, ChannelZeroLeavesNoRowsOfAnotherChannel) {
  const Store store = StoreWith(3);
  RecordingChart chart;
  DrawChart(store, chart, 0, true, '.');
  EXPECT_EQ(chart.requests,
            (Requests{"Begin", "Auto=true", "Type=1", "Pen=1", "Rows=3", "Rows=0", "End"}));
}

TEST(DrawChart, NoRecordsSetsZeroRows) {
  const Store store;
  RecordingChart chart;
  DrawChart(store, chart, 5, false, '.');
  EXPECT_EQ(chart.requests, (Requests{"Begin", "Auto=true", "Type=3", "Pen=30", "Rows=0", "End"}));
}

TEST(DrawChart, ARefusedRequestEndsTheDrawingOnly) {
  const Store store = StoreWith(3);
  RecordingChart chart;
  chart.refuseAt = 6;  // the first Data
  DrawChart(store, chart, 5, true, '.');
  EXPECT_EQ(chart.requests.back(), "End");
  EXPECT_EQ(chart.requests[chart.requests.size() - 2], "Data=-45.6 (refused)");
}

}  // namespace
}  // namespace orvinel
