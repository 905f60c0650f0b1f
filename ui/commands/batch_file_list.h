#pragma once

#include <QByteArray>
#include <QString>
#include <vector>

namespace orvinel {

// The files of the last confirmed choice, in the reading order of a batch
// (the export tool's --sort order: full paths, Unicode case folded, ties
// broken by the exact bytes). Each keeps its path as the bytes the system
// gave, so a name that is not UTF-8 still opens; its text is for reading.
class BatchFileList {
 public:
  void AddSorted(const QByteArray& path);
  void Clear() { files_.clear(); }
  int Count() const { return static_cast<int>(files_.size()); }
  QString Entry(int k) const { return files_[static_cast<std::size_t>(k)].text; }
  QByteArray Path(int k) const { return files_[static_cast<std::size_t>(k)].path; }

 private:
  struct File {
    QByteArray path;
    QByteArray order;  // the form the reading order compares
    QString text;
  };
  std::vector<File> files_;
};

}  // namespace orvinel
