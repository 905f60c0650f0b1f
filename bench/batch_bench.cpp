// The end-of-load refresh at 1000 records, and a whole batch of 100 files.
#include <benchmark/benchmark.h>

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QTimer>
#include <fstream>

#include "bench_window.h"
#include "capture_gen.h"
#include "main_window.h"
#include "window_assembly.h"

namespace orvinel::bench {
namespace {

// Writes `files` captures of `perFile` beacons each; returns their names.
QStringList WriteCaptures(const QString& folder, int files, int perFile) {
  // A fixed seed, so every run writes the same captures.
  std::mt19937 random(5);
  QStringList names;
  for (int f = 0; f < files; ++f) {
    std::string bytes;
    for (int i = 0; i < perFile; ++i) {
      // Before each beacon comes a timestamp frame: command byte 9, then the time as text.
      AppendKiss(bytes,
                 "\x09"
                 "2026-10-14 08:31:00");
      AppendKiss(bytes, SatelliteFrame(random, f * perFile + i));
    }
    // Names are zero-padded to three digits: pass000.kss, pass001.kss, and so on.
    const QString name = QStringLiteral("pass%1.kss").arg(f, 3, 10, QChar(u'0'));
    // The stream is a temporary, closed at the end of the statement, so the file is complete
    // before the window reads it.
    std::ofstream(QDir(folder).filePath(name).toStdString(), std::ios::binary) << bytes;
    names << name;
  }
  return names;
}

void BM_LoadFinishedRefresh(benchmark::State& state) {
  QTemporaryDir folder;
  const QStringList names = WriteCaptures(folder.path(), 1, kTableSlots);
  ChosenFolder dialog(names, folder.path());
  SilentMessages messages;
  const auto store = std::make_unique<Store>();
  const std::unique_ptr<MainWindow> window =
      AssembleMainWindow(*store, {&dialog, &messages, nullptr, {}, {}, {}, {}, {}});
  window->show();
  window->findChild<QAction*>(QStringLiteral("MnuOpenKISSFile"))->trigger();
  WaitForBatch(*window);
  for (auto _ : state) {
    // A changed value each round, so the refresh has something new to show.
    store->Slot(1).Value(5) += 1;
    window->LoadFinished();
    QApplication::processEvents();
    // Grabbing paints the window, which puts the drawing inside the timed work.
    benchmark::DoNotOptimize(window->grab());
  }
}
BENCHMARK(BM_LoadFinishedRefresh)->Unit(benchmark::kMillisecond);

void BM_BatchOfHundredFiles(benchmark::State& state) {
  QTemporaryDir folder;
  const QStringList names = WriteCaptures(folder.path(), 100, 10);
  ChosenFolder dialog(names, folder.path());
  SilentMessages messages;
  const auto store = std::make_unique<Store>();
  const std::unique_ptr<MainWindow> window =
      AssembleMainWindow(*store, {&dialog, &messages, nullptr, {}, {}, {}, {}, {}});
  window->show();
  QApplication::processEvents();
  // A zero timer fires at every pass of event processing: the longest gap
  // between two of them is the longest the window went without events.
  QElapsedTimer clock;
  qint64 last = 0;
  qint64 longestGap = 0;
  QTimer tick;
  QObject::connect(&tick, &QTimer::timeout, [&] {
    const qint64 now = clock.nsecsElapsed();
    longestGap = std::max(longestGap, now - last);
    last = now;
  });
  for (auto _ : state) {
    // The clock restarts and last goes back to 0, so the first gap counts from the moment the
    // batch starts.
    clock.start();
    last = 0;
    tick.start(0);
    window->findChild<QAction*>(QStringLiteral("MnuOpenKISSFile"))->trigger();
    WaitForBatch(*window);
    // This also counts the stretch from the last tick to the end of the batch, which no tick
    // closes.
    longestGap = std::max(longestGap, clock.nsecsElapsed() - last);
    tick.stop();
  }
  // The store's TlmCount after the last of the three runs.
  state.counters["records"] = store->TlmCount;
  state.counters["longest_gap_ms"] = static_cast<double>(longestGap) / 1e6;
}
// Only three iterations, since each one loads all 100 files.
BENCHMARK(BM_BatchOfHundredFiles)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
}  // namespace orvinel::bench
