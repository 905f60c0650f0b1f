/*
 * Waits on a descriptor together with an eventfd that Wake makes readable. Because nothing here
 * reads the counter back, once it has been woken every later wait returns -1 at once.
 */
#include "wakeable_wait.h"

#include <poll.h>
#include <sys/eventfd.h>
#include <unistd.h>

#include <cstdint>

namespace orvinel {

WakeableWait::WakeableWait() : wake_(::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK)) {}

WakeableWait::~WakeableWait() {
  if (wake_ >= 0) ::close(wake_);
}

int WakeableWait::operator()(int fd, short events, std::chrono::milliseconds timeout) const {
  pollfd watched[2] = {{wake_, POLLIN, 0}, {fd, events, 0}};
  // With fd < 0 only the eventfd is polled, so the call is a sleep that Wake can end.
  const int ready = ::poll(watched, fd >= 0 ? 2 : 1, static_cast<int>(timeout.count()));
  if (ready < 0 || (watched[0].revents & POLLIN) != 0) return -1;
  return ready > 0 ? 1 : 0;
}

void WakeableWait::Wake() {
  const std::uint64_t one = 1;
  // Only the count's being above zero matters: a full counter is woken too.
  [[maybe_unused]] const ssize_t written = ::write(wake_, &one, sizeof one);
}

}  // namespace orvinel
