#pragma once

#include <QByteArrayList>
#include <QString>
#include <QStringList>
#include <string>

namespace orvinel {

// What the command line asks of the program: orvinel [--history] [FILE...],
// --help and --version as GNU programs have them.
struct StartOptions {
  enum class Action { Start, Help, Version, Error };
  Action action = Action::Start;
  QByteArrayList files;  // read as one batch at start, as the system's bytes
  bool history = false;  // the History window opens too
  QString text;          // the help, the version or the error
};

// Reads the arguments (argv's bytes), the program's name first. It needs no
// application object, so --help and --version work without a display.
StartOptions ParseStartOptions(const QByteArrayList& arguments);

// Whether Qt can be given a display: a platform is named (-platform,
// QT_QPA_PLATFORM), or DISPLAY or WAYLAND_DISPLAY is set.
bool HasDisplay(int argc, char** argv);

// Where the export tool, which needs no display, is for this program: beside
// it once installed, in cli/ of its build folder.
std::string ExportToolPlace();

}  // namespace orvinel
