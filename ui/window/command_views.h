#pragma once

#include <QList>
#include <string>

#include "frame_decoder.h"
#include "load_listener.h"
#include "record_report.h"

class QLineEdit;
class QWidget;

namespace orvinel {

class SnapshotSurface;

// What every command of the window asks of it: a parent for its messages
// and the status line it reports to. The commands see the window only
// through these views.
class CommandView {
 public:
  virtual ~CommandView() = default;
  virtual QWidget* MessageParent() = 0;
  virtual QLineEdit* StatusLine() const = 0;
};

// What a batch of files asks of the window.
class BatchView : public virtual CommandView {
 public:
  // The captions as at the start and every value box empty.
  virtual void ClearPanel() = 0;
  virtual void HideStartHint() = 0;
  virtual void SetOpenCommandsEnabled(bool enabled) = 0;
  virtual FrameDecoder& Decoder() = 0;
  virtual LoadListener& Listener() = 0;
  // A file of the batch is about to be read (its records come from it); the
  // batch is over.
  virtual void StartingFile(const std::string& path) = 0;
  virtual void BatchEnded() = 0;
  // The share of the file being read, in percent, on a bar with a command
  // to stop the batch; -1 takes them away.
  virtual void ShowLoadProgress(int percent) = 0;
  // Whether the records of another block may come now: not while those
  // before it still wait to be archived, so memory stays bounded.
  virtual bool ReadyForMoreRecords() = 0;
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
