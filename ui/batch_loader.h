#pragma once

#include <QList>
#include <QString>
#include <functional>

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
// Files named on the command line or dropped onto the window are read the
// same way. The dialog starts in the folder of the last batch.
class BatchLoader {
 public:
  BatchLoader(Store& store, MainWindow& window, SortedList& list, FileDialog& dialog,
              Messages& messages);

  void Open(InputKind kind);
  // A batch of the given files, as if chosen in the open dialog; a ".txt"
  // file is read as a hex-dump log, any other as a KISS capture. False, and
  // nothing read, while another batch runs.
  bool OpenPaths(const QStringList& paths);
  bool Running() const { return running_; }
  // Exit or the close box: the batch ends before its next file and shows nothing more.
  void Stop() { stopRequested_ = true; }

 private:
  // Resets the panel and the count for a new batch; false while one runs.
  bool StartBatch();
  void FillList(const QString& fileName);
  void RememberFolder() const;
  void ReadBatch(const std::function<InputKind(const QString&)>& kindOf);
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
