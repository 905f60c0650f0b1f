// Renders the main window after "Open KISS File" has loaded the given
// captures, and saves the picture: render_window OUT.png CAPTURE...
#include <QAction>
#include <QApplication>
#include <QFileInfo>
#include <memory>

#include "file_dialog.h"
#include "main_window.h"
#include "messages.h"
#include "window_assembly.h"

namespace {

// Answers the open dialog with the captures named on the command line.
class ChosenFiles : public orvinel::FileDialog {
 public:
  explicit ChosenFiles(QStringList paths) : paths_(std::move(paths)) {}
  orvinel::FileChoice ChooseFiles(QWidget*, const QList<orvinel::FileFilter>&,
                                  const QString&) override {
    QStringList paths;
    for (const QString& path : paths_) paths << QFileInfo(path).absoluteFilePath();
    return orvinel::ChoiceFor(paths);
  }
  QString ChooseRecordingFile(QWidget*, const QList<orvinel::FileFilter>&,
                              const QString&) override {
    return {};
  }
  QString ChooseFileToWrite(QWidget*, const QList<orvinel::FileFilter>&, const QString&) override {
    return {};
  }

 private:
  QStringList paths_;
};

}  // namespace

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  const QStringList args = QApplication::arguments();
  if (args.size() < 3) return 2;
  ChosenFiles dialog(args.mid(2));
  orvinel::QtMessages messages;
  const auto store = std::make_unique<orvinel::Store>();
  const std::unique_ptr<orvinel::MainWindow> window =
      orvinel::AssembleMainWindow(*store, {&dialog, &messages, nullptr, {}, {}, {}, {}, {}});
  window->show();
  window->findChild<QAction*>(QStringLiteral("MnuOpenKISSFile"))->trigger();
  window->Browser()->setValue(window->Browser()->maximum() / 2);
  QApplication::processEvents();
  return window->grab().save(args[1]) ? 0 : 1;
}
