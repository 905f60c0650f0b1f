#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "archive.h"
#include "capture_file.h"

namespace orvinel {

// A capture file as a reader has read it, to be archived as it was read.
struct CaptureToArchive {
  std::string path;  // as the system's bytes; also the input the beacons came from
  CaptureKind kind = CaptureKind::Unknown;
  std::string rxTime;  // the reception time in force when its reading began
  // Where its reading was stopped: the blocks up to there; none: read whole.
  std::optional<std::uint64_t> stoppedAt;
  std::int64_t frames = 0;  // telemetry frames the reader got from them
};

struct CaptureArchived {
  AddCounts counts;
  Failure failure;  // why the rest was not archived
};

// Reads the capture again, block by block as it was read the first time,
// and adds its beacons to the archive in transactions of many. `written`
// gets the beacons written so far after each transaction; `stop` ends the
// reading after the block being read.
CaptureArchived ArchiveCapture(Archive& archive, const CaptureToArchive& capture,
                               const std::string& station, const std::atomic<bool>& stop,
                               const std::function<void(std::int64_t written)>& written);

}  // namespace orvinel
