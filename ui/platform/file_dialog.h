#pragma once

#include <QString>
#include <QStringList>

class QWidget;

namespace orvinel {

// What the open dialog gives back: the chosen names in the classic form
// (one full path; or the folder, then each name after one NUL), a cancel,
// or a choice too long for the name room.
struct FileChoice {
  enum class Outcome { Chosen, Cancelled, TooMany };
  Outcome outcome = Outcome::Cancelled;
  QString fileName;
};

// One filter pair as the dialog lists it: a description and its patterns.
struct FileFilter {
  QString description;  // shown as it stands, e.g. "KISS Files (*.kss)"
  QStringList patterns;
};

inline constexpr int kNameRoom = 2048;  // characters for the folder and all chosen names

// The file dialogs of the open commands and of the connect dialog; tests
// put a scripted one in.
class FileDialog {
 public:
  virtual ~FileDialog() = default;
  // Several files can be chosen; the first filter is in force at first. The
  // dialog starts in startFolder where that exists.
  virtual FileChoice ChooseFiles(QWidget* parent, const QList<FileFilter>& filters,
                                 const QString& startFolder) = 0;
  // One file to record to, new or existing (it is appended to, so no
  // question about replacing it); proposed is chosen at first. Empty for a cancel.
  virtual QString ChooseRecordingFile(QWidget* parent, const QList<FileFilter>& filters,
                                      const QString& proposed) = 0;
  // One file to write, replacing an existing one only once the user agreed;
  // the chosen filter's first pattern gives a name without one its
  // extension. Empty for a cancel.
  virtual QString ChooseFileToWrite(QWidget* parent, const QList<FileFilter>& filters,
                                    const QString& proposed) = 0;
};

// Full paths of chosen files in the classic form: one path as it stands;
// several as the deepest folder that holds them all, then each path below it.
// TooMany when that does not fit the name room.
FileChoice ChoiceFor(const QStringList& paths);

// The dialog on Qt's own file dialog. Patterns match names in any case and
// "*.*" matches every name, names without a dot included.
class QtFileDialog : public FileDialog {
 public:
  FileChoice ChooseFiles(QWidget* parent, const QList<FileFilter>& filters,
                         const QString& startFolder) override;
  QString ChooseRecordingFile(QWidget* parent, const QList<FileFilter>& filters,
                              const QString& proposed) override;
  QString ChooseFileToWrite(QWidget* parent, const QList<FileFilter>& filters,
                            const QString& proposed) override;
};

}  // namespace orvinel
