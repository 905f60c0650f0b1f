// A capture of 600,000 telemetry frames (68 MiB) loaded through the window
// (reader, frame log, end-of-load refresh, repaint) against the core reader
// alone on the same file, into a store, its lines thrown away.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QTemporaryDir>
#include <memory>

#include "bench_window.h"
#include "capture_file.h"
#include "capture_gen.h"
#include "main_window.h"
#include "record_sink.h"
#include "window_assembly.h"

namespace orvinel::bench {
namespace {

const std::string& BigCapture() {
  static QTemporaryDir folder;
  static const std::string path = [] {
    const std::string file = folder.filePath(QStringLiteral("big.kss")).toStdString();
    WriteKissFile(file, 68u << 20);  // 600,000 telemetry frames, each after a timestamp
    return file;
  }();
  return path;
}

void BM_CoreReaderAlone(benchmark::State& state) {
  BigCapture();
  const auto store = std::make_unique<Store>();
  NoFrameLog noLog;
  TableSink table(*store);
  FrameDecoder decoder(table, noLog);
  for (auto _ : state) {
    store->ResetCount();
    benchmark::DoNotOptimize(
        ReadCaptureFile(BigCapture(), CaptureKind::Kiss, decoder, InputAccess::RegularFiles));
  }
  state.counters["frames"] = static_cast<double>(store->TlmCount + store->FramesNotStored);
}
BENCHMARK(BM_CoreReaderAlone)->Unit(benchmark::kMillisecond)->Iterations(6);

void BM_WindowLoad(benchmark::State& state) {
  BigCapture();
  // One window, loaded again and again as a user opens files: each load
  // adds its 600,000 lines to the frame log.
  const auto store = std::make_unique<Store>();
  const std::unique_ptr<MainWindow> window = AssembleMainWindow(*store);
  window->show();
  QApplication::processEvents();
  for (auto _ : state) {
    store->ResetCount();
    store->CurrentFile = BigCapture();
    bench::OpenAndWait(*window, store->CurrentFile);
    QApplication::processEvents();  // lays the window out and repaints it once
  }
  state.counters["log_lines"] = static_cast<double>(window->Log().LineCount());
}
BENCHMARK(BM_WindowLoad)->Unit(benchmark::kMillisecond)->Iterations(6);

}  // namespace
}  // namespace orvinel::bench
