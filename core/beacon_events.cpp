/*
 * Names beacon events and finds them by comparing each satellite's beacon with the last one kept
 * for it, in a map keyed by satellite id. The clock tolerance comes from the limits.
 */
#include "beacon_events.h"

#include <cmath>

#include "utc_time.h"

namespace orvinel {

std::string_view EventName(BeaconEventKind kind) {
  switch (kind) {
    case BeaconEventKind::Reset:
      return "reset";
    case BeaconEventKind::ClockJump:
      return "clock jump";
    case BeaconEventKind::ModeChange:
      return "mode change";
  }
  // This is reached only for a value outside the enum, whose name is then empty.
  return {};
}

BeaconEventTracker::BeaconEventTracker(const Limits& limits) : limits_(limits) {}

void BeaconEventTracker::Take(const TlmRecord& record, std::vector<BeaconEvent>& events) {
  Previous now{};
  now.uptime = record.Value(kUptimeChannel);
  now.mode = record.Value(kRunningModeChannel);
  now.received = MillisecondsFromUtcText(record.RxTime);
  now.clock = record.Value(kOnBoardTimeChannel);
  // The offset is in seconds. For example, on-board time 1000.5 with reception at 999000 ms gives
  // 1.5.
  if (now.received) now.offset = now.clock - static_cast<double>(*now.received) / 1000;
  const auto found = previous_.find(record.SatId);
  const Previous* before = found == previous_.end() ? nullptr : &found->second;
  // A beacon received before the one seen last (another station's capture
  // of the same pass, read after this station's) is not a step forward.
  if (before && now.received && before->received && *now.received < *before->received) return;
  if (before && now.uptime < before->uptime)
    events.push_back({BeaconEventKind::Reset, kUptimeChannel});
  const double tolerance = limits_.ClockTolerance(record.SatId);
  const auto off = [tolerance](const std::optional<double>& offset) {
    return offset && std::fabs(*offset) > tolerance;
  };
  const bool backwards = before && now.clock < before->clock;
  // An offset that was already off counts again only if it moved by more than the tolerance. With
  // tolerance 2, offsets 5 then 6 give no event, while 5 then 8 give one.
  const bool newlyOff = off(now.offset) && (!before || !off(before->offset) ||
                                            std::fabs(*now.offset - *before->offset) > tolerance);
  if (backwards || newlyOff) events.push_back({BeaconEventKind::ClockJump, kOnBoardTimeChannel});
  if (before && now.mode != before->mode)
    events.push_back({BeaconEventKind::ModeChange, kRunningModeChannel});
  // The kept state is replaced even when no event was found, so the next beacon compares with this
  // one.
  if (before)
    found->second = now;
  else
    previous_.emplace(record.SatId, now);
}

}  // namespace orvinel
