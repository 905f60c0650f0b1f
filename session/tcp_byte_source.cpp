/*
 * Connects a TCP stream to a KISS server. The host and port are looked up through the wakeable
 * waiter, then each address is tried in order with a non-blocking connect until one succeeds. The
 * error of the last failed address becomes the failure text.
 */
#include "tcp_byte_source.h"

#include <netdb.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "address_lookup.h"
#include "connection_status.h"

namespace orvinel {
namespace {

constexpr std::chrono::seconds kConnectTimeout(10);

}  // namespace

std::string TcpByteSource::Describe() const {
  return ServerName(host_, port_);
}

std::optional<std::string> TcpByteSource::EndedText() const {
  return std::string(kServerClosed);
}

Result<int> TcpByteSource::Open(const Waiter& wait) {
  addrinfo hints{};
  hints.ai_family = AF_UNSPEC;
  hints.ai_socktype = SOCK_STREAM;
  Result<Addresses> found = LookUp(host_, port_, hints, wait);
  if (!found.ok()) return Result<int>::Failed(*found.failure());
  std::string failure;
  int connected = -1;
  for (const addrinfo* at = found.value().get(); at && connected < 0; at = at->ai_next) {
    const int fd = ::socket(at->ai_family, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (fd < 0) {
      failure = std::strerror(errno);
      continue;
    }
    int error = ::connect(fd, at->ai_addr, at->ai_addrlen) == 0 ? 0 : errno;
    // A non-blocking connect usually reports EINPROGRESS. Once the socket is writable, SO_ERROR
    // gives the outcome.
    if (error == EINPROGRESS) {
      const int ready = wait(fd, POLLOUT, kConnectTimeout);
      socklen_t size = sizeof error;
      if (ready > 0)
        ::getsockopt(fd, SOL_SOCKET, SO_ERROR, &error, &size);
      else
        error = ready == 0 ? ETIMEDOUT : EINTR;
    }
    if (error == 0) {
      const int on = 1;
      ::setsockopt(fd, SOL_SOCKET, SO_KEEPALIVE, &on, sizeof on);
      connected = fd;
    } else {
      failure = std::strerror(error);
      ::close(fd);
      // Stops at once instead of trying the remaining addresses, so a waker is not held up by
      // their timeouts.
      if (error == EINTR) break;  // the session ends
    }
  }
  if (connected < 0) return Result<int>::Failed(failure);
  return connected;
}

}  // namespace orvinel
