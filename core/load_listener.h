#pragma once

#include <string_view>

namespace orvinel {

// What the readers and decoders ask of the window: the frame log, the
// end-of-load refresh and the busy pointer. Tests record the calls.
class LoadListener {
 public:
  virtual ~LoadListener() = default;
  // One whole line, CR LF included, for the end of the frame log.
  virtual void AppendFrameLog(std::string_view line) = 0;
  virtual void LoadFinished() = 0;
  virtual void ShowHourglass() = 0;
};

}  // namespace orvinel
