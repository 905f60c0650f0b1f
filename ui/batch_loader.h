#pragma once

#include <QList>
#include <QString>

#include "file_dialog.h"
#include "kiss_reader.h"
#include "messages.h"
#include "store.h"

namespace orvinel {

class MainWindow;
class SortedList;

enum class InputKind { Kiss, HexDump };

// The two open commands: reset the panel, let the user choose files, keep
// them in List3 and read them one after another as one batch, the window
// refreshed after each file. Problems are told once the batch has ended.
class BatchLoader {
 public:
  BatchLoader(Store& store, MainWindow& window, SortedList& list, FileDialog& dialog,
              Messages& messages);

  void Open(InputKind kind);
  bool Running() const { return running_; }
  // Exit or the close box: the batch ends before its next file and shows nothing more.
  void Stop() { stopRequested_ = true; }

 private:
  void FillList(const QString& fileName);
  void ReadBatch(InputKind kind);
  ReadResult ReadOne(InputKind kind);
  void ReportProblems(const QStringList& failures, qint64 oversizeFrames);

  Store& store_;
  MainWindow& window_;
  SortedList& list_;
  FileDialog& dialog_;
  Messages& messages_;
  bool running_ = false;
  bool stopRequested_ = false;
};

}  // namespace orvinel
