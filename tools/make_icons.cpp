// Writes the program's icon into a hicolor icon theme at the sizes desktops
// ask for, drawn by the program's own artwork: make_icons FOLDER
#include <QDir>
#include <QGuiApplication>

#include "artwork.h"

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");  // run at build time, without a display
  QGuiApplication app(argc, argv);
  if (argc < 2) return 2;
  for (const int size : {16, 22, 24, 32, 48, 64, 128, 256}) {
    const QString folder =
        QStringLiteral("%1/hicolor/%2x%2/apps").arg(QString::fromLocal8Bit(argv[1])).arg(size);
    if (!QDir().mkpath(folder) ||
        !orvinel::IconImage(size).save(folder + QStringLiteral("/orvinel.png"), "png"))
      return 1;
  }
  return 0;
}
