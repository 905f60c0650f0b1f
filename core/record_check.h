#pragma once

#include <utility>
#include <vector>

#include "beacon_events.h"
#include "channel_limits.h"

namespace orvinel {

// What one beacon shows: its values beyond their limits, in channel order,
// and its events.
struct RecordFindings {
  std::vector<std::pair<int, LimitCrossing>> crossings;
  std::vector<BeaconEvent> events;

  bool RedCrossed() const;
};

// Checks beacons in the order they come against the limits, and against
// the satellite's beacon before for the events.
class RecordCheck {
 public:
  explicit RecordCheck(Limits limits);
  RecordCheck(const RecordCheck&) = delete;
  RecordCheck& operator=(const RecordCheck&) = delete;

  // The findings of this beacon, valid until the next call.
  const RecordFindings& Check(const TlmRecord& record);
  const Limits& LimitsInForce() const { return limits_; }
  // The next beacon of each satellite is a first one again.
  void Forget() { events_.Forget(); }

 private:
  Limits limits_;
  BeaconEventTracker events_;
  RecordFindings findings_;
};

}  // namespace orvinel
