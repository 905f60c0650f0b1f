#pragma once

#include <QSerialPort>
#include <QTimer>

#include "live_source.h"

namespace orvinel {

// A TNC that speaks KISS on a serial line (USB or Bluetooth serial), or a
// software modem's pseudo-terminal: 8N1 at the chosen speed, with RTS/CTS
// flow control only when chosen. Opening again after a loss reopens it.
class SerialSource : public LiveSource {
  Q_OBJECT

 public:
  explicit SerialSource(SerialLine line);

  void Open() override;
  void Abort() override;
  qint64 Read(char* data, qint64 size) override;
  qint64 BytesAvailable() const override;
  QString Describe() const override;

 private:
  void OpenNow();
  QString OpenFailureText() const;

  SerialLine line_;
  QSerialPort port_;
  QTimer openSoon_;  // Opened or Failed come after Open returns, as for a server
};

}  // namespace orvinel
