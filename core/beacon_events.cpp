#include "beacon_events.h"

#include <cmath>

#include "utc_time.h"

namespace orvinel {
namespace {

constexpr int kUptime = kUptimeChannel;
constexpr int kClock = kOnBoardTimeChannel;
constexpr int kMode = kRunningModeChannel;

}  // namespace

std::string_view EventName(BeaconEventKind kind) {
  switch (kind) {
    case BeaconEventKind::Reset:
      return "reset";
    case BeaconEventKind::ClockJump:
      return "clock jump";
    case BeaconEventKind::ModeChange:
      return "mode change";
  }
  return {};
}

BeaconEventTracker::BeaconEventTracker(const Limits& limits) : limits_(limits) {}

void BeaconEventTracker::Take(const TlmRecord& record, std::vector<BeaconEvent>& events) {
  Previous now{};
  if (kUptime > 0) now.uptime = record.Value(kUptime);
  if (kMode > 0) now.mode = record.Value(kMode);
  now.received = MillisecondsFromUtcText(record.RxTime);
  if (kClock > 0) {
    now.clock = record.Value(kClock);
    if (now.received) now.offset = now.clock - static_cast<double>(*now.received) / 1000;
  }
  const auto found = previous_.find(record.SatId);
  const Previous* before = found == previous_.end() ? nullptr : &found->second;
  // A beacon received before the one seen last (another station's capture
  // of the same pass, read after this station's) is not a step forward.
  if (before && now.received && before->received && *now.received < *before->received) return;
  if (before && kUptime > 0 && now.uptime < before->uptime)
    events.push_back({BeaconEventKind::Reset, kUptime});
  if (kClock > 0) {
    const double tolerance = limits_.ClockTolerance(record.SatId);
    const auto off = [tolerance](const std::optional<double>& offset) {
      return offset && std::fabs(*offset) > tolerance;
    };
    const bool backwards = before && now.clock < before->clock;
    const bool newlyOff = off(now.offset) && (!before || !off(before->offset) ||
                                              std::fabs(*now.offset - *before->offset) > tolerance);
    if (backwards || newlyOff) events.push_back({BeaconEventKind::ClockJump, kClock});
  }
  if (before && kMode > 0 && now.mode != before->mode)
    events.push_back({BeaconEventKind::ModeChange, kMode});
  if (before)
    found->second = now;
  else
    previous_.emplace(record.SatId, now);
}

}  // namespace orvinel
