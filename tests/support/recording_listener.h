/*
 * Keeps every frame log entry handed to it, in order.
 */
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "frame_log_sink.h"

namespace orvinel::testing {

class RecordingListener : public FrameLogSink {
 public:
  // Stored as the time, a colon and space, the text, then CRLF.
  void AppendFrameLog(std::string_view rxTime, std::string_view text) override {
    log.push_back(std::string(rxTime) + ": " + std::string(text) + "\r\n");
  }

  std::vector<std::string> log;
};

}  // namespace orvinel::testing
