#include "file_dialog.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QRegularExpression>
#include <QSortFilterProxyModel>

namespace orvinel {
namespace {

// Filters the dialog's view by the patterns of the chosen filter, in any case.
// Qt's own name filter is case-sensitive on Linux and reads "*.*" as "names
// with a dot", so it is left to match everything and this proxy decides.
class PatternProxy : public QSortFilterProxyModel {
 public:
  void SetPatterns(const QStringList& patterns) {
    patterns_ = patterns;
    invalidateFilter();
  }

 protected:
  bool filterAcceptsRow(int row, const QModelIndex& parent) const override {
    const auto* files = qobject_cast<const QFileSystemModel*>(sourceModel());
    if (!files) return true;
    const QModelIndex index = files->index(row, 0, parent);
    return files->isDir(index) || MatchesFilter(files->fileName(index), patterns_);
  }

 private:
  QStringList patterns_;
};

}  // namespace

bool MatchesFilter(const QString& fileName, const QStringList& patterns) {
  for (const QString& pattern : patterns) {
    if (pattern == QLatin1String("*.*") || pattern == QLatin1String("*")) return true;
    const QRegularExpression wildcard(QRegularExpression::wildcardToRegularExpression(pattern),
                                      QRegularExpression::CaseInsensitiveOption);
    if (wildcard.match(fileName).hasMatch()) return true;
  }
  return false;
}

FileChoice ChoiceFor(const QString& folder, const QStringList& names) {
  if (names.isEmpty()) return {FileChoice::Outcome::Cancelled, {}};
  QString fileName;
  if (names.size() == 1) {
    fileName = QDir(folder).filePath(names[0]);
  } else {
    fileName = folder;
    for (const QString& name : names) fileName += QChar(u'\0') + name;
  }
  if (fileName.size() > kNameRoom) return {FileChoice::Outcome::TooMany, {}};
  return {FileChoice::Outcome::Chosen, fileName};
}

FileChoice QtFileDialog::ChooseFiles(QWidget* parent, const QList<FileFilter>& filters) {
  QFileDialog dialog(parent);
  dialog.setOption(QFileDialog::DontUseNativeDialog);  // the proxy needs Qt's own dialog
  dialog.setFileMode(QFileDialog::ExistingFiles);
  dialog.setAcceptMode(QFileDialog::AcceptOpen);
  QStringList descriptions;
  for (const FileFilter& filter : filters) descriptions << filter.description;
  dialog.setNameFilters(descriptions);

  auto* proxy = new PatternProxy;  // the dialog takes ownership
  dialog.setProxyModel(proxy);
  auto* files = dialog.findChild<QFileSystemModel*>();
  // Qt applies the chosen filter to its model first; it is then lifted, and
  // the proxy filters by the chosen filter's patterns instead.
  const auto useFilter = [&filters, proxy, files](qsizetype k) {
    if (files) files->setNameFilters({});
    if (k >= 0 && k < filters.size()) proxy->SetPatterns(filters[k].patterns);
  };
  useFilter(0);
  QObject::connect(
      &dialog, &QFileDialog::filterSelected, proxy,
      [&descriptions, useFilter](const QString& text) { useFilter(descriptions.indexOf(text)); });
  if (dialog.exec() != QDialog::Accepted) return {FileChoice::Outcome::Cancelled, {}};

  const QStringList paths = dialog.selectedFiles();
  if (paths.isEmpty()) return {FileChoice::Outcome::Cancelled, {}};
  const QString folder = QFileInfo(paths[0]).absolutePath();
  QStringList names;
  for (const QString& path : paths) names << QFileInfo(path).fileName();
  return ChoiceFor(folder, names);
}

}  // namespace orvinel
