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

// The file-open dialog the open commands use; tests put a scripted one in.
class FileDialog {
 public:
  virtual ~FileDialog() = default;
  // Several files can be chosen; the first filter is in force at first.
  virtual FileChoice ChooseFiles(QWidget* parent, const QList<FileFilter>& filters) = 0;
};

// A file name matches a pattern whatever the case of either; "*.*" matches
// every name, names without a dot included.
bool MatchesFilter(const QString& fileName, const QStringList& patterns);

// The chosen files in the classic form, or nothing when it does not fit the room.
FileChoice ChoiceFor(const QString& folder, const QStringList& names);

// The dialog on Qt's own file dialog, with the filtering above.
class QtFileDialog : public FileDialog {
 public:
  FileChoice ChooseFiles(QWidget* parent, const QList<FileFilter>& filters) override;
};

}  // namespace orvinel
