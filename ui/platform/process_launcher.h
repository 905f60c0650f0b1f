#pragma once

#include <QString>
#include <QStringList>

namespace orvinel {

// Starts an outside program without waiting for it; tests record the calls.
class ProcessLauncher {
 public:
  virtual ~ProcessLauncher() = default;
  // False when the program cannot be found or started.
  virtual bool StartDetached(const QString& program, const QStringList& arguments) = 0;
};

// Looks for the program in the given folder first, then on the PATH, and
// starts it with its arguments as a list: no shell, nothing split into words.
class QtProcessLauncher : public ProcessLauncher {
 public:
  explicit QtProcessLauncher(QString programFolder) : programFolder_(std::move(programFolder)) {}
  bool StartDetached(const QString& program, const QStringList& arguments) override;

  // The program's full path, or empty when it is nowhere to be found.
  static QString FindProgram(const QString& program, const QString& firstFolder);

 private:
  QString programFolder_;
};

}  // namespace orvinel
