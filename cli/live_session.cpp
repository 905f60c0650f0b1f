/*
 * Runs a live pass. The constructor blocks SIGINT and SIGTERM and builds the byte source, and
 * CreateRecording opens the capture file. Run then hands control to a LiveReceiver, which waits
 * through Wait and calls back Connected, Received, Idle and Told. Received feeds the bytes to the
 * capture, whose decoder calls Take for each record; records are flushed once per read, bytes are
 * appended to the recording, and the archive is committed at most every second, or every retry
 * interval while it holds. The stop signals get through only inside ppoll, so a stop is seen
 * between reads.
 */
#include "live_session.h"

#include <poll.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <vector>

#include "archive_shortfall.h"
#include "connection_status.h"

namespace orvinel::cli {

LiveSession::LiveSession(const Options& options, RecordOutput* output, ArchiveWriter* archive,
                         const volatile std::sig_atomic_t& stopRequested)
    : options_(options),
      live_(*options.live),
      output_(output),
      archive_(archive),
      stopRequested_(stopRequested),
      terminal_(!options.quiet && ::isatty(STDERR_FILENO)),
      source_(MakeByteSource(live_)),
      capture_(decoder_) {
  // A duration in seconds, such as 90.5, becomes a steady-clock deadline that Ending and Wait
  // measure against.
  if (live_.duration)
    end_ = Clock::now() + std::chrono::duration_cast<Clock::duration>(
                              std::chrono::duration<double>(*live_.duration));
  // Blocked from here on, also in the recording's thread started later: a
  // signal waits for the next Wait, which lets it through.
  sigset_t stopSignals;
  sigemptyset(&stopSignals);
  sigaddset(&stopSignals, SIGINT);
  sigaddset(&stopSignals, SIGTERM);
  // waitMask_ receives the mask as it was before blocking. With the two signals removed, it
  // becomes the mask ppoll installs while waiting, and the one the destructor sets back.
  sigprocmask(SIG_BLOCK, &stopSignals, &waitMask_);
  sigdelset(&waitMask_, SIGINT);
  sigdelset(&waitMask_, SIGTERM);
}

LiveSession::~LiveSession() {
  // The recording is released first, and only then is the signal mask set back.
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
  // Erases the frame count on the terminal line first, so the message starts on a clean line.
  if (countShown_) std::fputs("\r\033[K", stderr);
  countShown_ = false;
  std::fprintf(stderr, "orvinel-export: %s\n", AfterProgramName(text).c_str());
}

void LiveSession::ShowCount() {
  const Clock::time_point now = Clock::now();
  // Redrawn only on a terminal and at most every 250 ms. For example, reads every 100 ms update it
  // on every third read.
  if (!terminal_ || now - lastCount_ < std::chrono::milliseconds(250)) return;
  lastCount_ = now;
  std::fprintf(stderr, "\r%lld frames received\033[K",
               static_cast<long long>(capture_.FramesReceived()));
  std::fflush(stderr);
  countShown_ = true;
}

int LiveSession::Wait(int fd, short events, std::chrono::milliseconds timeout) {
  if (end_) {
    // With a deadline, the wait is cut to the time left, rounded up and never below zero. For
    // example, 5000 ms asked with 1200.3 ms left waits 1201 ms.
    const auto left = std::chrono::ceil<std::chrono::milliseconds>(*end_ - Clock::now());
    timeout = std::max(std::chrono::milliseconds(0), std::min(timeout, left));
  }
  pollfd watched{fd, events, 0};
  const timespec limit{static_cast<time_t>(timeout.count() / 1000),
                       static_cast<long>(timeout.count() % 1000) * 1000000};
  // With fd < 0 no descriptor is watched, so ppoll only sleeps. Running under waitMask_, a pending
  // SIGINT or SIGTERM interrupts it and gives -1.
  const int ready = ::ppoll(&watched, fd >= 0 ? 1 : 0, &limit, &waitMask_);
  if (ready < 0) return -1;
  return ready > 0 ? 1 : 0;
}

LiveSummary LiveSession::Run() {
  if (archive_) archive_->SetInput(source_->Describe());
  LiveReceiver receiver(
      *source_, *this,
      [this](int fd, short events, std::chrono::milliseconds timeout) {
        return Wait(fd, events, timeout);
      },
      [this] { return Ending() || summary_.outputFailed; },
      {kRetryInterval, std::to_string(kRetryInterval.count()), live_.record});
  summary_.serverReached = receiver.Run();
  if (countShown_) std::fputs("\r\033[K", stderr);
  // One last forced commit. Anything still pending or dropped after it marks the archive as
  // failed.
  Archive(true);
  summary_.archiveFailed = archive_ && (archive_->Pending() > 0 || archive_->Dropped() > 0);
  recording_->Drain();
  summary_.recordingFailed = recordingFailed_;
  summary_.frames = capture_.FramesReceived();
  summary_.oversizeFrames = capture_.OversizeFrames();
  return summary_;
}

void LiveSession::Connected() {
  // Each connection, including one made after a retry, starts the capture afresh.
  capture_.StartAgain();
}

void LiveSession::Take(const Beacon& beacon) {
  if (archive_) archive_->Take(beacon.record, beacon.frame);  // a failure is told by Archive
  // A record counts toward the summary only once a later flush succeeds.
  if (output_ && output_->Write(beacon.record, beacon.sources, live_.record))
    summary_.outputFailed = true;
  else
    ++unflushed_;
}

void LiveSession::Archive(bool now) {
  if (!archive_ || archive_->Pending() == 0) return;
  // Every second; while the archive cannot be written, a new try every 5 s.
  const auto pause = archive_->Holding() ? kRetryInterval : std::chrono::seconds(1);
  if (!now && Clock::now() - archived_ < pause) return;
  archived_ = Clock::now();
  const Failure failure = archive_->Flush();
  const std::string& name = archive_->Target().Name();
  // Only a change between held and written is told, so a held archive is reported once, not at
  // every retry.
  if (failure && !toldHolding_) {
    Say(ArchiveHeldText(*failure));
    toldHolding_ = true;
  } else if (!failure && toldHolding_) {
    Say(ArchiveResumedText(name));
    toldHolding_ = false;
  }
  // Dropped records are told once per session.
  if (archive_->Dropped() > 0 && !toldDropped_) {
    Say(ArchiveHoldFullText(name));
    toldDropped_ = true;
  }
}

void LiveSession::Received(const std::uint8_t* data, std::size_t size) {
  // Cleared rather than replaced, so its buffer is reused. Feed fills it with this read's bytes
  // for the capture file and, through the decoder, calls Take.
  recorded_.clear();
  capture_.Feed(data, size, recorded_);
  // The records of what was read are out before the next wait for the server:
  // one write for them, not one for each.
  if (!summary_.outputFailed && unflushed_ > 0) {
    if (output_ && output_->Flush())
      summary_.outputFailed = true;
    else
      summary_.records += unflushed_;
  }
  // Reset even after an output failure, so records that were never flushed are never counted.
  unflushed_ = 0;
  // The capture file still gets every read after the table output has failed.
  recording_->Append(recorded_);
  Archive(false);
  ShowCount();
}

}  // namespace orvinel::cli
