/*
 * Runs a batch of capture files. Open and OpenPaths first clear the panel and the count through
 * StartBatch, then fill the sorted list from the dialog's choice or from given paths. ReadBatch
 * hands the paths to a BatchReading, whose handlers call FileStarting, BlockRead and FileRead for
 * each file and Finished once at the end. The tally collects what each file showed and what
 * failed, and ReportProblems tells all of it in one warning. Stop silences the window for the rest
 * of the batch. Cancel keeps the records read so far and names where reading ended.
 */
#include "batch_loader.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "capture_file.h"
#include "user_settings.h"

namespace orvinel {
namespace {

const QString kCaption = QStringLiteral("Orvinel");

// A KISS kind offers *.kss first; any other kind, Unknown included, offers *.txt first. All Files
// comes second in both cases.
QList<FileFilter> FiltersFor(CaptureKind kind) {
  const FileFilter all{QStringLiteral("All Files (*.*)"), {QStringLiteral("*.*")}};
  if (kind == CaptureKind::Kiss)
    return {{QStringLiteral("KISS Files (*.kss)"), {QStringLiteral("*.kss")}}, all};
  return {{QStringLiteral("Text Files (*.txt)"), {QStringLiteral("*.txt")}}, all};
}

}  // namespace

BatchLoader::BatchLoader(Store& store, BatchView& window, FileDialog& dialog, Messages& messages,
                         MonotonicClock clock)
    : store_(store),
      window_(window),
      dialog_(dialog),
      messages_(messages),
      progress_(window, std::move(clock)) {}

bool BatchLoader::StartBatch() {
  // One batch at a time: the window keeps handling events between files.
  if (running_) return false;
  window_.ClearPanel();
  store_.ResetCount();
  return true;
}

void BatchLoader::Open(CaptureKind kind) {
  if (!StartBatch()) return;
  const FileChoice choice =
      dialog_.ChooseFiles(window_.MessageParent(), FiltersFor(kind), RememberedOpenFolder());
  // The panel and count were already reset by StartBatch, yet nothing is read.
  if (choice.outcome == FileChoice::Outcome::TooMany) {
    messages_.Show(window_.MessageParent(), kCaption,
                   QStringLiteral("Es wurden zu viele Dateien ausgewählt!"), MessageIcon::None);
    return;
  }
  // A cancel reads the last confirmed choice again.
  if (choice.outcome == FileChoice::Outcome::Chosen) {
    FillList(choice.fileName);
    RememberFolder();
  }
  ReadBatch(kind);
}

bool BatchLoader::OpenPaths(const QByteArrayList& paths) {
  if (!StartBatch()) return false;
  list_.Clear();
  // Relative paths are joined to the current folder as bytes; "a.kss" with current folder "/data"
  // becomes "/data/a.kss".
  const QByteArray folder = QFile::encodeName(QDir::currentPath());
  for (const QByteArray& path : paths)
    list_.AddSorted(path.startsWith('/') ? path : folder + '/' + path);
  RememberFolder();
  ReadBatch(CaptureKind::Unknown);
  return true;
}

void BatchLoader::RememberFolder() const {
  // Remembers the folder of the first file in the sorted order, not in the order chosen.
  if (list_.Count() > 0) RememberOpenFolder(QFileInfo(list_.Entry(0)).absolutePath());
}

void BatchLoader::FillList(const QString& fileName) {
  list_.Clear();
  if (!fileName.contains(QChar(u'\0'))) {
    list_.AddSorted(QFile::encodeName(fileName));
    return;
  }
  // The folder, then each name after one NUL; a folder that ends in "/"
  // still gets one, as the classic dialog's callers did.
  const QStringList pieces = fileName.split(QChar(u'\0'));
  // With fileName "/d", NUL, "a.kss", NUL, "b.kss", pieces[0] is the folder and the list gets
  // "/d/a.kss" and "/d/b.kss".
  for (qsizetype k = 1; k < pieces.size(); ++k)
    list_.AddSorted(QFile::encodeName(pieces[0] + u'/' + pieces[k]));
}

void BatchLoader::Stop() {
  stopRequested_ = true;
  // Outside a batch only the flag is set; ReadBatch clears it again.
  if (reading_) reading_->Stop();
}

void BatchLoader::Cancel() {
  // Acts once per batch and only while one runs.
  if (!running_ || cancelRequested_) return;
  cancelRequested_ = true;
  // Records whether a file was on display; Finished uses this to say "while reading" rather than
  // "before reading".
  tally_.cutShort = showingFile_;
  reading_->Stop();
}

void BatchLoader::ReadBatch(CaptureKind kind) {
  running_ = true;
  stopRequested_ = false;
  cancelRequested_ = false;
  showingFile_ = false;
  tally_ = Tally();
  progress_.StartBatch();
  if (list_.Count() > 0) window_.HideStartHint();
  window_.SetOpenCommandsEnabled(false);
  files_.clear();
  // Every file gets the same kind; OpenPaths passes Unknown.
  for (int k = 0; k < list_.Count(); ++k) files_.push_back({list_.Path(k).toStdString(), kind});
  // The old reading is destroyed before the new one is made, so at most one exists at a time.
  reading_.reset();  // the last batch's, done
  reading_ = std::make_unique<BatchReading>(
      files_, window_.ReceptionTime(),
      BatchReading::Handlers{
          [this](int index, const std::string& rxTime) { FileStarting(index, rxTime); },
          [this](const ReadBlock& block) { BlockRead(block); },
          [this](int index, const ReadOutcome& outcome, std::optional<std::uint64_t> stoppedAt) {
            FileRead(index, outcome, stoppedAt);
          },
          [this](const std::string& rxTime) { Finished(rxTime); }});
}

void BatchLoader::FileStarting(int index, const std::string& rxTime) {
  if (stopRequested_ || cancelRequested_) return;  // the window shows nothing more
  ++tally_.shown;
  showingFile_ = true;
  tally_.bytesShown = 0;
  const QString path = list_.Entry(index);
  // Set to this file's bytes now; on failure FileRead restores the last file read in full.
  store_.CurrentFile = files_[static_cast<std::size_t>(index)].path;
  window_.ShowStatus(path);
  window_.ShowHourglass();
  progress_.StartFile(path, static_cast<std::uint64_t>(QFileInfo(path).size()));
  tally_.framesInFile = 0;
  tally_.rxTimeOfFile = rxTime;
}

void BatchLoader::BlockRead(const ReadBlock& block) {
  if (stopRequested_ || cancelRequested_) return;
  // Kept per block so that a cancel can report how far the display got.
  tally_.bytesShown = block.bytesRead;
  StoreBlock(store_, block);
  window_.AppendLog(block.log);
  // Frames that did not fit the table are counted too, so a full table does not put the file among
  // those without telemetry.
  tally_.framesInFile += static_cast<std::int64_t>(block.records.size()) + block.notStored;
  progress_.Read(block.bytesRead);
}

void BatchLoader::FileRead(int index, const ReadOutcome& result,
                           std::optional<std::uint64_t> stoppedAt) {
  // Only the file the window was showing when the user stopped is told, as
  // far as it was shown.
  if (stopRequested_ || !showingFile_) return;
  showingFile_ = false;
  // On a cancel during display, the point reported is the last block shown, not where the reader
  // stopped.
  if (cancelRequested_ && tally_.cutShort) stoppedAt = tally_.bytesShown;
  const QString path = list_.Entry(index);
  const BatchFile& file = files_[static_cast<std::size_t>(index)];
  if (result.ok()) {
    tally_.lastRead = store_.CurrentFile;
    window_.ShowStatus(path);
    // A file stopped part of the way has not shown what it holds.
    if (tally_.framesInFile == 0 && !cancelRequested_) tally_.withoutTelemetry << path;
  } else {
    tally_.failures << path + QStringLiteral(": ") +
                           QString::fromLocal8Bit(result.failure->c_str());
    // The status goes back to the last file that was read without failure.
    store_.CurrentFile = tally_.lastRead;
    window_.ShowStatus(QFile::decodeName(QByteArray::fromStdString(tally_.lastRead)));
  }
  tally_.oversizeFrames += result.oversizeFrames;
  for (const std::int64_t number : result.longLines.numbers)
    tally_.longLines << QStringLiteral("%1: line %2").arg(path).arg(number);
  // Only the line numbers given are listed. With a count of 12 and 10 numbers, one more entry
  // reads "2 more lines".
  if (const std::int64_t more =
          result.longLines.count - static_cast<std::int64_t>(result.longLines.numbers.size());
      more > 0)
    tally_.longLines << QStringLiteral("%1: %2 more lines").arg(path).arg(more);
  window_.LoadFinished();
  // What the window shows of it, also of a file that failed part of the way.
  if (tally_.framesInFile > 0 && !stopRequested_)
    window_.FileRead(file, tally_.rxTimeOfFile, stoppedAt, tally_.framesInFile);
}

void BatchLoader::Finished(const std::string& rxTime) {
  window_.SetReceptionTime(rxTime);
  progress_.EndBatch();
  window_.SetOpenCommandsEnabled(true);
  running_ = false;
  window_.BatchEnded();
  // After Stop the reception time and the controls are restored, but no status or message is
  // shown.
  if (stopRequested_) return;
  if (cancelRequested_) {
    QString stopped;
    // The cancel came between files; shown counts the files started, so entry shown is the next
    // one. With 2 of 5 started, the third file is named.
    if (!tally_.cutShort && tally_.shown < list_.Count()) {
      store_.CurrentFile = tally_.lastRead;  // nothing of this one was read
      stopped = QStringLiteral("Stopped before reading %1; the records read until then are kept")
                    .arg(list_.Entry(tally_.shown));
    } else {
      // The max guards against shown being 0, which would make the index -1.
      stopped = QStringLiteral("Stopped while reading %1; the records read until then are kept")
                    .arg(list_.Entry(std::max(tally_.shown, 1) - 1));
    }
    window_.ShowStatus(stopped);
  }
  ReportProblems();
}

void BatchLoader::ReportProblems() {
  const QStringList& failures = tally_.failures;
  const QStringList& withoutTelemetry = tally_.withoutTelemetry;
  const QStringList& longLines = tally_.longLines;
  const qint64 oversizeFrames = tally_.oversizeFrames;
  QStringList parts;
  if (!failures.isEmpty())
    parts << QStringLiteral("These files could not be read:\n") + failures.join(u'\n');
  if (!longLines.isEmpty())
    parts << QStringLiteral(
                 "These lines are longer than 16 MiB and were skipped; the rest of their files "
                 "was read:\n") +
                 longLines.join(u'\n');
  if (!withoutTelemetry.isEmpty())
    parts << QStringLiteral("No telemetry frame was found in these files:\n") +
                 withoutTelemetry.join(u'\n');
  // Singular and plural wording are chosen by the count; 0 adds nothing.
  if (store_.FramesNotStored == 1)
    parts << QStringLiteral(
                 "1 telemetry frame did not fit into the table of %1 records and was not kept.")
                 .arg(kTableSlots);
  else if (store_.FramesNotStored > 1)
    parts << QStringLiteral(
                 "%1 telemetry frames did not fit into the table of %2 records and were not kept.")
                 .arg(store_.FramesNotStored)
                 .arg(kTableSlots);
  if (oversizeFrames == 1)
    parts << QStringLiteral("1 frame longer than %1 bytes was skipped.").arg(kMaxFrameLength);
  else if (oversizeFrames > 1)
    parts << QStringLiteral("%1 frames longer than %2 bytes were skipped.")
                 .arg(oversizeFrames)
                 .arg(kMaxFrameLength);
  // When every list and count is empty, no message appears.
  if (!parts.isEmpty())
    messages_.Show(window_.MessageParent(), kCaption, parts.join(QStringLiteral("\n\n")),
                   MessageIcon::Warning);
}

}  // namespace orvinel
