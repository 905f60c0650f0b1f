#include "batch_loader.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <chrono>
#include <exception>
#include <new>
#include <thread>

#include "capture_file.h"
#include "user_settings.h"

namespace orvinel {
namespace {

const QString kCaption = QStringLiteral("Orvinel");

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
  const QByteArray folder = QFile::encodeName(QDir::currentPath());
  for (const QByteArray& path : paths)
    list_.AddSorted(path.startsWith('/') ? path : folder + '/' + path);
  RememberFolder();
  ReadBatch(CaptureKind::Unknown);
  return true;
}

void BatchLoader::RememberFolder() const {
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
  for (qsizetype k = 1; k < pieces.size(); ++k)
    list_.AddSorted(QFile::encodeName(pieces[0] + u'/' + pieces[k]));
}

ReadOutcome BatchLoader::ReadOne(CaptureKind kind) {
  // Nothing in a batch may end the program: what a reader throws fails its file.
  try {
    return ReadCaptureFile(store_.CurrentFile, kind, window_.Decoder(), window_.Listener(),
                           InputAccess::RegularFiles,
                           [this](std::uint64_t bytes) { return BetweenBlocks(bytes); });
  } catch (const std::bad_alloc&) {
    return {"not enough memory to read it", 0, {}};
  } catch (const std::exception& error) {
    return {error.what(), 0, {}};
  }
}

bool BatchLoader::BetweenBlocks(std::uint64_t bytesRead) {
  progress_.Read(bytesRead);
  QCoreApplication::processEvents();
  while (!window_.ReadyForMoreRecords() && !stopRequested_ && !cancelRequested_) {
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
    QCoreApplication::processEvents();
  }
  return !stopRequested_ && !cancelRequested_;
}

void BatchLoader::ReadBatch(CaptureKind kind) {
  running_ = true;
  stopRequested_ = false;
  cancelRequested_ = false;
  progress_.StartBatch();
  if (list_.Count() > 0) window_.HideStartHint();
  window_.SetOpenCommandsEnabled(false);
  QStringList failures;
  QStringList withoutTelemetry;
  QStringList longLines;
  qint64 oversizeFrames = 0;
  // The exports go beside the last file that was read, never beside one that failed.
  std::string lastRead;
  QString stopped;  // what the status line says when the user stops the batch
  const int count = list_.Count();
  for (int k = 0; k < count; ++k) {
    const QString path = list_.Entry(k);
    store_.CurrentFile = list_.Path(k).toStdString();
    window_.StatusLine()->setText(path);
    QCoreApplication::processEvents();  // repaint before the file is read
    if (stopRequested_ || cancelRequested_) {
      store_.CurrentFile = lastRead;  // nothing of this one was read
      stopped = QStringLiteral("Stopped before reading %1; the records read until then are kept")
                    .arg(path);
      break;
    }

    const auto telemetryFrames = [this] { return store_.TlmCount + store_.FramesNotStored; };
    const auto framesBefore = telemetryFrames();
    window_.StartingFile(store_.CurrentFile);
    progress_.StartFile(path, static_cast<std::uint64_t>(QFileInfo(path).size()));
    const ReadOutcome result = ReadOne(kind);
    if (result.ok()) {
      lastRead = store_.CurrentFile;
      window_.StatusLine()->setText(path);
      // A file stopped part of the way has not shown what it holds.
      if (telemetryFrames() == framesBefore && !cancelRequested_) withoutTelemetry << path;
    } else {
      failures << path + QStringLiteral(": ") + QString::fromLocal8Bit(result.failure->c_str());
      store_.CurrentFile = lastRead;
      window_.StatusLine()->setText(QFile::decodeName(QByteArray::fromStdString(lastRead)));
    }
    oversizeFrames += result.oversizeFrames;
    for (const std::int64_t number : result.longLines.numbers)
      longLines << QStringLiteral("%1: line %2").arg(path).arg(number);
    if (const std::int64_t more =
            result.longLines.count - static_cast<std::int64_t>(result.longLines.numbers.size());
        more > 0)
      longLines << QStringLiteral("%1: %2 more lines").arg(path).arg(more);
    if (cancelRequested_) {
      stopped = QStringLiteral("Stopped while reading %1; the records read until then are kept")
                    .arg(path);
      break;
    }
  }
  progress_.EndBatch();
  window_.SetOpenCommandsEnabled(true);
  running_ = false;
  window_.BatchEnded();
  if (stopRequested_) return;
  if (cancelRequested_) window_.StatusLine()->setText(stopped);
  ReportProblems(failures, withoutTelemetry, longLines, oversizeFrames);
}

void BatchLoader::ReportProblems(const QStringList& failures, const QStringList& withoutTelemetry,
                                 const QStringList& longLines, qint64 oversizeFrames) {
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
  if (!parts.isEmpty())
    messages_.Show(window_.MessageParent(), kCaption, parts.join(QStringLiteral("\n\n")),
                   MessageIcon::Warning);
}

}  // namespace orvinel
