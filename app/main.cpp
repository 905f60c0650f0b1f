#include <QApplication>
#include <QTimer>
#include <cstdio>
#include <memory>

#include "start_options.h"
#include "store.h"
#include "window_assembly.h"

namespace {

QByteArrayList Arguments(int argc, char** argv) {
  QByteArrayList arguments;
  for (int k = 0; k < argc; ++k) arguments << QByteArray(argv[k]);
  return arguments;
}

}  // namespace

int main(int argc, char** argv) {
  using orvinel::StartOptions;
  // Help, version and mistakes need no display: they are answered before
  // Qt opens one.
  const StartOptions options = orvinel::ParseStartOptions(Arguments(argc, argv));
  switch (options.action) {
    case StartOptions::Action::Help:
    case StartOptions::Action::Version:
      std::fputs(options.text.toLocal8Bit().constData(), stdout);
      return 0;
    case StartOptions::Action::Error:
      std::fprintf(stderr, "orvinel: %s\nTry 'orvinel --help' for more information.\n",
                   options.text.toLocal8Bit().constData());
      return 2;
    case StartOptions::Action::Start:
      break;
  }

  // Qt aborts when it finds no display; say what to do instead.
  if (!orvinel::HasDisplay(argc, argv)) {
    std::fprintf(stderr,
                 "orvinel: cannot open a display (DISPLAY is not set); to convert captures "
                 "without one, use %s\n",
                 orvinel::ExportToolPlace().c_str());
    return 1;
  }
  QApplication app(argc, argv);
  QApplication::setApplicationName(QStringLiteral("Orvinel"));
  QApplication::setOrganizationName(QStringLiteral("Orvinel"));
  QApplication::setDesktopFileName(QStringLiteral("org.orvinel.Orvinel"));

  // Large (about 80 KB), so it lives on the heap for the whole run.
  const auto store = std::make_unique<orvinel::Store>();
  const std::unique_ptr<orvinel::MainWindow> window = orvinel::AssembleMainWindow(*store);
  window->show();
  if (options.history) window->ShowHistory();
  if (!options.files.isEmpty())
    QTimer::singleShot(0, window.get(),
                       [shown = window.get(), &options] { shown->OpenFiles(options.files); });
  return QApplication::exec();
}
