/*
 * Runs a name lookup on a detached thread while the caller's waiter polls an eventfd, so a wait
 * that ends early returns without the answer. The shared Lookup lives until both sides let go of
 * it and frees any addresses that nobody took.
 */
#include "address_lookup.h"

#include <poll.h>
#include <sys/eventfd.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdint>
#include <cstring>
#include <mutex>
#include <thread>

namespace orvinel {
namespace {

// Shared by the waiting thread and the lookup, which may outlive it.
struct Lookup {
  std::mutex mutex;
  bool done = false;
  int status = 0;
  addrinfo* found = nullptr;
  // The thread writes to this counter once its answer is stored, which makes it readable for the
  // waiter's poll.
  const int ready = ::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
  ~Lookup() {
    if (found) ::freeaddrinfo(found);
    if (ready >= 0) ::close(ready);
  }
};

}  // namespace

Result<Addresses> LookUp(const std::string& host, int port, const addrinfo& hints,
                         const ByteSource::Waiter& wait, Resolver resolve) {
  auto lookup = std::make_shared<Lookup>();
  std::thread([lookup, host, service = std::to_string(port), hints, resolve] {
    addrinfo* found = nullptr;
    const int status = resolve(host.c_str(), service.c_str(), &hints, &found);
    const std::lock_guard<std::mutex> lock(lookup->mutex);
    lookup->status = status;
    lookup->found = found;  // freed with the lookup when nobody takes it
    lookup->done = true;
    const std::uint64_t one = 1;
    [[maybe_unused]] const ssize_t written = ::write(lookup->ready, &one, sizeof one);
  }).detach();
  for (;;) {
    {
      const std::lock_guard<std::mutex> lock(lookup->mutex);
      if (lookup->done) break;
    }
    // The done flag is checked again after each wake or 250 ms timeout; only a negative wait gives
    // up.
    if (wait(lookup->ready, POLLIN, std::chrono::milliseconds(250)) < 0)
      return Result<Addresses>::Failed(std::strerror(EINTR));
  }
  const std::lock_guard<std::mutex> lock(lookup->mutex);
  if (lookup->status != 0) return Result<Addresses>::Failed(::gai_strerror(lookup->status));
  Addresses addresses(lookup->found, ::freeaddrinfo);
  // Cleared so that the Lookup's destructor does not free what the returned Addresses now owns.
  lookup->found = nullptr;
  return addresses;
}

}  // namespace orvinel
