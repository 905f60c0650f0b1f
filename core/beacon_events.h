#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "channel_limits.h"
#include "store.h"

namespace orvinel {

enum class BeaconEventKind { Reset, ClockJump, ModeChange };

// "reset", "clock jump", "mode change".
std::string_view EventName(BeaconEventKind kind);

struct BeaconEvent {
  BeaconEventKind kind;
  int channel;  // the channel that shows it: uptime, on-board time, running mode
};

// Follows each satellite's beacons and tells what one shows against that
// satellite's previous beacon:
// - a reset: the uptime is lower;
// - a clock jump: the on-board time runs backwards, or it is off the
//   reception time by more than the satellite's tolerance while it was not
//   before (or the first beacon), or by that much more than before;
// - a mode change: the running mode differs.
// A beacon received earlier than the satellite's previous one is passed
// over. Channels the schema lacks give no events.
class BeaconEventTracker {
 public:
  // The limits (for the clock's tolerance) must outlive the tracker.
  explicit BeaconEventTracker(const Limits& limits);

  // The events of this beacon, appended in the order above.
  void Take(const TlmRecord& record, std::vector<BeaconEvent>& events);
  // Forgets every satellite: the next beacon of each is a first one.
  void Forget() { previous_.clear(); }

 private:
  struct Previous {
    double uptime;
    double clock;
    std::optional<double> offset;  // on-board minus reception time, seconds
    double mode;
    std::optional<std::int64_t> received;  // milliseconds since 1970
  };
  const Limits& limits_;
  std::map<std::string, Previous, std::less<>> previous_;
};

}  // namespace orvinel
