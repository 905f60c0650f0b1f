#include <gtest/gtest.h>

#include <QApplication>
#include <QSettings>
#include <QTest>
#include <QWheelEvent>
#include <cmath>

#include "archive.h"
#include "fake_platform.h"
#include "frames.h"
#include "history_fixture.h"
#include "main_window.h"
#include "temp_dir.h"
#include "utc_time.h"

namespace orvinel {
namespace {

using testing::HistoryWindowTest;
using testing::kDay;
using testing::kMinute;
using testing::kSpike;
using testing::kSpikeTime;
using testing::kWeekStart;

TEST_F(HistoryWindowTest, TheWholeArchiveShowsTheSpikeAndTheSilentDayAsAGap) {
  // At first: TY-4, Battery Volt, the whole archive.
  EXPECT_EQ(window->findChild<QComboBox*>("HistorySatellite")->currentText(), "TY-4");
  EXPECT_EQ(window->findChild<QComboBox*>("HistoryChannel1")->currentText(), "Battery Volt");
  EXPECT_LE(window->ShownFrom(), kWeekStart);
  EXPECT_GT(window->ShownUntil(), kWeekStart + 6 * kDay);
  EXPECT_EQ(Highest(), kSpike);
  // The silent day's columns tell there is no beacon.
  const double span = static_cast<double>(window->ShownUntil() - window->ShownFrom());
  const auto columnAt = [&](std::int64_t time) {
    return static_cast<int>(static_cast<double>(time - window->ShownFrom()) * Volts()->Columns() /
                            span);
  };
  EXPECT_TRUE(Volts()
                  ->DescribeColumn(columnAt(kWeekStart + 3 * kDay + 12 * 60 * kMinute))
                  .endsWith("no beacon"));
  const QString spike = Volts()->DescribeColumn(columnAt(kSpikeTime));
  EXPECT_TRUE(spike.contains(" – 9.9 V, mean ")) << spike.toStdString();
}

TEST_F(HistoryWindowTest, WheelAndKeysZoomAndPanAndTheSpikeStaysAtEveryZoom) {
  const std::int64_t wholeFrom = window->ShownFrom();
  const std::int64_t wholeUntil = window->ShownUntil();
  // Wheel up over the spike, again and again: closer each time, around it.
  for (int step = 0; step < 12; ++step) {
    const double span = static_cast<double>(window->ShownUntil() - window->ShownFrom());
    const QRect plot = Volts()->geometry();
    const double fraction = static_cast<double>(kSpikeTime - window->ShownFrom()) / span;
    const QPointF at(70 + fraction * (plot.width() - 80), plot.height() / 2.0);
    QWheelEvent wheel(at, Volts()->mapToGlobal(at), QPoint(), QPoint(0, 120), Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(Volts(), &wheel);
    ASSERT_TRUE(NextAnswer());
    EXPECT_LT(window->ShownUntil() - window->ShownFrom(), static_cast<std::int64_t>(span));
    EXPECT_LE(window->ShownFrom(), kSpikeTime);
    EXPECT_GT(window->ShownUntil(), kSpikeTime);
    EXPECT_EQ(Highest(), kSpike) << step;
  }
  // Right pans later by a tenth; Home returns to the whole archive.
  const std::int64_t from = window->ShownFrom();
  const std::int64_t span = window->ShownUntil() - from;
  QTest::keyClick(window.get(), Qt::Key_Right);
  ASSERT_TRUE(NextAnswer());
  EXPECT_EQ(window->ShownFrom(), from + span / 10);
  QTest::keyClick(window.get(), Qt::Key_Minus);
  ASSERT_TRUE(NextAnswer());
  EXPECT_GT(window->ShownUntil() - window->ShownFrom(), span);
  QTest::keyClick(window.get(), Qt::Key_Home);
  ASSERT_TRUE(NextAnswer());
  EXPECT_EQ(window->ShownFrom(), wholeFrom);
  EXPECT_EQ(window->ShownUntil(), wholeUntil);
}

TEST(HistoryCommand, CtrlHOpensOneHistoryWindowOverTheArchive) {
  Store store;
  MainWindow main(store);
  main.show();
  QApplication::setActiveWindow(&main);
  ASSERT_TRUE(QTest::qWaitForWindowActive(&main));
  QTest::keyClick(&main, Qt::Key_H, Qt::ControlModifier);
  const QList<HistoryWindow*> shown = main.findChildren<HistoryWindow*>();
  ASSERT_EQ(shown.size(), 1);
  EXPECT_TRUE(shown[0]->isVisible());
  main.findChild<QAction*>("MnuHistory")->trigger();
  EXPECT_EQ(main.findChildren<HistoryWindow*>().size(), 1);
  // A new archive holds nothing yet, and says so.
  EXPECT_TRUE(QTest::qWaitFor(
      [&] { return shown[0]->Status()->text() == "The archive holds no beacons yet."; }, 10000))
      << shown[0]->Status()->text().toStdString();
}

}  // namespace
}  // namespace orvinel
