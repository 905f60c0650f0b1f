#pragma once

#include <string_view>

namespace orvinel {

// Where the frame log's lines go: the window's log, a reader's block, a
// test's list. Each line is the reception time, ": ", the telemetry text and
// CR LF, handed over in parts, so that a sink that keeps no log costs nothing.
class FrameLogSink {
 public:
  virtual ~FrameLogSink() = default;
  virtual void AppendFrameLog(std::string_view rxTime, std::string_view text) = 0;
};

// For those that keep no frame log: the command-line tool, the archive's
// second reading, benchmarks, fuzzing.
class NoFrameLog : public FrameLogSink {
 public:
  void AppendFrameLog(std::string_view, std::string_view) override {}
};

}  // namespace orvinel
