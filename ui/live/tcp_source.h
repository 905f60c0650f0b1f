/*
 * Declares the LiveSource for a KISS TCP server: it holds the server's address and the socket that
 * Open connects and Read reads from.
 */
#pragma once

#include <QTcpSocket>

#include "live_source.h"

namespace orvinel {

// A KISS TCP server (gr-satellites' --kiss_server, direwolf).
class TcpSource : public LiveSource {
  Q_OBJECT

 public:
  explicit TcpSource(ServerAddress server);

  void Open() override;
  void Abort() override;
  qint64 Read(char* data, qint64 size) override;
  qint64 BytesAvailable() const override;
  QString Describe() const override;

 private:
  ServerAddress server_;
  QTcpSocket socket_;
};

}  // namespace orvinel
