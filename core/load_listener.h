#pragma once

#include <string_view>

namespace orvinel {

// What the readers and decoders ask of the window: the frame log, the
// end-of-load refresh and the busy pointer. Tests record the calls.
class LoadListener {
 public:
  virtual ~LoadListener() = default;
  // One line for the end of the frame log: the reception time, ": ", the
  // telemetry text and CR LF. Handed over in parts, so that a listener that
  // keeps no log costs nothing.
  virtual void AppendFrameLog(std::string_view rxTime, std::string_view text) = 0;
  virtual void LoadFinished() = 0;
  virtual void ShowHourglass() = 0;
};

// For those that keep no frame log and have no window to refresh: the
// command-line tool, benchmarks, fuzzing.
class SilentListener : public LoadListener {
 public:
  void AppendFrameLog(std::string_view, std::string_view) override {}
  void LoadFinished() override {}
  void ShowHourglass() override {}
};

}  // namespace orvinel
