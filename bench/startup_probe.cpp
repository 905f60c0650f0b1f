// Start-up to the first painted window, for timing whole processes:
// "orvinel" builds the main window, "baseline" a bare chart view; either
// quits once its window has been painted for the first time.
#include <QApplication>
#include <QChartView>
#include <QTimer>
#include <cstring>
#include <memory>

#include "main_window.h"
#include "window_assembly.h"

namespace {

class QuitAfterFirstPaint : public QObject {
 protected:
  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() == QEvent::Paint) QTimer::singleShot(0, qApp, &QApplication::quit);
    return false;
  }
};

}  // namespace

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  QuitAfterFirstPaint probe;
  std::unique_ptr<QWidget> window;
  std::unique_ptr<orvinel::Store> store;
  if (argc > 1 && std::strcmp(argv[1], "baseline") == 0) {
    window = std::make_unique<QChartView>();
  } else {
    store = std::make_unique<orvinel::Store>();
    window = orvinel::AssembleMainWindow(*store);
  }
  // The whole window is painted in one pass; the first paint of any of its
  // widgets is followed by the rest before the queued quit runs.
  app.installEventFilter(&probe);
  window->show();
  return QApplication::exec();
}
