#include "history_window.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QSettings>
#include <QTest>
#include <QWheelEvent>
#include <cmath>

#include "archive.h"
#include "frames.h"
#include "temp_dir.h"
#include "utc_time.h"

namespace orvinel {
namespace {

constexpr int kBatteryVolt = 3;
constexpr std::int64_t kMinute = 60 * 1000;
constexpr std::int64_t kDay = 24 * 60 * kMinute;
const std::int64_t kWeekStart = *MillisecondsFromUtcText("2026-10-12 00:00:00");
// Day 3 is silent; one beacon of day 5 says 9.9 V, every other 8.0 to 8.19 V.
const std::int64_t kSpikeTime = kWeekStart + 5 * kDay + 6 * 60 * kMinute + 7 * 30000;
constexpr double kSpike = 9.9;

// A week of TY-4 passes, four a day, twenty beacons each 30 s apart.
void MakeWeek(const std::string& path) {
  Result<std::unique_ptr<Archive>> archive = OpenArchive(path);
  ASSERT_TRUE(archive.ok()) << *archive.failure();
  std::vector<ArchiveEntry> entries;
  int i = 0;
  for (int day = 0; day < 7; ++day) {
    if (day == 3) continue;
    for (int pass = 0; pass < 4; ++pass)
      for (int beacon = 0; beacon < 20; ++beacon) {
        const std::int64_t time =
            kWeekStart + day * kDay + pass * 6 * 60 * kMinute + beacon * 30000;
        ArchiveEntry entry;
        entry.frame = testing::SatelliteFrameOfLength(testing::BeaconText(++i), 95);
        entry.record.SatId = "TY-4";
        entry.record.RxTime = UtcTextFromMilliseconds(static_cast<std::uint64_t>(time));
        for (int k = 1; k < kChannelCount; ++k) entry.record.Value(k) = k;
        entry.record.Value(kBatteryVolt) = time == kSpikeTime ? kSpike : 8.0 + (i % 20) * 0.01;
        entries.push_back(std::move(entry));
      }
  }
  ASSERT_TRUE(archive.value()->Add(entries, {"DK0ORV", "week.kss"}).ok());
}

class HistoryWindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    QSettings(QStringLiteral("Orvinel"), QStringLiteral("Orvinel")).clear();
    MakeWeek(dir.Path("archive.sqlite"));
    window = std::make_unique<HistoryWindow>(dir.Path("archive.sqlite"),
                                             [] { return kWeekStart + 8 * kDay; });
    window->resize(1000, 700);
    window->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    ASSERT_TRUE(NextAnswer());
  }
  void TearDown() override { window.reset(); }

  // Waits for the answer to what was asked last.
  bool NextAnswer() {
    const int before = answered;
    const bool got = QTest::qWaitFor([&] { return window->Answers() > before; }, 10000);
    answered = window->Answers();
    return got;
  }
  HistoryPlot* Volts() const { return window->Plot(0); }

  // The greatest value the plot draws, and whether a silent stretch shows.
  double Highest() const {
    double low = 0;
    double high = 0;
    EXPECT_TRUE(Volts()->ValueRange(low, high));
    return high;
  }

  testing::TempDir dir;
  std::unique_ptr<HistoryWindow> window;
  int answered = 0;
};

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

}  // namespace
}  // namespace orvinel
