#include <QApplication>
#include <memory>

#include "main_window.h"
#include "store.h"

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  QApplication::setApplicationName(QStringLiteral("Orvinel"));
  // Large (about 80 KB), so it lives on the heap for the whole run.
  const auto store = std::make_unique<orvinel::Store>();
  orvinel::MainWindow window(*store);
  window.show();
  return QApplication::exec();
}
