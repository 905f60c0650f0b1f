// Memory of the window around loads of a capture of 600,000 telemetry frames:
// how far the peak grows while it loads, what it keeps afterwards, and what a
// second load of the same file adds, next to the file's size and the text of
// the frame log's lines. Runs offscreen: orvinel_window_memory [megabytes]
#include <QApplication>
#include <QTemporaryDir>
#include <cstdio>
#include <memory>

#include "bench_window.h"
#include "capture_file.h"
#include "capture_gen.h"
#include "main_window.h"
#include "process_memory.h"
#include "window_assembly.h"

namespace {

using orvinel::bench::PeakMiB;
using orvinel::bench::ResidentMiB;

// The text of the log's lines, line ends left out.
double LogTextMiB(const orvinel::FrameLog& log) {
  std::size_t bytes = 0;
  log.ForEachLine(0, log.LineCount(),
                  [&bytes](std::size_t, std::string_view line) { bytes += line.size(); });
  return static_cast<double>(bytes) / 1048576.0;
}

}  // namespace

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  const std::size_t megabytes = argc > 1 ? std::strtoul(argv[1], nullptr, 10) : 68;
  QTemporaryDir folder;
  const std::string path = folder.filePath(QStringLiteral("big.kss")).toStdString();
  const double file =
      static_cast<double>(orvinel::bench::WriteKissFile(path, megabytes << 20)) / 1048576.0;

  const auto store = std::make_unique<orvinel::Store>();
  const std::unique_ptr<orvinel::MainWindow> window = orvinel::AssembleMainWindow(*store);
  window->show();
  QApplication::processEvents();
  const double before = ResidentMiB();
  const double peakBefore = PeakMiB();

  store->CurrentFile = path;
  orvinel::bench::OpenAndWait(*window, store->CurrentFile);
  QApplication::processEvents();
  const double peakGrowth = PeakMiB() - std::max(before, peakBefore);
  const double kept = ResidentMiB() - before;
  const double text = LogTextMiB(window->Log());

  store->ResetCount();
  orvinel::bench::OpenAndWait(*window, store->CurrentFile);
  QApplication::processEvents();
  const double second = ResidentMiB() - before - kept;
  const double secondText = LogTextMiB(window->Log()) - text;

  std::printf("file %.1f MiB, %zu log lines, their text %.1f MiB\n", file,
              window->Log().LineCount() / 2, text);
  std::printf("peak grew by %.1f MiB (limit 1.5 x file + text = %.1f MiB)\n", peakGrowth,
              1.5 * file + text);
  std::printf("kept %.1f MiB (limit text + 20%% = %.1f MiB)\n", kept, 1.2 * text);
  std::printf("second load added %.1f MiB (limit its text %.1f MiB)\n", second, secondText);
  return 0;
}
