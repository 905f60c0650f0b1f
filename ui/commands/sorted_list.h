#pragma once

#include <QByteArray>
#include <QListWidget>

namespace orvinel {

// List3: the hidden list of the last confirmed choice of files, in the
// reading order of a batch (the export tool's --sort order: full paths,
// Unicode case folded, ties broken by the exact bytes). Each entry keeps the
// path as the bytes the system gave, so a name that is not UTF-8 still opens;
// its text is for reading.
class SortedList : public QListWidget {
  Q_OBJECT

 public:
  explicit SortedList(QWidget* parent);
  void AddSorted(const QByteArray& path);
  QString Entry(int k) const { return item(k)->text(); }
  QByteArray Path(int k) const;
};

}  // namespace orvinel
