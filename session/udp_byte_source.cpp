/*
 * Binds a UDP socket for KISS datagrams. The host and port are looked up as passive addresses, and
 * the first address that binds gives the descriptor, which the receiver reads like a stream.
 */
#include "udp_byte_source.h"

#include <netdb.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "address_lookup.h"
#include "connection_status.h"

namespace orvinel {

std::string UdpByteSource::Describe() const {
  return "UDP " + ServerName(host_, port_);
}

Result<int> UdpByteSource::Open(const Waiter& wait) {
  addrinfo hints{};
  hints.ai_family = AF_UNSPEC;
  hints.ai_socktype = SOCK_DGRAM;
  hints.ai_flags = AI_PASSIVE;
  Result<Addresses> found = LookUp(host_, port_, hints, wait);
  if (!found.ok()) return Result<int>::Failed(*found.failure());
  std::string failure;
  int bound = -1;
  // The loop ends at the first bound socket; a socket that fails to bind is closed before the next
  // address is tried.
  for (const addrinfo* at = found.value().get(); at && bound < 0; at = at->ai_next) {
    const int fd = ::socket(at->ai_family, SOCK_DGRAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (fd < 0) {
      failure = std::strerror(errno);
      continue;
    }
    if (::bind(fd, at->ai_addr, at->ai_addrlen) == 0) {
      bound = fd;
    } else {
      failure = std::strerror(errno);
      ::close(fd);
    }
  }
  // When every address fails, failure holds the error of the last one tried.
  if (bound < 0) return Result<int>::Failed(failure);
  return bound;
}

}  // namespace orvinel
