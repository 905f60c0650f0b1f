// A KISS server on 127.0.0.1 sending 200,000 beacons as fast as it can, each
// after a binary timestamp frame as gr-satellites sends them, to a connected
// window (decoding, frame log, recording, refresh) against the same bytes
// opened as a capture file by the same window-> The live figure also gives the
// longest time an event waited for the window's event loop during the flood.
#include <benchmark/benchmark.h>

#include <QAction>
#include <QApplication>
#include <QEventLoop>
#include <QSpinBox>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <atomic>
#include <chrono>
#include <fstream>
#include <memory>
#include <thread>

#include "bench_window.h"
#include "capture_file.h"
#include "capture_gen.h"
#include "connect_dialog.h"
#include "kiss_server.h"
#include "live_connection.h"
#include "main_window.h"
#include "window_assembly.h"

namespace orvinel::bench {
namespace {

constexpr int kFrames = 200000;

const std::string& Flood() {
  static const std::string bytes = MakeServerStream(kFrames);
  return bytes;
}

QTemporaryDir& Folder() {
  static QTemporaryDir folder;
  return folder;
}

PlatformServices Services() {
  PlatformServices services;
  services.documentsFolder = Folder().path();
  return services;
}

void BM_WindowOpensTheFloodAsAFile(benchmark::State& state) {
  const std::string path = Folder().filePath(QStringLiteral("flood.kss")).toStdString();
  std::ofstream(path, std::ios::binary) << Flood();
  const auto store = std::make_unique<Store>();
  const std::unique_ptr<MainWindow> window = AssembleMainWindow(*store, Services());
  window->show();
  QApplication::processEvents();
  for (auto _ : state) {
    store->ResetCount();
    store->CurrentFile = path;
    bench::OpenAndWait(*window, path);
    QApplication::processEvents();
  }
  state.counters["frames/s"] =
      benchmark::Counter(static_cast<double>(kFrames) * static_cast<double>(state.iterations()),
                         benchmark::Counter::kIsRate);
}
BENCHMARK(BM_WindowOpensTheFloodAsAFile)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3)
    ->UseRealTime();

void BM_WindowReceivesTheFlood(benchmark::State& state) {
  Flood();  // made before anything is measured
  const auto store = std::make_unique<Store>();
  const std::unique_ptr<MainWindow> window = AssembleMainWindow(*store, Services());
  window->show();
  QApplication::processEvents();

  // Another thread hands the window a small task every millisecond, as
  // input arrives from the display server: the longest that one waited is
  // the longest the window went without processing events.
  QObject receiver;
  std::atomic<bool> probing{true};
  std::atomic<bool> measuring{false};
  std::atomic<std::int64_t> longestWait{0};
  std::thread prober([&] {
    while (probing) {
      const auto posted = std::chrono::steady_clock::now();
      QMetaObject::invokeMethod(
          &receiver,
          [&, posted] {
            const std::int64_t waited = std::chrono::duration_cast<std::chrono::nanoseconds>(
                                            std::chrono::steady_clock::now() - posted)
                                            .count();
            if (measuring && waited > longestWait) longestWait = waited;
          },
          Qt::QueuedConnection);
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
  });

  int run = 0;
  for (auto _ : state) {
    state.PauseTiming();
    testing::KissServer server;
    QTimer::singleShot(0, [&] {
      auto* dialog = qobject_cast<ConnectDialog*>(QApplication::activeModalWidget());
      dialog->HostBox()->setText(QStringLiteral("127.0.0.1"));
      dialog->PortBox()->setValue(server.Port());
      dialog->FileBox()->setText(Folder().filePath(QStringLiteral("live%1.kss").arg(++run)));
      dialog->accept();
    });
    window->findChild<QAction*>(QStringLiteral("MnuConnect"))->trigger();
    server.Send({});  // a job that only waits for the window to connect
    if (!QTest::qWaitFor([&] { return server.Idle(); })) {
      state.SkipWithError("the window did not connect");
      break;
    }
    measuring = true;
    state.ResumeTiming();

    server.Send(Flood());
    // The application's own loop, as a user's window runs it; the last
    // refresh always comes, so it ends there.
    QEventLoop loop;
    const auto done = QObject::connect(window->Live(), &LiveConnection::StatusChanged, [&] {
      if (window->Live()->FramesReceived() == kFrames) loop.quit();
    });
    QTimer::singleShot(600000, &loop, [&] {
      state.SkipWithError("frames were lost");
      loop.quit();
    });
    loop.exec();
    QObject::disconnect(done);

    state.PauseTiming();
    measuring = false;
    window->Disconnect();
    state.ResumeTiming();
  }
  state.counters["frames/s"] =
      benchmark::Counter(static_cast<double>(kFrames) * static_cast<double>(state.iterations()),
                         benchmark::Counter::kIsRate);
  probing = false;
  prober.join();
  QCoreApplication::sendPostedEvents(&receiver);
  state.counters["longest_wait_ms"] = static_cast<double>(longestWait) / 1e6;
  state.counters["frames"] = static_cast<double>(window->Live()->FramesReceived());
}
BENCHMARK(BM_WindowReceivesTheFlood)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

}  // namespace
}  // namespace orvinel::bench
