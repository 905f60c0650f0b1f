#pragma once

#include <QList>
#include <QString>

#include "batch_file_list.h"
#include "capture_file.h"
#include "capture_stream.h"
#include "command_views.h"
#include "file_dialog.h"
#include "messages.h"
#include "store.h"

namespace orvinel {

// The two open commands: reset the panel, let the user choose files, keep
// them in its file list and read them one after another as one batch, the window
// refreshed after each file. Problems are told once the batch has ended.
// Files named on the command line or dropped onto the window are read the
// same way. The dialog starts in the folder of the last batch.
class BatchLoader {
 public:
  BatchLoader(Store& store, BatchView& window, FileDialog& dialog, Messages& messages);

  // Every chosen file is read as the kind the command names.
  void Open(CaptureKind kind);
  // A batch of the given files (paths as the system's bytes), as if chosen in
  // the open dialog, each read as the kind its content shows. False, and
  // nothing read, while another batch runs.
  bool OpenPaths(const QByteArrayList& paths);
  bool Running() const { return running_; }
  const BatchFileList& Files() const { return list_; }
  // Exit or the close box: the batch ends before its next file and shows nothing more.
  void Stop() { stopRequested_ = true; }

 private:
  // Resets the panel and the count for a new batch; false while one runs.
  bool StartBatch();
  void FillList(const QString& fileName);
  void RememberFolder() const;
  void ReadBatch(CaptureKind kind);
  ReadOutcome ReadOne(CaptureKind kind);
  void ReportProblems(const QStringList& failures, const QStringList& withoutTelemetry,
                      qint64 oversizeFrames);

  Store& store_;
  BatchView& window_;
  BatchFileList list_;  // the last confirmed choice, read again on a cancel
  FileDialog& dialog_;
  Messages& messages_;
  bool running_ = false;
  bool stopRequested_ = false;
};

}  // namespace orvinel
