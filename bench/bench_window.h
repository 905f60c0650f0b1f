// Stand-ins for the user in the window's benchmarks: a file dialog that
// chooses given files, and messages nobody reads.
#pragma once

#include <QApplication>
#include <QDir>
#include <QStringList>

#include "file_dialog.h"
#include "main_window.h"
#include "messages.h"

namespace orvinel::bench {

// Until the batch the window reads on its own thread has been shown, the
// window's events handled meanwhile as in the program.
inline void WaitForBatch(const MainWindow& window) {
  while (window.BatchRunning()) QApplication::processEvents(QEventLoop::WaitForMoreEvents);
}

// Opens the files as if named on the command line and waits for the batch.
inline void OpenAndWait(MainWindow& window, const std::string& path) {
  window.OpenFiles({QByteArray::fromStdString(path)});
  WaitForBatch(window);
}

class ChosenFolder : public FileDialog {
 public:
  explicit ChosenFolder(QStringList names, QString folder)
      : names_(std::move(names)), folder_(std::move(folder)) {}
  FileChoice ChooseFiles(QWidget*, const QList<FileFilter>&, const QString&) override {
    QStringList paths;
    for (const QString& name : names_) paths << QDir(folder_).filePath(name);
    return ChoiceFor(paths);
  }
  QString ChooseRecordingFile(QWidget*, const QList<FileFilter>&, const QString&) override {
    return {};
  }
  QString ChooseFileToWrite(QWidget*, const QList<FileFilter>&, const QString&) override {
    return {};
  }

 private:
  QStringList names_;
  QString folder_;
};

class SilentMessages : public Messages {
 public:
  void Show(QWidget*, const QString&, const QString&, MessageIcon) override {}
  bool Ask(QWidget*, const QString&, const QString&) override { return true; }
};

}  // namespace orvinel::bench
