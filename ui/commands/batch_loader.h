#pragma once

#include <QList>
#include <QString>

#include "batch_file_list.h"
#include "capture_file.h"
#include "capture_stream.h"
#include "command_views.h"
#include "file_dialog.h"
#include "load_progress.h"
#include "messages.h"
#include "monotonic_clock.h"
#include "store.h"

namespace orvinel {

// The two open commands: reset the panel, let the user choose files, keep
// them in its file list and read them one after another as one batch, the window
// refreshed after each file. Problems are told once the batch has ended.
// A file is read in blocks, and the window handles its events between them:
// keys, menus and repaints come through during a long load, and the user
// can stop the batch.
// Files named on the command line or dropped onto the window are read the
// same way. The dialog starts in the folder of the last batch.
class BatchLoader {
 public:
  BatchLoader(Store& store, BatchView& window, FileDialog& dialog, Messages& messages,
              MonotonicClock clock = SteadyClock());

  // Every chosen file is read as the kind the command names.
  void Open(CaptureKind kind);
  // A batch of the given files (paths as the system's bytes), as if chosen in
  // the open dialog, each read as the kind its content shows. False, and
  // nothing read, while another batch runs.
  bool OpenPaths(const QByteArrayList& paths);
  bool Running() const { return running_; }
  const BatchFileList& Files() const { return list_; }
  // Exit or the close box: the batch ends after the block being read and
  // shows nothing more.
  void Stop() { stopRequested_ = true; }
  // The user's stop: the batch ends after the block being read; what was
  // read stays, and the status line says that the batch was stopped.
  void Cancel() { cancelRequested_ = running_; }

 private:
  // Resets the panel and the count for a new batch; false while one runs.
  bool StartBatch();
  void FillList(const QString& fileName);
  void RememberFolder() const;
  void ReadBatch(CaptureKind kind);
  ReadOutcome ReadOne(CaptureKind kind);
  // Between two blocks: the window's events, and a wait while the archive is
  // behind. False once the batch is to end.
  bool BetweenBlocks(std::uint64_t bytesRead);
  void ReportProblems(const QStringList& failures, const QStringList& withoutTelemetry,
                      const QStringList& longLines, qint64 oversizeFrames);

  Store& store_;
  BatchView& window_;
  BatchFileList list_;  // the last confirmed choice, read again on a cancel
  FileDialog& dialog_;
  Messages& messages_;
  LoadProgress progress_;
  bool running_ = false;
  bool stopRequested_ = false;
  bool cancelRequested_ = false;
};

}  // namespace orvinel
