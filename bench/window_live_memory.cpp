// Memory of a window connected to a KISS server that floods it with beacons
// (each after a binary timestamp frame) and then closes: how far the peak
// grows during the flood against 64 MiB + 16 bytes a frame, and what stays
// after Disconnect. The server is a process of its own, so its buffers do
// not count. Runs offscreen: orvinel_window_live_memory [frames, 10000000]
#include <arpa/inet.h>
#include <netinet/in.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QAction>
#include <QApplication>
#include <QEventLoop>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTimer>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <memory>

#include "capture_gen.h"
#include "connect_dialog.h"
#include "live_connection.h"
#include "main_window.h"
#include "process_memory.h"
#include "window_assembly.h"

namespace {

constexpr int kChunkFrames = 100000;

// Sends frames beacons to the first client in chunks of the same bytes, then
// closes; runs in the child process.
[[noreturn]] void Serve(int listener, long frames) {
  const std::string chunk = orvinel::bench::MakeServerStream(kChunkFrames);
  const int client = ::accept(listener, nullptr, nullptr);
  for (long sent = 0; client >= 0 && sent < frames; sent += kChunkFrames)
    for (std::size_t done = 0; done < chunk.size();) {
      const ssize_t wrote = ::send(client, chunk.data() + done, chunk.size() - done, MSG_NOSIGNAL);
      if (wrote <= 0) ::_exit(1);
      done += static_cast<std::size_t>(wrote);
    }
  ::_exit(0);
}

}  // namespace

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QTemporaryDir home;
  qputenv("XDG_CONFIG_HOME", home.filePath(QStringLiteral("config")).toUtf8());
  qputenv("XDG_DATA_HOME", home.filePath(QStringLiteral("data")).toUtf8());
  const long frames =
      argc > 1 ? std::strtol(argv[1], nullptr, 10) / kChunkFrames * kChunkFrames : 10'000'000;

  const int listener = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t length = sizeof address;
  if (::bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
      ::listen(listener, 1) != 0 ||
      ::getsockname(listener, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
    std::perror("server");
    return 1;
  }
  const pid_t server = ::fork();
  if (server == 0) Serve(listener, frames);
  ::close(listener);

  QApplication app(argc, argv);
  orvinel::PlatformServices services;
  services.documentsFolder = home.path();
  const auto store = std::make_unique<orvinel::Store>();
  const std::unique_ptr<orvinel::MainWindow> window = orvinel::AssembleMainWindow(*store, services);
  window->show();
  QApplication::processEvents();
  const double before = orvinel::bench::ResidentMiB();
  const double peakBefore = orvinel::bench::PeakMiB();

  QTimer::singleShot(0, [&] {
    auto* dialog = qobject_cast<orvinel::ConnectDialog*>(QApplication::activeModalWidget());
    dialog->HostBox()->setText(QStringLiteral("127.0.0.1"));
    dialog->PortBox()->setValue(ntohs(address.sin_port));
    dialog->FileBox()->setText(home.filePath(QStringLiteral("flood.kss")));
    dialog->accept();
  });
  window->findChild<QAction*>(QStringLiteral("MnuConnect"))->trigger();
  QEventLoop loop;
  QObject::connect(window->Live(), &orvinel::LiveConnection::StatusChanged, [&] {
    if (window->Live()->FramesReceived() >= frames) loop.quit();
  });
  loop.exec();
  const double peakGrowth = orvinel::bench::PeakMiB() - std::max(before, peakBefore);
  window->Disconnect();
  QApplication::processEvents();
  const double kept = orvinel::bench::ResidentMiB() - before;
  ::kill(server, SIGTERM);
  ::waitpid(server, nullptr, 0);

  const double limit = 64 + 16.0 * static_cast<double>(frames) / 1048576.0;
  std::printf(
      "%ld frames received; peak grew by %.1f MiB (limit 64 MiB + 16 B a frame = %.1f MiB); "
      "%.1f MiB kept after Disconnect\n",
      static_cast<long>(window->Live()->FramesReceived()), peakGrowth, limit, kept);
  return 0;
}
