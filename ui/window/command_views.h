#pragma once

#include <QList>
#include <optional>
#include <string>

#include "batch_reader.h"
#include "record_report.h"

class QWidget;

namespace orvinel {

class SnapshotSurface;

// What every command of the window asks of it: a parent for its messages
// and a text for the status line. The commands see the window only
// through these views.
class CommandView {
 public:
  virtual ~CommandView() = default;
  virtual QWidget* MessageParent() = 0;
  // `fromStart`: a text longer than the line shows its start, not its end.
  virtual void ShowStatus(const QString& text, bool fromStart = false) = 0;
};

// What a batch of files asks of the window.
class BatchView : public virtual CommandView {
 public:
  // The captions as at the start and every value box empty.
  virtual void ClearPanel() = 0;
  virtual void HideStartHint() = 0;
  virtual void SetOpenCommandsEnabled(bool enabled) = 0;
  // The reception time in force: a batch starts from it and leaves its own.
  virtual std::string ReceptionTime() const = 0;
  virtual void SetReceptionTime(const std::string& rxTime) = 0;
  // A file is being read: the busy pointer. It has been read: the window
  // shows what it gave.
  virtual void ShowHourglass() = 0;
  virtual void LoadFinished() = 0;
  // The frame log's lines of a block, at the end of the log.
  virtual void AppendLog(const LogLines& lines) = 0;
  // A file of the batch was read from `rxTime` on (up to `stoppedAt` when
  // the user stopped it), giving `frames` telemetry frames: the archive reads
  // it too.
  virtual void FileRead(const BatchFile& file, const std::string& rxTime,
                        std::optional<std::uint64_t> stoppedAt, std::int64_t frames) = 0;
  virtual void BatchEnded() = 0;
  // The share of the file being read, in percent, on a bar with a command
  // to stop the batch; -1 takes them away.
  virtual void ShowLoadProgress(int percent) = 0;
};

// What the exports ask: the record on display, as the panel shows it.
class ExportView : public virtual CommandView {
 public:
  virtual bool RecordOnDisplay() const = 0;
  virtual PanelTexts DisplayedTexts() const = 0;
};

// What the window's picture asks.
class SnapshotView : public virtual CommandView {
 public:
  // The controls left out of the picture ("B" and "S").
  virtual QList<QWidget*> HiddenForPicture() const = 0;
  virtual QWidget* ClientArea() const = 0;
  virtual SnapshotSurface* Surface() const = 0;
};

}  // namespace orvinel
