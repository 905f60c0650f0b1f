/*
 * Feeds made-up beacons, one at a time, into a single BeaconEventTracker and checks which events
 * each one raises. Each Beacon row gives a reception time offset from kReceived, how far the
 * on-board clock is off, the uptime and the mode. EventsOf turns a row into a TlmRecord and joins
 * the tracker's events with "+". The tracker keeps state between calls, per satellite, so row
 * order matters. Limits can change the clock tolerance for each satellite.
 */
#include "beacon_events.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace orvinel {
namespace {

// Value channels of TlmRecord that EventsOf fills; it sets no other channel.
constexpr int kObcTime = 1;
constexpr int kUptime = 2;
constexpr int kMode = 8;

// 2026-10-17 08:31:00 UTC
constexpr double kReceived = 1792225860;

struct Beacon {
  const char* satellite;
  int secondsAfter;    // reception time after kReceived
  double clockOffset;  // on-board time minus reception time
  double uptime;
  double mode;
  const char* events;  // as EventName gives them, "+" between
};

// Formats kReceived plus secondsAfter as RxTime text. Worked for 0: 1792225860 / 86400 gives day
// 20743, so day is 3 and the day of the month is 14 + 3 = 17, and the remainder 30660 s prints as
// 08:31:00. The month in the format never changes, so every offset must keep the day inside that
// month.
std::string Received(int secondsAfter) {
  const std::int64_t seconds = static_cast<std::int64_t>(kReceived) + secondsAfter;
  const std::int64_t day = seconds / 86400 - 20740;  // days after 2026-10-14
  const std::int64_t within = seconds % 86400;
  char text[32];
  std::snprintf(text, sizeof text, "2026-10-%02lld %02lld:%02lld:%02lld",
                static_cast<long long>(14 + day), static_cast<long long>(within / 3600),
                static_cast<long long>(within / 60 % 60), static_cast<long long>(within % 60));
  return text;
}

std::string EventsOf(BeaconEventTracker& tracker, const Beacon& beacon) {
  TlmRecord record;
  record.SatId = beacon.satellite;
  record.RxTime = Received(beacon.secondsAfter);
  // The on-board time is the reception time shifted by clockOffset, so a nonzero offset is the gap
  // the tracker compares with its tolerance.
  record.Value(kObcTime) = kReceived + beacon.secondsAfter + beacon.clockOffset;
  record.Value(kUptime) = beacon.uptime;
  record.Value(kMode) = beacon.mode;
  std::vector<BeaconEvent> events;
  tracker.Take(record, events);
  std::string text;
  for (const BeaconEvent& event : events) {
    // Events are joined in the order Take returned them, so an expected text such as reset+clock
    // jump+mode change also fixes that order.
    if (!text.empty()) text += "+";
    text += EventName(event.kind);
  }
  return text;
}

// One tracker serves every row, so each beacon is judged against the state left by its satellite's
// earlier beacons.
void ExpectEvents(const std::vector<Beacon>& beacons, const Limits& limits = {}) {
  BeaconEventTracker tracker(limits);
  for (std::size_t k = 0; k < beacons.size(); ++k)
    EXPECT_EQ(EventsOf(tracker, beacons[k]), beacons[k].events) << "beacon " << k + 1;
}

TEST(BeaconEvents, TheFirstBeaconOfASatelliteShowsOnlyAClockOff) {
  // With default Limits the tolerance is 120 s: TY-5 at +120 raises nothing, while TY-3 at -121 is
  // a jump.
  ExpectEvents({
      {"TY-4", 0, 0, 500, 1, ""},
      {"TY-2", 0, 3600, 500, 1, "clock jump"},
      {"TY-3", 0, -121, 10, 2, "clock jump"},
      {"TY-5", 0, 120, 10, 2, ""},  // at the tolerance is within it
  });
}

TEST(BeaconEvents, EachEventAgainstTheSatellitesBeaconBefore) {
  ExpectEvents({
      {"TY-4", 0, 0, 500, 1, ""},
      {"TY-4", 30, 0, 530, 1, ""},
      {"TY-4", 60, 0, 12, 1, "reset"},
      {"TY-4", 90, 0, 42, 2, "mode change"},
      {"TY-4", 120, 0, 72, 2, ""},
      {"TY-4", 150, 500, 102, 2, "clock jump"},
      {"TY-4", 180, 500, 132, 2, ""},             // still off by as much: no new jump
      {"TY-4", 210, 5000, 162, 2, "clock jump"},  // off by much more again
      {"TY-4", 240, -300, 10, 1, "reset+clock jump+mode change"},  // backwards, all at once
  });
}

TEST(BeaconEvents, TwoSatellitesInterleavedAreFollowedApart) {
  ExpectEvents({
      {"TY-4", 0, 0, 500, 1, ""},
      {"TY-2", 5, 0, 90000, 3, ""},
      {"TY-4", 30, 0, 530, 1, ""},  // lower than TY-2's uptime, but not TY-2's
      {"TY-2", 35, 0, 20, 3, "reset"},
      {"TY-4", 60, 0, 560, 2, "mode change"},
  });
}

TEST(BeaconEvents, ABeaconReceivedBeforeTheOneSeenLastIsPassedOver) {
  // Station B's capture of the same pass, read after station A's.
  ExpectEvents({
      {"TY-4", 0, 0, 500, 1, ""},
      {"TY-4", 60, 0, 560, 2, "mode change"},
      {"TY-4", 0, 0, 500, 1, ""},
      {"TY-4", 60, 0, 560, 2, ""},
      {"TY-4", 90, 0, 590, 2, ""},
  });
}

TEST(BeaconEvents, TheClockToleranceIsTheLimitsFiles) {
  const LimitsReading reading =
      ReadLimitsText("[OBC Time]\nmax_offset = 10\n[TY-2 OBC Time]\nmax_offset = 1000\n");
  ExpectEvents({{"TY-4", 0, 11, 500, 1, "clock jump"}, {"TY-2", 0, 999, 500, 1, ""}},
               reading.limits);
}

// Events build up in one vector over both Take calls. A size of one therefore shows that the first
// beacon raised nothing and the second, whose clock goes from 1000 back to 999, raised only the
// clock jump.
TEST(BeaconEvents, AReceptionTimeThatIsNoTimeLeavesOnlyTheBackwardsClock) {
  const Limits none;
  BeaconEventTracker tracker(none);
  TlmRecord record;
  record.SatId = "TY-4";
  record.RxTime = "";  // a capture without timestamps read in the window
  record.Value(kObcTime) = 1000;
  std::vector<BeaconEvent> events;
  tracker.Take(record, events);
  record.Value(kObcTime) = 999;
  tracker.Take(record, events);
  ASSERT_EQ(events.size(), 1u);
  EXPECT_EQ(events[0].kind, BeaconEventKind::ClockJump);
  EXPECT_EQ(events[0].channel, kObcTime);
}

}  // namespace
}  // namespace orvinel
