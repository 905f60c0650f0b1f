// The History window over archives of 10,000 and of LARGE beacons (default
// 10,000,000), kept in FOLDER between runs: a four-channel view of the whole
// archive asked and drawn (the median of 15), against the same on the small
// archive; then 40 steps of zoom and pan on the large one, with the longest
// time the window went without handling its events. Runs offscreen:
// orvinel_history_view FOLDER [LARGE]
#include <QApplication>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QSettings>
#include <QTemporaryDir>
#include <QTimer>
#include <QWheelEvent>
#include <algorithm>
#include <cstdio>
#include <vector>

#include "archive_gen.h"
#include "bench_window.h"
#include "history_window.h"

namespace {

using orvinel::HistoryWindow;

// Waits, handling events, for the window's next answer.
void NextAnswer(const HistoryWindow& window) {
  const int before = window.Answers();
  while (window.Answers() == before) QApplication::processEvents(QEventLoop::WaitForMoreEvents);
}

std::unique_ptr<HistoryWindow> Opened(const std::string& archive,
                                      orvinel::bench::ChosenFolder& dialog) {
  auto window = std::make_unique<HistoryWindow>(
      archive, [] { return orvinel::bench::BeaconTime(0); }, dialog);
  window->resize(1280, 900);
  window->show();
  NextAnswer(*window);
  return window;
}

// The median time of asking for the whole archive and drawing it, in ms.
double WholeViewMilliseconds(HistoryWindow& window) {
  std::vector<double> times;
  for (int run = 0; run < 15; ++run) {
    QElapsedTimer clock;
    clock.start();
    QKeyEvent home(QEvent::KeyPress, Qt::Key_Home, Qt::NoModifier);
    QApplication::sendEvent(&window, &home);
    NextAnswer(window);
    window.repaint();
    times.push_back(static_cast<double>(clock.nsecsElapsed()) / 1e6);
  }
  std::sort(times.begin(), times.end());
  return times[times.size() / 2];
}

// The longest time without event handling over 40 steps of zoom and pan, in ms.
double LongestStepGap(HistoryWindow& window) {
  QElapsedTimer clock;
  clock.start();
  qint64 last = 0;
  qint64 longest = 0;
  QTimer ticker;
  ticker.setInterval(1);
  QObject::connect(&ticker, &QTimer::timeout, [&] {
    const qint64 now = clock.nsecsElapsed();
    longest = std::max(longest, now - last);
    last = now;
  });
  ticker.start();
  last = clock.nsecsElapsed();
  orvinel::HistoryPlot* plot = window.Plot(0);
  for (int step = 0; step < 40; ++step) {
    if (step % 4 < 2) {
      const QPointF at(plot->width() * (0.3 + 0.01 * step), plot->height() / 2.0);
      QWheelEvent wheel(at, plot->mapToGlobal(at), QPoint(), QPoint(0, step % 4 == 0 ? 120 : -60),
                        Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
      QApplication::sendEvent(plot, &wheel);
    } else {
      QKeyEvent key(QEvent::KeyPress, step % 4 == 2 ? Qt::Key_Right : Qt::Key_Left, Qt::NoModifier);
      QApplication::sendEvent(&window, &key);
    }
    NextAnswer(window);
    window.repaint();
  }
  return static_cast<double>(longest) / 1e6;
}

}  // namespace

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QTemporaryDir settings;
  qputenv("XDG_CONFIG_HOME", settings.path().toLocal8Bit());
  QApplication app(argc, argv);
  if (argc < 2) return 2;
  const std::string folder = argv[1];
  const std::int64_t large = argc > 2 ? std::atoll(argv[2]) : 10'000'000;
  QSettings remembered(QStringLiteral("Orvinel"), QStringLiteral("Orvinel"));
  remembered.setValue(QStringLiteral("History/Channels"),
                      QStringList{QStringLiteral("Battery Volt"), QStringLiteral("Solar Curr"),
                                  QStringLiteral("Battery Curr"), QStringLiteral("OBC Temp")});
  remembered.setValue(QStringLiteral("History/Range"), 4);  // the whole archive
  remembered.sync();

  orvinel::bench::ArchiveOf(folder + "/small.sqlite", 10'000);
  QElapsedTimer building;
  building.start();
  orvinel::bench::ArchiveOf(folder + "/large.sqlite", large);
  const double built = static_cast<double>(building.elapsed()) / 1000;

  orvinel::bench::ChosenFolder dialog({}, QString::fromStdString(folder));
  const auto small = Opened(folder + "/small.sqlite", dialog);
  const double smallMs = WholeViewMilliseconds(*small);
  const auto big = Opened(folder + "/large.sqlite", dialog);
  const double largeMs = WholeViewMilliseconds(*big);
  const double gap = LongestStepGap(*big);
  std::printf(
      "whole archive, 4 channels, asked and drawn: %.1f ms over 10000 beacons, %.1f ms over %lld "
      "= %.2fx (at most 2x, under 100 ms)\n"
      "zoom and pan, 40 steps: longest without events %.1f ms (under 50 ms)\n"
      "(archive built or opened in %.0f s)\n",
      smallMs, largeMs, static_cast<long long>(large), largeMs / smallMs, gap, built);
  return 0;
}
