#pragma once

#include <signal.h>

#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "archive_writer.h"
#include "command_line.h"
#include "frame_decoder.h"
#include "frame_log_sink.h"
#include "live_capture.h"
#include "live_receiver.h"
#include "record_output.h"
#include "record_sink.h"
#include "recording_file.h"
#include "source_choice.h"

namespace orvinel::cli {

struct LiveSummary {
  std::int64_t frames = 0;
  std::int64_t records = 0;
  std::int64_t oversizeFrames = 0;
  bool outputFailed = false;
  bool recordingFailed = false;
  bool archiveFailed = false;
  bool serverReached = false;  // connected at least once during the run
};

// Frames from a KISS server as they arrive, taken as the window's connection
// takes them: each record written and flushed at once (and committed to an
// archive within a second), every frame appended to the capture file, a
// lost connection tried again every 5 s. It ends
// when stopRequested is set (SIGINT and SIGTERM wait blocked until the
// session waits for the server, so none is missed) or the duration is over.
class LiveSession : private RecordSink, private ReceiverListener {
 public:
  // `output` or `archive` may be missing, not both.
  LiveSession(const Options& options, RecordOutput* output, ArchiveWriter* archive,
              const volatile std::sig_atomic_t& stopRequested);
  ~LiveSession();

  // Makes the capture file (and its folder).
  Failure CreateRecording();
  // What the frames come from, as the messages name it.
  std::string SourceName() const { return source_->Describe(); }
  LiveSummary Run();

 private:
  using Clock = std::chrono::steady_clock;

  bool Wants() override { return !summary_.outputFailed; }
  void Take(const Beacon& beacon) override;

  void Told(const std::string& text) override { Say(text); }
  void Connected() override;
  void Received(const std::uint8_t* data, std::size_t size) override;
  void Idle() override { Archive(false); }
  // Waits for the events on fd (none when fd < 0) at most `timeout`; 1 when
  // they came, 0 when the time is up, -1 on a signal or an error.
  int Wait(int fd, short events, std::chrono::milliseconds timeout);
  bool Ending() const;
  void Say(const std::string& text);
  void ShowCount();
  // Commits what the archive holds once it is a second old; `now`: at once.
  void Archive(bool now);

  const Options& options_;
  const LiveOptions& live_;
  RecordOutput* output_;
  ArchiveWriter* archive_;
  Clock::time_point archived_ = Clock::now();  // when the archive was last written
  bool toldHolding_ = false;
  bool toldDropped_ = false;
  const volatile std::sig_atomic_t& stopRequested_;
  std::optional<Clock::time_point> end_;
  sigset_t waitMask_;  // the signal mask while waiting: SIGINT and SIGTERM let through
  const bool terminal_;
  Clock::time_point lastCount_ = Clock::now();
  bool countShown_ = false;
  NoFrameLog noWindow_;
  FrameDecoder decoder_{*this, noWindow_};
  std::int64_t unflushed_ = 0;  // records written since the last flush
  std::unique_ptr<ByteSource> source_;
  LiveCapture capture_;
  std::string recorded_;  // the recording's bytes of one read; its buffer is kept
  std::unique_ptr<RecordingFile> recording_;
  std::atomic<bool> recordingFailed_{false};
  LiveSummary summary_;
};

}  // namespace orvinel::cli
