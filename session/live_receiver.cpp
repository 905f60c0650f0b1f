/*
 * Runs a live pass's receiving loop. Run opens the ByteSource again and again until the ending
 * callback returns true. Receive reads each opened descriptor until the source fails or the pass
 * ends, and hands the bytes to the listener. Every wait goes through the injected waiter, so a
 * waker can cut short a read poll, a retry pause or a wait for room. The lost flag carries over
 * from one try to the next and decides whether a failed open is told as a loss or as a failure to
 * connect.
 */
#include "live_receiver.h"

#include <poll.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <vector>

#include "connection_status.h"
#include "live_capture.h"

namespace orvinel {
namespace {

// The receiver wakes this often to see whether the pass is over.
constexpr std::chrono::milliseconds kWake(250);
// Between looks while the records wait to be kept.
constexpr std::chrono::milliseconds kWaitForRoom(5);

}  // namespace

LiveReceiver::LiveReceiver(ByteSource& source, ReceiverListener& listener, ByteSource::Waiter wait,
                           std::function<bool()> ending, Settings settings)
    : source_(source),
      listener_(listener),
      wait_(std::move(wait)),
      ending_(std::move(ending)),
      settings_(std::move(settings)) {}

bool LiveReceiver::Run() {
  using Clock = std::chrono::steady_clock;
  const std::string name = source_.Describe();
  bool reached = false;
  bool lost = false;  // a connection was up and is not back yet
  while (!ending_()) {
    listener_.Told(ConnectingText(name));
    const Result<int> opened = source_.Open(wait_);
    if (opened.ok()) {
      reached = true;
      lost = false;
      listener_.Connected();
      listener_.Told(ConnectedText(name, settings_.recording));
      // An empty Failure means the pass ended rather than the source failing, so nothing is told
      // as lost.
      const Failure why = Receive(opened.value());
      ::close(opened.value());
      if (why) {
        lost = true;
        listener_.Told(LostText(name, *why, settings_.retryText));
      }
    } else if (!ending_()) {
      const std::string& why = *opened.failure();
      listener_.Told(lost ? LostText(name, why, settings_.retryText)
                          : CannotConnectText(name, why, settings_.retryText));
    }
    // The pause also follows a lost connection, so a source that drops at once is reopened no more
    // often than every retry interval.
    const Clock::time_point next = Clock::now() + settings_.retry;
    while (!ending_() && Clock::now() < next)
      wait_(-1, 0, std::chrono::ceil<std::chrono::milliseconds>(next - Clock::now()));
  }
  return reached;
}

Failure LiveReceiver::Receive(int fd) {
  std::vector<std::uint8_t> piece(kReadPiece);
  while (!ending_()) {
    // While the listener is not ready, nothing is read, so the bytes stay queued in the source.
    if (!listener_.ReadyForMore()) {
      wait_(-1, 0, kWaitForRoom);
      continue;
    }
    // A timeout and a wake both land here; the loop's check of ending_ then tells them apart.
    if (wait_(fd, POLLIN, kWake) <= 0) {
      listener_.Idle();
      continue;
    }
    const ssize_t got = ::read(fd, piece.data(), piece.size());
    if (got == 0) {
      // A zero-byte read is only an end when the source has text for it; otherwise, as for an
      // empty datagram, reading goes on.
      if (auto ended = source_.EndedText()) return ended;
      continue;
    }
    if (got < 0) {
      if (errno == EINTR || errno == EAGAIN) continue;
      return source_.FailedReadText(errno);
    }
    listener_.Received(piece.data(), static_cast<std::size_t>(got));
  }
  // Runs only once the pass is ending, so the bytes already queued are not dropped.
  ReadWhatIsHeld(fd, piece);
  return {};
}

void LiveReceiver::ReadWhatIsHeld(int fd, std::vector<std::uint8_t>& piece) {
  int held = 0;
  // FIONREAD counts what is queued now; bytes arriving later are not waited for, and a failed
  // ioctl reads nothing.
  if (::ioctl(fd, FIONREAD, &held) != 0) return;
  auto left = static_cast<std::size_t>(std::max(held, 0));
  while (left > 0) {
    const ssize_t got = ::read(fd, piece.data(), std::min(left, piece.size()));
    if (got <= 0) return;
    listener_.Received(piece.data(), static_cast<std::size_t>(got));
    // The min keeps left from wrapping below zero if a read returns more than was counted.
    left -= std::min(left, static_cast<std::size_t>(got));
  }
}

}  // namespace orvinel
