#include "live_session.h"

#include <netdb.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <vector>

namespace orvinel::cli {
namespace {

constexpr std::chrono::seconds kRetryInterval(5);
constexpr std::chrono::seconds kConnectTimeout(10);
constexpr std::size_t kReadPiece = 256 * 1024;

}  // namespace

std::string ServerText(const LiveOptions& live) {
  const bool bracketed = live.host.find(':') != std::string::npos;
  return (bracketed ? "[" + live.host + "]" : live.host) + ":" + std::to_string(live.port);
}

LiveSession::LiveSession(const Options& options, RecordOutput& output,
                         const volatile std::sig_atomic_t& stopRequested)
    : options_(options),
      live_(*options.live),
      output_(output),
      stopRequested_(stopRequested),
      terminal_(!options.quiet && ::isatty(STDERR_FILENO)),
      capture_(decoder_) {
  if (live_.duration)
    end_ = Clock::now() + std::chrono::duration_cast<Clock::duration>(
                              std::chrono::duration<double>(*live_.duration));
  // Blocked from here on, also in the recording's thread started later: a
  // signal waits for the next Wait, which lets it through.
  sigset_t stopSignals;
  sigemptyset(&stopSignals);
  sigaddset(&stopSignals, SIGINT);
  sigaddset(&stopSignals, SIGTERM);
  sigprocmask(SIG_BLOCK, &stopSignals, &waitMask_);
  sigdelset(&waitMask_, SIGINT);
  sigdelset(&waitMask_, SIGTERM);
}

LiveSession::~LiveSession() {
  recording_.reset();
  sigprocmask(SIG_SETMASK, &waitMask_, nullptr);
}

Failure LiveSession::CreateRecording() {
  recording_ = std::make_unique<RecordingFile>(live_.record, [this](const std::string& reason) {
    // On the recording's thread; told once.
    if (!recordingFailed_.exchange(true))
      std::fprintf(stderr, "orvinel-export: %s: %s; the records still go to the output\n",
                   live_.record.c_str(), reason.c_str());
  });
  return recording_->Create();
}

bool LiveSession::Ending() const {
  return stopRequested_ != 0 || (end_ && Clock::now() >= *end_);
}

void LiveSession::Say(const std::string& text) {
  if (options_.quiet) return;
  if (countShown_) std::fputs("\r\033[K", stderr);
  countShown_ = false;
  std::fprintf(stderr, "orvinel-export: %s\n", text.c_str());
}

void LiveSession::ShowCount() {
  const Clock::time_point now = Clock::now();
  if (!terminal_ || now - lastCount_ < std::chrono::milliseconds(250)) return;
  lastCount_ = now;
  std::fprintf(stderr, "\r%lld frames received\033[K",
               static_cast<long long>(capture_.FramesReceived()));
  std::fflush(stderr);
  countShown_ = true;
}

int LiveSession::Wait(int fd, short events, std::chrono::milliseconds timeout) {
  if (end_) {
    const auto left = std::chrono::ceil<std::chrono::milliseconds>(*end_ - Clock::now());
    timeout = std::max(std::chrono::milliseconds(0), std::min(timeout, left));
  }
  pollfd watched{fd, events, 0};
  const timespec limit{static_cast<time_t>(timeout.count() / 1000),
                       static_cast<long>(timeout.count() % 1000) * 1000000};
  const int ready = ::ppoll(&watched, fd >= 0 ? 1 : 0, &limit, &waitMask_);
  if (ready < 0) return -1;
  return ready > 0 ? 1 : 0;
}

LiveSummary LiveSession::Run() {
  const std::string server = ServerText(live_);
  while (!Ending() && !summary_.outputFailed) {
    Say("connecting to " + server);
    std::string failure;
    const int fd = Connect(failure);
    if (fd >= 0) {
      summary_.serverReached = true;
      Say("connected to " + server + ", recording to " + live_.record);
      capture_.StartAgain();
      failure = Receive(fd);
      ::close(fd);
      if (!failure.empty())
        Say("connection to " + server + " lost: " + failure + "; retrying in 5 s");
    } else if (!Ending()) {
      Say("cannot connect to " + server + ": " + failure + "; retrying in 5 s");
    }
    if (Ending() || summary_.outputFailed) break;
    const Clock::time_point retry = Clock::now() + kRetryInterval;
    while (!Ending() && Clock::now() < retry)
      Wait(-1, 0, std::chrono::ceil<std::chrono::milliseconds>(retry - Clock::now()));
  }
  if (countShown_) std::fputs("\r\033[K", stderr);
  recording_->Drain();
  summary_.recordingFailed = recordingFailed_;
  summary_.frames = capture_.FramesReceived();
  summary_.oversizeFrames = capture_.OversizeFrames();
  return summary_;
}

int LiveSession::Connect(std::string& failure) {
  addrinfo hints{};
  hints.ai_family = AF_UNSPEC;
  hints.ai_socktype = SOCK_STREAM;
  addrinfo* found = nullptr;
  const int looked =
      ::getaddrinfo(live_.host.c_str(), std::to_string(live_.port).c_str(), &hints, &found);
  if (looked != 0) {
    failure = ::gai_strerror(looked);
    return -1;
  }
  int connected = -1;
  for (const addrinfo* at = found; at && connected < 0 && !Ending(); at = at->ai_next) {
    const int fd = ::socket(at->ai_family, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (fd < 0) {
      failure = std::strerror(errno);
      continue;
    }
    int error = ::connect(fd, at->ai_addr, at->ai_addrlen) == 0 ? 0 : errno;
    if (error == EINPROGRESS) {
      const int ready = Wait(fd, POLLOUT, kConnectTimeout);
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
    }
  }
  ::freeaddrinfo(found);
  return connected;
}

std::string LiveSession::Receive(int fd) {
  std::vector<std::uint8_t> piece(kReadPiece);
  while (!Ending() && !summary_.outputFailed) {
    // Wakes now and then to see whether the duration is over.
    if (Wait(fd, POLLIN, std::chrono::milliseconds(1000)) <= 0) continue;
    const ssize_t got = ::read(fd, piece.data(), piece.size());
    if (got == 0) return "the server closed the connection";
    if (got < 0) {
      if (errno == EINTR || errno == EAGAIN) continue;
      return std::strerror(errno);
    }
    Feed(piece.data(), static_cast<std::size_t>(got));
  }
  return {};
}

TlmRecord* LiveSession::NextRecord() {
  return summary_.outputFailed ? nullptr : &record_;
}

void LiveSession::RecordComplete() {
  if (output_.Write(record_, live_.record))
    summary_.outputFailed = true;
  else
    ++unflushed_;
}

void LiveSession::Feed(const std::uint8_t* data, std::size_t size) {
  std::string recorded;
  capture_.Feed(data, size, recorded);
  // The records of what was read are out before the next wait for the server:
  // one write for them, not one for each.
  if (!summary_.outputFailed && unflushed_ > 0) {
    if (output_.Flush())
      summary_.outputFailed = true;
    else
      summary_.records += unflushed_;
  }
  unflushed_ = 0;
  recording_->Append(recorded);
  ShowCount();
}

}  // namespace orvinel::cli
