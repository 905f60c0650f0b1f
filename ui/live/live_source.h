#pragma once

#include <QObject>
#include <QString>
#include <memory>

#include "connect_dialog.h"

namespace orvinel {

// Where the bytes of a live pass come from, on the window's event loop:
// opened, read while bytes are ready, until it fails or is lost. A new
// source is one class behind this seam plus a choice in the connect dialog.
class LiveSource : public QObject {
  Q_OBJECT

 public:
  using QObject::QObject;

  // Starts opening: Opened or Failed follows.
  virtual void Open() = 0;
  // Closes at once; no signal follows.
  virtual void Abort() = 0;
  virtual qint64 Read(char* data, qint64 size) = 0;
  virtual qint64 BytesAvailable() const = 0;
  // What the frames come from, as the status line names it: "localhost:8001".
  virtual QString Describe() const = 0;

 signals:
  void Opened();
  void ReadyRead();
  // Why it could not be opened, or why it was lost once open.
  void Failed(const QString& reason);
};

// The source the connect dialog chose: the KISS TCP server or the serial TNC.
std::unique_ptr<LiveSource> MakeLiveSource(const LiveTarget& target);

}  // namespace orvinel
