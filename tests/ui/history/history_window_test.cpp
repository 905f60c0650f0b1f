/*
 * Tests of the history window. Each HistoryWindowTest case opens a window over an archive of TY-4
 * beacons that holds a spike and a silent day, then checks what the Battery Volt plot draws and
 * describes. The cases cover how the wheel and keys change the shown span, how events and limit
 * zones appear, and what QSettings keeps between windows. After each change the test waits on
 * NextAnswer(), because the window's shown span and columns only update when that answer arrives.
 * ExpectLabelsWhole is the shared check on the time axis. The last case drives the main window's
 * Ctrl+H command instead of the fixture.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QSettings>
#include <QTest>
#include <QWheelEvent>
#include <cmath>
#include <filesystem>

#include "archive.h"
#include "fake_platform.h"
#include "frames.h"
#include "history_fixture.h"
#include "main_window.h"
#include "temp_dir.h"
#include "user_limits.h"
#include "user_settings.h"
#include "utc_time.h"

namespace orvinel {
namespace {

using testing::HistoryWindowTest;
using testing::kDay;
using testing::kMinute;
using testing::kSpike;
using testing::kSpikeTime;
using testing::kWeekStart;

// The time axis is under the last plot; its labels stand whole, apart, and
// name the date where the day changes.
void ExpectLabelsWhole(const HistoryPlot* plot, std::int64_t from) {
  // An empty mark list fails here at once, because the checks below read front() and index the
  // marks.
  const std::vector<HistoryPlot::TimeMark> marks = plot->TimeMarks();
  ASSERT_FALSE(marks.empty());
  // Ten characters is room for a full date such as "2026-10-14", so the first mark always names
  // its day.
  EXPECT_GE(marks.front().label.size(), 10) << marks.front().label.toStdString();
  // The first label must begin with the first four characters of the shown start's UTC text.
  EXPECT_TRUE(marks.front().label.startsWith(QString::fromStdString(
      UtcTextFromMilliseconds(static_cast<std::uint64_t>(from)).substr(0, 4))));
  // Each label must fit between 0 and the plot's width, and must start strictly right of the
  // previous label's right edge, so labels neither clip nor touch.
  for (std::size_t k = 0; k < marks.size(); ++k) {
    EXPECT_GE(marks[k].labelLeft, 0);
    EXPECT_LE(marks[k].labelLeft + marks[k].labelWidth, plot->width());
    if (k > 0) {
      EXPECT_GT(marks[k].labelLeft, marks[k - 1].labelLeft + marks[k - 1].labelWidth)
          << marks[k - 1].label.toStdString() << " / " << marks[k].label.toStdString();
    }
  }
}

TEST_F(HistoryWindowTest, TheWholeArchiveShowsTheSpikeAndTheSilentDayAsAGap) {
  // At first: TY-4, Battery Volt, the whole archive.
  EXPECT_EQ(window->findChild<QComboBox*>("HistorySatellite")->currentText(), "TY-4");
  EXPECT_EQ(window->findChild<QComboBox*>("HistoryChannel1")->currentText(), "Battery Volt");
  // The span reaching from at or before kWeekStart to past the sixth day is how this test tells
  // that the whole archive is shown.
  EXPECT_LE(window->ShownFrom(), kWeekStart);
  EXPECT_GT(window->ShownUntil(), kWeekStart + 6 * kDay);
  // Even when many beacons share one column at this zoom, the highest value drawn must still be
  // the spike.
  EXPECT_EQ(Highest(), kSpike);
  // The silent day's columns tell there is no beacon.
  const double span = static_cast<double>(window->ShownUntil() - window->ShownFrom());
  // Maps a time linearly onto a plot column and truncates the result: with a span of 8 days and
  // 800 columns, a time 3.5 days after the start lands in column 350.
  const auto columnAt = [&](std::int64_t time) {
    return static_cast<int>(static_cast<double>(time - window->ShownFrom()) * Volts()->Columns() /
                            span);
  };
  // Noon of the fourth day (kWeekStart + 3 days + 12 hours) falls in the silent day, so its column
  // must describe no beacon.
  EXPECT_TRUE(Volts()
                  ->DescribeColumn(columnAt(kWeekStart + 3 * kDay + 12 * 60 * kMinute))
                  .endsWith("no beacon"));
  const QString spike = Volts()->DescribeColumn(columnAt(kSpikeTime));
  // The spike's column must describe a range that ends at 9.9 V, followed by its mean.
  EXPECT_TRUE(spike.contains(" – 9.9 V, mean ")) << spike.toStdString();
  ExpectLabelsWhole(Volts(), window->ShownFrom());
  EXPECT_EQ(Volts()->TimeMarks()[1].label, "2026-10-14");  // two days a mark
}

TEST_F(HistoryWindowTest, WheelAndKeysZoomAndPanAndTheSpikeStaysAtEveryZoom) {
  // These ends are kept so the test can check that Home restores exactly the same span.
  const std::int64_t wholeFrom = window->ShownFrom();
  const std::int64_t wholeUntil = window->ShownUntil();
  // Wheel up over the spike, again and again: closer each time, around it.
  for (int step = 0; step < 12; ++step) {
    // The pointer is placed over the spike's time on each step, because the zoom centres on the
    // pointer and the span changes every time.
    const double span = static_cast<double>(window->ShownUntil() - window->ShownFrom());
    const QRect plot = Volts()->geometry();
    const double fraction = static_cast<double>(kSpikeTime - window->ShownFrom()) / span;
    // The test takes the plot area as starting 70 px from the left and ending 10 px short of the
    // right: for a width of 880 and a fraction of 0.5, x is 70 + 0.5 × 800 = 470.
    const QPointF at(70 + fraction * (plot.width() - 80), plot.height() / 2.0);
    // An angleDelta of 120 is one wheel notch in Qt, and a positive y means the wheel turned up,
    // which zooms in.
    QWheelEvent wheel(at, Volts()->mapToGlobal(at), QPoint(), QPoint(0, 120), Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(Volts(), &wheel);
    // The shown span only changes once the window's answer arrives, so the checks below would
    // otherwise read the old span.
    ASSERT_TRUE(NextAnswer());
    // Each notch must strictly shrink the span, while the spike stays in the half-open range from
    // ShownFrom to ShownUntil.
    EXPECT_LT(window->ShownUntil() - window->ShownFrom(), static_cast<std::int64_t>(span));
    EXPECT_LE(window->ShownFrom(), kSpikeTime);
    EXPECT_GT(window->ShownUntil(), kSpikeTime);
    EXPECT_EQ(Highest(), kSpike) << step;
    ExpectLabelsWhole(Volts(), window->ShownFrom());
  }
  // Right pans later by a tenth; Home returns to the whole archive.
  const std::int64_t from = window->ShownFrom();
  const std::int64_t span = window->ShownUntil() - from;
  QTest::keyClick(window.get(), Qt::Key_Right);
  ASSERT_TRUE(NextAnswer());
  // The shift uses integer division: with a span of 1000 ms, ShownFrom moves later by exactly 100.
  EXPECT_EQ(window->ShownFrom(), from + span / 10);
  // Minus zooms out, so the span must grow beyond the one Right left unchanged.
  QTest::keyClick(window.get(), Qt::Key_Minus);
  ASSERT_TRUE(NextAnswer());
  EXPECT_GT(window->ShownUntil() - window->ShownFrom(), span);
  QTest::keyClick(window.get(), Qt::Key_Home);
  ASSERT_TRUE(NextAnswer());
  EXPECT_EQ(window->ShownFrom(), wholeFrom);
  EXPECT_EQ(window->ShownUntil(), wholeUntil);
}

TEST_F(HistoryWindowTest, EventsAreMarkedOnTheTimeAxisWithTheirText) {
  // Events reach the plot some time after the window opens, so the test waits up to 10 s before
  // counting them.
  ASSERT_TRUE(QTest::qWaitFor([&] { return !Volts()->Events().empty(); }, 10000));
  ASSERT_EQ(Volts()->Events().size(), 1u);
  EXPECT_EQ(Volts()->Events()[0].time, testing::kResetTime);
  EXPECT_EQ(Volts()->Events()[0].text, "2026-10-16 00:00:00 UTC: reset (Uptime 100)");
  // The status ends with the event count, and a single event takes the singular word.
  EXPECT_TRUE(window->Status()->text().endsWith(", 1 event"))
      << window->Status()->text().toStdString();
}

TEST_F(HistoryWindowTest, LimitsLieBehindThePlotAndColumnsBeyondThemAreMarked) {
  // The limits object holds a limits text for Battery Volt with yellow_high = 8.15 and red_high =
  // 9 while the test runs.
  const testing::UserLimits limits("[Battery Volt]\nyellow_high = 8.15\nred_high = 9\n");
  auto* range = window->findChild<QComboBox*>("HistoryRange");
  range->setCurrentIndex(2);  // a choice reads the limits file again
  ASSERT_TRUE(NextAnswer());
  range->setCurrentIndex(4);
  ASSERT_TRUE(NextAnswer());
  const double span = static_cast<double>(window->ShownUntil() - window->ShownFrom());
  // This uses the same time-to-column mapping as columnAt in the first test.
  const int spike = static_cast<int>(static_cast<double>(kSpikeTime - window->ShownFrom()) *
                                     Volts()->Columns() / span);
  // The spike is 9.9 V, which is over red_high = 9, so its column is Red.
  EXPECT_EQ(Volts()->ColumnBeyond(spike), LimitLevel::Red);
  int yellow = 0;
  int within = 0;
  // Yellow columns are counted first; a column then counts as within the limits only if it has
  // more than one beacon, lies beyond no limit and is not a column with no beacon.
  for (int column = 0; column < Volts()->Columns(); ++column) {
    if (Volts()->ColumnBeyond(column) == LimitLevel::Yellow) ++yellow;
    if (Volts()->SingleBeaconAt(column) || Volts()->ColumnBeyond(column)) continue;
    if (!Volts()->DescribeColumn(column).endsWith("no beacon")) ++within;
  }
  // Both counts above zero show that the 8.15 V threshold really splits the data between zones.
  EXPECT_GT(yellow, 0);
  EXPECT_GT(within, 0);
  // The zones are drawn: the plot's top holds the red zone's tint.
  const QImage picture = Volts()->grab().toImage();
  const QColor top = picture.pixelColor(Volts()->width() / 2, 22);
  EXPECT_GT(top.red(), top.blue()) << top.name().toStdString();
}

TEST_F(HistoryWindowTest, TheWindowOpensOnWhatWasChosenLast) {
  window->findChild<QComboBox*>("HistoryChannel2")->setCurrentText("Uptime");
  window->findChild<QComboBox*>("HistoryRange")->setCurrentText("7 days");
  window->resize(900, 600);
  // The new window is built over the same archive, with the fixture's clock and dialog, and it
  // must come up with the choices and size made before the close.
  window->close();
  window = std::make_unique<HistoryWindow>(
      dir.Path("archive.sqlite"), [this] { return now; }, dialog);
  EXPECT_EQ(window->findChild<QComboBox*>("HistoryChannel1")->currentText(), "Battery Volt");
  EXPECT_EQ(window->findChild<QComboBox*>("HistoryChannel2")->currentText(), "Uptime");
  EXPECT_EQ(window->findChild<QComboBox*>("HistoryRange")->currentText(), "7 days");
  EXPECT_EQ(window->size(), QSize(900, 600));
  // Kept by the channels' keys, so a caption may change; captions that an
  // earlier version kept are still understood.
  QSettings stored(QStringLiteral("Orvinel"), QStringLiteral("Orvinel"));
  // Channels are stored by key in four slots, and unused slots hold empty strings.
  EXPECT_EQ(stored.value(QStringLiteral("History/Channels")).toStringList(),
            (QStringList{"battery_volt", "uptime", "", ""}));
  // This stores only two entries, one a caption and one a key; the new window must accept both and
  // show each as its caption.
  stored.setValue(QStringLiteral("History/Channels"), QStringList{"OBC Temp", "battery_curr"});
  window = std::make_unique<HistoryWindow>(
      dir.Path("archive.sqlite"), [this] { return now; }, dialog);
  EXPECT_EQ(window->findChild<QComboBox*>("HistoryChannel1")->currentText(), "OBC Temp");
  EXPECT_EQ(window->findChild<QComboBox*>("HistoryChannel2")->currentText(), "Battery Curr");
}

TEST(HistoryCommand, CtrlHOpensOneHistoryWindowOverTheArchive) {
  // An archive not made yet, whatever other tests of this process archived.
  const testing::TempDir dir;
  // The archive path points to a file in a fresh temporary folder, so it does not exist when the
  // test starts.
  RememberArchive({true, QString::fromStdString(dir.Path("new.sqlite")), QStringLiteral("DK0ORV")});
  Store store;
  MainWindow main(store);
  main.show();
  QApplication::setActiveWindow(&main);
  ASSERT_TRUE(QTest::qWaitForWindowActive(&main));
  // Ctrl+H must open exactly one visible HistoryWindow as a child of the main window.
  QTest::keyClick(&main, Qt::Key_H, Qt::ControlModifier);
  const QList<HistoryWindow*> shown = main.findChildren<HistoryWindow*>();
  ASSERT_EQ(shown.size(), 1);
  EXPECT_TRUE(shown[0]->isVisible());
  // Triggering the menu action again must reuse that window rather than add a second one.
  main.findChild<QAction*>("MnuHistory")->trigger();
  EXPECT_EQ(main.findChildren<HistoryWindow*>().size(), 1);
  // A new archive holds nothing yet, and says so.
  EXPECT_TRUE(QTest::qWaitFor(
      [&] { return shown[0]->Status()->text() == "The archive holds no beacons yet."; }, 10000))
      << shown[0]->Status()->text().toStdString();
  // Viewing an archive that is not there must not create its file.
  EXPECT_FALSE(std::filesystem::exists(dir.Path("new.sqlite")));
}

}  // namespace
}  // namespace orvinel
