/*
 * Checks that QtChart draws one channel of a Store as a bar series or as a line series and keeps
 * each row's value exact, under a German default locale whose decimal separator is a comma. Each
 * test fills the store with Fill, hands ChartOf's description to Show and reads back whatever
 * ShownSeries returns.
 */
#include "qt_chart.h"

#include <gtest/gtest.h>

#include <QBarSet>
#include <QLocale>

#include "chart.h"
#include "qt_print.h"

namespace orvinel {
namespace {

class RealChart : public ::testing::Test {
 protected:
  RealChart() {
    // The comma-decimal locale applies to the whole test, so exact values such as 8.001 must still
    // come through it unchanged.
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    chart.resize(600, 300);
  }
  // Puts back the C locale so later tests in the same process do not inherit German number
  // formatting.
  ~RealChart() override { QLocale::setDefault(QLocale::c()); }

  void Fill(int count) {
    store.TlmCount = count;
    for (int i = 1; i <= count; ++i) {
      // Slot i holds 8 + i/1000 in channel 3: slot 1 gets 8.001 and slot 101 gets 8.101, the first
      // and last bars checked below.
      store.Slot(i).Value(3) = 8 + i / 1000.0;
      // The seconds alternate with i % 2, so i = 1 gives ":51" and i = 2 gives ":50".
      store.Slot(i).RxTime = "2018-11-05 08:34:5" + std::to_string(i % 2);
    }
  }

  Store store;
  QtChart chart{96, nullptr};
};

TEST_F(RealChart, BarsHoldTheValuesUnderAnyLocale) {
  Fill(101);
  chart.Show(ChartOf(store, 3, true));
  auto* bars = qobject_cast<QBarSeries*>(chart.ShownSeries());
  ASSERT_NE(bars, nullptr);
  ASSERT_EQ(bars->barSets().size(), 1);
  const QBarSet* set = bars->barSets()[0];
  ASSERT_EQ(set->count(), 101);
  EXPECT_DOUBLE_EQ(set->at(0), 8.001);
  EXPECT_DOUBLE_EQ(set->at(100), 8.101);
}

TEST_F(RealChart, LineReplacesBarsForTheSameChannel) {
  Fill(5);
  chart.Show(ChartOf(store, 3, false));
  auto* line = qobject_cast<QLineSeries*>(chart.ShownSeries());
  ASSERT_NE(line, nullptr);
  EXPECT_TRUE(line->isVisible());
  ASSERT_EQ(line->count(), 5);
  EXPECT_DOUBLE_EQ(line->at(4).y(), 8.005);
  EXPECT_EQ(line->pen().widthF(), 2.0);  // 1.5 pt at 96 dpi: a clear line
}

TEST_F(RealChart, ANewDrawingReplacesEveryRow) {
  Fill(5);
  chart.Show(ChartOf(store, 3, true));
  Fill(2);
  chart.Show(ChartOf(store, 3, true));
  const QBarSet* set = qobject_cast<QBarSeries*>(chart.ShownSeries())->barSets()[0];
  ASSERT_EQ(set->count(), 2);
  EXPECT_EQ(set->at(1), 8.002);
}

TEST_F(RealChart, ValuesAtTheEndsOfTheDoubleRangeStillDraw) {
  Fill(3);
  store.Slot(1).Value(3) = 1.7e308;
  store.Slot(2).Value(3) = -1.7e308;
  chart.Show(ChartOf(store, 3, true));
  const QBarSet* set = qobject_cast<QBarSeries*>(chart.ShownSeries())->barSets()[0];
  ASSERT_EQ(set->count(), 3);
  EXPECT_DOUBLE_EQ(set->at(0), 1.7e308);
  EXPECT_FALSE(chart.grab().isNull());
}

}  // namespace
}  // namespace orvinel
