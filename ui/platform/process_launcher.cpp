/*
 * Finds a program by file path, first in a given folder and then on the PATH, and starts it
 * detached.
 */
#include "process_launcher.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>

namespace orvinel {

QString QtProcessLauncher::FindProgram(const QString& program, const QString& firstFolder) {
  const QFileInfo beside(QDir(firstFolder).filePath(program));
  if (beside.isFile() && beside.isExecutable()) return beside.absoluteFilePath();
  return QStandardPaths::findExecutable(program);
}

bool QtProcessLauncher::StartDetached(const QString& program, const QStringList& arguments) {
  const QString path = FindProgram(program, programFolder_);
  // An empty path, meaning the program was found nowhere, returns false before any start is tried.
  return !path.isEmpty() && QProcess::startDetached(path, arguments);
}

}  // namespace orvinel
