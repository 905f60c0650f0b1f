#pragma once

#include <QString>
#include <QStringList>

namespace orvinel {

// What the command line asks of the program: orvinel [FILE...], --help and
// --version as GNU programs have them.
struct StartOptions {
  enum class Action { Start, Help, Version, Error };
  Action action = Action::Start;
  QStringList files;  // read as one batch at start
  QString text;       // the help, the version or the error
};

// Reads the arguments, the program's name first. It needs no application
// object, so --help and --version work without a display.
StartOptions ParseStartOptions(const QStringList& arguments);

}  // namespace orvinel
