/*
 * Wraps a QTcpSocket as a LiveSource. Open starts connecting, a completed connection turns on
 * keepalive and emits Opened, new bytes are forwarded as ReadyRead, and any socket error emits
 * Failed. A server that closes the connection gets the fixed kServerClosed text; every other error
 * gets the socket's own message.
 */
#include "tcp_source.h"

#include "connection_status.h"

namespace orvinel {
namespace {

// Beyond this, the socket stops reading and the server's sending is held back.
constexpr qint64 kReadBuffer = 1024 * 1024;

}  // namespace

TcpSource::TcpSource(ServerAddress server) : server_(std::move(server)) {
  socket_.setReadBufferSize(kReadBuffer);
  connect(&socket_, &QTcpSocket::connected, this, [this] {
    // Set once connected, so the system probes an idle connection whose peer has gone silent.
    socket_.setSocketOption(QAbstractSocket::KeepAliveOption, 1);
    emit Opened();
  });
  connect(&socket_, &QTcpSocket::readyRead, this, &LiveSource::ReadyRead);
  connect(&socket_, &QTcpSocket::errorOccurred, this, [this](QAbstractSocket::SocketError error) {
    // The text is built from the view's data and size, since a string view need not end in a null.
    emit Failed(error == QAbstractSocket::RemoteHostClosedError
                    ? QString::fromLatin1(kServerClosed.data(),
                                          static_cast<qsizetype>(kServerClosed.size()))
                    : socket_.errorString());
  });
}

void TcpSource::Open() {
  socket_.connectToHost(server_.host, server_.port);
}

void TcpSource::Abort() {
  // Closes at once and drops what was still buffered.
  socket_.abort();
}

qint64 TcpSource::Read(char* data, qint64 size) {
  return socket_.read(data, size);
}

qint64 TcpSource::BytesAvailable() const {
  return socket_.bytesAvailable();
}

QString TcpSource::Describe() const {
  return QString::fromStdString(ServerName(server_.host.toStdString(), server_.port));
}

}  // namespace orvinel
