// One big capture opened through the window's open command, as a user does:
// the longest time the window went without handling its events, whether a
// key pressed during the load was handled, and how far the peak memory grew,
// next to what the figures allow (50 ms; 64 MiB and 16 bytes a frame); how
// long the batch took to be shown and the archive to catch up.
// Runs offscreen: orvinel_window_open MEGABYTES   or   orvinel_window_open CAPTURE
#include <QAction>
#include <QApplication>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QKeyEvent>
#include <QMenu>
#include <QTemporaryDir>
#include <QTimer>
#include <algorithm>
#include <cstdio>
#include <memory>

#include "bench_window.h"
#include "capture_gen.h"
#include "main_window.h"
#include "process_memory.h"
#include "window_assembly.h"

using orvinel::bench::PeakMiB;
using orvinel::bench::ResidentMiB;

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  // The settings and the archive of a new user, in this run's own folder.
  QTemporaryDir folder;
  qputenv("XDG_CONFIG_HOME", folder.filePath(QStringLiteral("config")).toLocal8Bit());
  qputenv("XDG_DATA_HOME", folder.filePath(QStringLiteral("data")).toLocal8Bit());
  QApplication app(argc, argv);
  const QString given = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("64");
  const QFileInfo capture(given);
  double file = 0;
  if (capture.isFile()) {
    file = static_cast<double>(capture.size()) / 1048576.0;
  } else {
    const std::size_t megabytes = given.toULong();
    file = static_cast<double>(orvinel::bench::WriteKissFile(
               folder.filePath(QStringLiteral("big.kss")).toStdString(), megabytes << 20)) /
           1048576.0;
  }
  orvinel::bench::ChosenFolder dialog(
      {capture.isFile() ? capture.fileName() : QStringLiteral("big.kss")},
      capture.isFile() ? capture.absolutePath() : folder.path());
  orvinel::bench::SilentMessages messages;
  const auto store = std::make_unique<orvinel::Store>();
  const std::unique_ptr<orvinel::MainWindow> window =
      orvinel::AssembleMainWindow(*store, {&dialog, &messages, nullptr, {}, {}, {}, {}, {}});
  window->show();
  QApplication::setActiveWindow(window.get());
  QApplication::processEvents();
  const double before = std::max(ResidentMiB(), PeakMiB());

  // A zero timer fires at every pass of event processing: the longest gap
  // between two of them is the longest the window went without events.
  QElapsedTimer clock;
  qint64 last = 0;
  qint64 longestGap = 0;
  bool keyHandled = false;
  bool keySent = false;
  QTimer tick;
  QObject::connect(&tick, &QTimer::timeout, [&] {
    const qint64 now = clock.nsecsElapsed();
    longestGap = std::max(longestGap, now - last);
    last = now;
    // Alt+F once the load is well under way; the File menu opening is the
    // key handled.
    if (!keySent && window->Log().LineCount() > 0 && now > 200'000'000) {
      keySent = true;
      QCoreApplication::postEvent(window.get(),
                                  new QKeyEvent(QEvent::KeyPress, Qt::Key_F, Qt::AltModifier));
      QCoreApplication::postEvent(window.get(),
                                  new QKeyEvent(QEvent::KeyRelease, Qt::Key_F, Qt::AltModifier));
    }
    if (auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget())) {
      keyHandled = true;
      menu->close();
    }
  });
  clock.start();
  tick.start(0);
  window->findChild<QAction*>(QStringLiteral("MnuOpenKISSFile"))->trigger();
  // The batch is read on its own thread; the window's loop runs as in the program.
  while (window->BatchRunning()) QApplication::processEvents(QEventLoop::WaitForMoreEvents);
  const double seconds = static_cast<double>(clock.nsecsElapsed()) / 1e9;
  longestGap = std::max(longestGap, clock.nsecsElapsed() - last);
  tick.stop();
  window->Keeper().WaitUntilWritten();
  const double archived = static_cast<double>(clock.nsecsElapsed()) / 1e9;

  const double frames = static_cast<double>(window->Log().LineCount());
  const double growth = PeakMiB() - before;
  std::printf(
      "%.0f MiB capture, %.0f telemetry frames, read in %.2f s (archived after %.2f s): longest "
      "without events %.1f ms (limit 50); a key during the load %s; peak grew by %.1f MiB "
      "(limit %.1f MiB)\n",
      file, frames, seconds, archived, static_cast<double>(longestGap) / 1e6,
      keyHandled ? "was handled" : (keySent ? "was NOT handled" : "was not sent (load too short)"),
      growth, 64.0 + 16.0 * frames / 1048576.0);
  return 0;
}
