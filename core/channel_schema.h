#pragma once

#include <array>
#include <iterator>
#include <string_view>

namespace orvinel {

// One channel of the beacon: how it is shown and written, and how its field
// of the beacon's comma-separated text becomes a value (the texts removed in
// this order, every occurrence, case counting; then the number read and
// multiplied by the scale). Every part must be given: the constructor has no
// defaults, so an entry with a part missing does not compile.
struct ChannelSpec {
  constexpr ChannelSpec(std::string_view captionText, std::string_view unitText,
                        std::string_view key, std::string_view firstRemoval,
                        std::string_view secondRemoval, double factor)
      : caption(captionText),
        unit(unitText),
        jsonKey(key),
        removals{firstRemoval, secondRemoval},
        scale(factor) {}

  std::string_view caption;  // the panel's button, the table's header
  std::string_view unit;     // as the panel shows it
  std::string_view jsonKey;
  std::array<std::string_view, 2> removals;
  double scale;
};

// The channels in the order of the beacon's fields. Channel 0 is the
// satellite identifier, a text; every other channel is a number. A new
// channel is one line here (and its place in the documentation). A test
// build may put its own table in place of this one.
#ifdef ORVINEL_CHANNEL_SCHEMA
#include ORVINEL_CHANNEL_SCHEMA
#else
inline constexpr ChannelSpec kChannelSchema[] = {
    {"Sat ID", "", "sat_id", "", "", 1},
    {"OBC Time", "sec", "obc_time", "UTC ", "", 1},
    {"Uptime", "sec", "uptime", "UP ", "", 1},
    {"Battery Volt", "V", "battery_volt", "V", "", 1},
    {"Solar Curr", "mA", "solar_curr", "A", "", 1000},  // the beacon sends A
    {"Battery Curr", "mA", "battery_curr", "A", "", 1000},
    {"OBC Temp", "C", "obc_temp", "OBC ", "C", 1},
    {"EPS Temp", "C", "eps_temp", "C", "EPS ", 1},
    {"runnig Mode", "", "running_mode", "", "", 1},
};
#endif

inline constexpr int kChannelCount = static_cast<int>(std::size(kChannelSchema));
static_assert(kChannelCount >= 2, "the satellite identifier and at least one value");

constexpr const ChannelSpec& Channel(int k) {
  return kChannelSchema[k];
}

// The channel with this key (its JSON key, stable whatever its caption); -1
// when there is none.
constexpr int ChannelWithKey(std::string_view key) {
  for (int k = 0; k < kChannelCount; ++k)
    if (Channel(k).jsonKey == key) return k;
  return -1;
}

// The channels the program relies on, by role: the events read the uptime,
// the on-board clock and the running mode; the panel dates the on-board
// clock; the window shows its channel after a load or at a pass's first
// record, and History its channel at a first look. A table without one of
// these keys does not compile.
inline constexpr int kSatelliteChannel = 0;
inline constexpr int kOnBoardTimeChannel = ChannelWithKey("obc_time");
inline constexpr int kUptimeChannel = ChannelWithKey("uptime");
inline constexpr int kRunningModeChannel = ChannelWithKey("running_mode");
inline constexpr int kFirstChartChannel = ChannelWithKey("battery_curr");
inline constexpr int kFirstHistoryChannel = ChannelWithKey("battery_volt");
static_assert(Channel(kSatelliteChannel).jsonKey == "sat_id", "channel 0 is the satellite");
static_assert(kOnBoardTimeChannel > 0 && kUptimeChannel > 0 && kRunningModeChannel > 0 &&
                  kFirstChartChannel > 0 && kFirstHistoryChannel > 0,
              "a channel the program relies on is missing from the table");

// Alt and a digit (0 to 8) select one of the first nine channels of the panel.
inline constexpr int kChannelsWithDigitKeys = kChannelCount < 9 ? kChannelCount : 9;

}  // namespace orvinel
