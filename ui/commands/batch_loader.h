#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <memory>

#include "batch_file_list.h"
#include "batch_reading.h"
#include "capture_file.h"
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
// The files are read on a thread of their own and their records come to
// the window block by block: keys, menus and repaints come through during
// a long load, and the user can stop the batch.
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
  void Stop();
  // The user's stop: the batch ends after the block being read; what was
  // read stays, and the status line says that the batch was stopped.
  void Cancel();

 private:
  // What a batch has met so far, told at its end.
  struct Tally {
    QStringList failures;
    QStringList withoutTelemetry;
    QStringList longLines;
    qint64 oversizeFrames = 0;
    std::string lastRead;  // the exports go beside it, never beside a file that failed
    std::int64_t framesInFile = 0;
    std::string rxTimeOfFile;      // in force when the file's reading began
    int shown = 0;                 // files whose reading the window has shown begin
    std::uint64_t bytesShown = 0;  // of the file being shown
    bool cutShort = false;         // the user stopped the batch while the file was shown
  };

  // Resets the panel and the count for a new batch; false while one runs.
  bool StartBatch();
  void FillList(const QString& fileName);
  void RememberFolder() const;
  void ReadBatch(CaptureKind kind);
  void FileStarting(int index, const std::string& rxTime);
  void BlockRead(const ReadBlock& block);
  void FileRead(int index, const ReadOutcome& outcome, std::optional<std::uint64_t> stoppedAt);
  void Finished(const std::string& rxTime);
  void ReportProblems();

  Store& store_;
  BatchView& window_;
  BatchFileList list_;  // the last confirmed choice, read again on a cancel
  FileDialog& dialog_;
  Messages& messages_;
  LoadProgress progress_;
  std::vector<BatchFile> files_;  // of the batch being read
  std::unique_ptr<BatchReading> reading_;
  Tally tally_;
  bool running_ = false;
  bool stopRequested_ = false;
  bool cancelRequested_ = false;
  // What the reading gives after the user's stop is not shown: the window
  // keeps what it showed when the user stopped it.
  bool showingFile_ = false;
};

}  // namespace orvinel
