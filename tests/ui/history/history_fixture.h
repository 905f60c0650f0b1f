#pragma once

#include <gtest/gtest.h>

#include <QApplication>
#include <QSettings>
#include <QTest>
#include <memory>
#include <string>
#include <vector>

#include "archive.h"
#include "fake_platform.h"
#include "frames.h"
#include "history_window.h"
#include "temp_dir.h"
#include "utc_time.h"

namespace orvinel::testing {

inline constexpr int kBatteryVolt = 3;
inline constexpr std::int64_t kMinute = 60 * 1000;
inline constexpr std::int64_t kDay = 24 * 60 * kMinute;
inline const std::int64_t kWeekStart = *MillisecondsFromUtcText("2026-10-12 00:00:00");
// Day 3 is silent; one beacon of day 5 says 9.9 V, every other 8.0 to 8.19 V.
inline const std::int64_t kSpikeTime = kWeekStart + 5 * kDay + 6 * 60 * kMinute + 7 * 30000;
inline constexpr double kSpike = 9.9;
inline const std::int64_t kResetTime = kWeekStart + 4 * kDay;

// A week of TY-4 passes, four a day, twenty beacons each 30 s apart.
inline void MakeWeek(const std::string& path) {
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
        entry.frame = SatelliteFrameOfLength(BeaconText(++i), 95);
        entry.record.SatId = "TY-4";
        entry.record.RxTime = UtcTextFromMilliseconds(static_cast<std::uint64_t>(time));
        for (int k = 1; k < kChannelCount; ++k) entry.record.Value(k) = k;
        // The clock right, the uptime counting from the week's start until
        // the satellite resets at the start of day 4.
        entry.record.Value(1) = static_cast<double>(time / 1000);
        entry.record.Value(2) =
            static_cast<double>((time - (day >= 4 ? kResetTime : kWeekStart)) / 1000 + 100);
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
    window = std::make_unique<HistoryWindow>(
        dir.Path("archive.sqlite"), [this] { return now; }, dialog);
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

  TempDir dir;
  ScriptedDialog dialog;
  std::int64_t now = kWeekStart + 8 * kDay;
  std::unique_ptr<HistoryWindow> window;
  int answered = 0;
};

}  // namespace orvinel::testing
