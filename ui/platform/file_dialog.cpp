#include "file_dialog.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QLineEdit>

namespace orvinel {
namespace {

// Qt's model reads "*.*" as "names with a dot"; the classic dialog meant
// every file by it.
QStringList ModelPatterns(const QStringList& patterns) {
  QStringList result;
  for (const QString& pattern : patterns)
    result << (pattern == QLatin1String("*.*") ? QStringLiteral("*") : pattern);
  return result;
}

QString WithHome(const QString& name) {
  if (name == u'~') return QDir::homePath();
  if (name.startsWith(QLatin1String("~/"))) return QDir::homePath() + name.mid(1);
  return name;
}

// The names typed into the file-name field: each in double quotes, or the
// whole text as one name; a relative name lies in the dialog's folder.
QStringList TypedPaths(const QString& text, const QDir& folder) {
  QStringList names;
  if (!text.contains(u'"')) {
    names << text;
  } else {
    const QStringList pieces = text.split(u'"');
    for (qsizetype k = 1; k < pieces.size(); k += 2) names << pieces[k];
  }
  QStringList paths;
  for (const QString& name : names)
    if (!name.isEmpty()) paths << QDir::cleanPath(folder.absoluteFilePath(WithHome(name)));
  paths.removeDuplicates();
  return paths;
}

// The deepest folder that holds every path.
QString CommonFolder(const QStringList& paths) {
  QStringList common = QFileInfo(paths[0]).absolutePath().split(u'/');
  for (const QString& path : paths) {
    const QStringList parts = QFileInfo(path).absolutePath().split(u'/');
    qsizetype same = 0;
    while (same < common.size() && same < parts.size() && common[same] == parts[same]) ++same;
    common.resize(same);
  }
  const QString folder = common.join(u'/');
  return folder.isEmpty() ? QStringLiteral("/") : folder;
}

}  // namespace

FileChoice ChoiceFor(const QStringList& paths) {
  if (paths.isEmpty()) return {FileChoice::Outcome::Cancelled, {}};
  QString fileName;
  if (paths.size() == 1) {
    fileName = paths[0];
  } else {
    const QString folder = CommonFolder(paths);
    fileName = folder;
    for (const QString& path : paths)
      fileName += QChar(u'\0') + QDir(folder).relativeFilePath(path);
  }
  if (fileName.size() > kNameRoom) return {FileChoice::Outcome::TooMany, {}};
  return {FileChoice::Outcome::Chosen, fileName};
}

FileChoice QtFileDialog::ChooseFiles(QWidget* parent, const QList<FileFilter>& filters,
                                     const QString& startFolder) {
  QFileDialog dialog(parent);
  if (!startFolder.isEmpty() && QFileInfo(startFolder).isDir()) dialog.setDirectory(startFolder);
  dialog.setOption(QFileDialog::DontUseNativeDialog);  // its own model is filtered below
  dialog.setFileMode(QFileDialog::ExistingFiles);
  dialog.setAcceptMode(QFileDialog::AcceptOpen);
  QStringList descriptions;
  for (const FileFilter& filter : filters) descriptions << filter.description;
  dialog.setNameFilters(descriptions);

  // Qt applies the chosen filter's patterns to its model, case-sensitively
  // on Linux; the model is then given the filter's patterns in any case.
  auto* files = dialog.findChild<QFileSystemModel*>();
  const auto useFilter = [&filters, files](qsizetype k) {
    if (!files || k < 0 || k >= filters.size()) return;
    files->setFilter(files->filter() & ~QDir::CaseSensitive);
    files->setNameFilters(ModelPatterns(filters[k].patterns));
  };
  useFilter(0);
  QObject::connect(
      &dialog, &QFileDialog::filterSelected, &dialog,
      [&descriptions, useFilter](const QString& text) { useFilter(descriptions.indexOf(text)); });
  if (dialog.exec() != QDialog::Accepted) return {FileChoice::Outcome::Cancelled, {}};

  // The file-name field is what the user chose: clicks fill it with the
  // selected names, and typed names stand in it as typed. The dialog's own
  // selection, which it builds while the names are typed, can miss some.
  const auto* typed = dialog.findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
  const QStringList paths = typed && !typed->text().trimmed().isEmpty()
                                ? TypedPaths(typed->text(), dialog.directory())
                                : dialog.selectedFiles();
  return ChoiceFor(paths);
}

QString QtFileDialog::ChooseRecordingFile(QWidget* parent, const QList<FileFilter>& filters,
                                          const QString& proposed) {
  QFileDialog dialog(parent);
  dialog.setOption(QFileDialog::DontUseNativeDialog);
  dialog.setOption(QFileDialog::DontConfirmOverwrite);
  dialog.setFileMode(QFileDialog::AnyFile);
  dialog.setAcceptMode(QFileDialog::AcceptSave);
  dialog.setDefaultSuffix(QStringLiteral("kss"));
  QStringList descriptions;
  for (const FileFilter& filter : filters) descriptions << filter.description;
  dialog.setNameFilters(descriptions);
  // The proposed folder may not be made yet: the dialog starts in the
  // nearest one that is.
  QDir folder = QFileInfo(proposed).absoluteDir();
  while (!folder.exists() && folder.cdUp()) {
  }
  dialog.setDirectory(folder);
  dialog.selectFile(QFileInfo(proposed).fileName());
  if (dialog.exec() != QDialog::Accepted) return {};
  return dialog.selectedFiles().value(0);
}

QString QtFileDialog::ChooseFileToWrite(QWidget* parent, const QList<FileFilter>& filters,
                                        const QString& proposed) {
  QFileDialog dialog(parent);
  dialog.setOption(QFileDialog::DontUseNativeDialog);
  dialog.setFileMode(QFileDialog::AnyFile);
  dialog.setAcceptMode(QFileDialog::AcceptSave);
  QStringList descriptions;
  for (const FileFilter& filter : filters) descriptions << filter.description;
  dialog.setNameFilters(descriptions);
  const auto suffixOf = [&filters, &descriptions](const QString& chosen) {
    const qsizetype k = descriptions.indexOf(chosen);
    const QString pattern =
        k >= 0 && !filters[k].patterns.isEmpty() ? filters[k].patterns[0] : QString();
    return pattern.startsWith(QStringLiteral("*.")) ? pattern.mid(2) : QString();
  };
  dialog.setDefaultSuffix(suffixOf(descriptions.value(0)));
  QObject::connect(
      &dialog, &QFileDialog::filterSelected, &dialog,
      [&dialog, suffixOf](const QString& chosen) { dialog.setDefaultSuffix(suffixOf(chosen)); });
  dialog.setDirectory(QFileInfo(proposed).absoluteDir());
  dialog.selectFile(QFileInfo(proposed).fileName());
  if (dialog.exec() != QDialog::Accepted) return {};
  return dialog.selectedFiles().value(0);
}

}  // namespace orvinel
