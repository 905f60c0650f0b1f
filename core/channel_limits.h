#pragma once

#include <array>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "failure.h"
#include "store.h"

namespace orvinel {

// A channel's four limits, in the order of the scale, each optional; in the
// channel's unit (mA for the currents).
enum class LimitName { RedLow, YellowLow, YellowHigh, RedHigh };
inline constexpr int kLimitNameCount = 4;
inline constexpr NumberedArray<std::string_view, kLimitNameCount> kLimitKeys = {
    "red_low", "yellow_low", "yellow_high", "red_high"};

enum class LimitLevel { Yellow, Red };

struct ChannelLimits {
  NumberedArray<std::optional<double>, kLimitNameCount> bounds;

  std::optional<double>& operator[](LimitName name) { return bounds[static_cast<int>(name)]; }
  const std::optional<double>& operator[](LimitName name) const {
    return bounds[static_cast<int>(name)];
  }
};

// The limit a value is beyond. A value exactly at a limit is within it.
struct LimitCrossing {
  LimitName limit;
  double bound;

  LimitLevel Level() const {
    return limit == LimitName::RedLow || limit == LimitName::RedHigh ? LimitLevel::Red
                                                                     : LimitLevel::Yellow;
  }
};

// The worst limit the value is beyond, red before yellow; none within.
std::optional<LimitCrossing> CrossingOf(const ChannelLimits& limits, double value);

// "below red low 7.2 V", "above yellow high 30 C".
std::string CrossingText(const LimitCrossing& crossing, std::string_view unit,
                         char decimalSeparator);

// Differences between the on-board clock and the reception time up to this
// many seconds are taken as the clock being right.
inline constexpr double kDefaultClockTolerance = 120;

// The limits of every channel, general and per satellite: a satellite's own
// limit is taken before the general one of the same name.
class Limits {
 public:
  std::optional<LimitCrossing> Check(std::string_view satellite, int channel, double value) const;
  // The limits in force for this satellite's channel.
  ChannelLimits For(std::string_view satellite, int channel) const;
  double ClockTolerance(std::string_view satellite) const;
  bool Empty() const { return sections_.empty(); }

  // Where a limit of `satellite` (empty: the general one) is set by the file.
  ChannelLimits& Set(const std::string& satellite, int channel);
  void SetClockTolerance(const std::string& satellite, double seconds);

 private:
  struct Section {
    PerChannel<ChannelLimits> channels{};
    std::optional<double> clockTolerance;
  };
  const Section* Of(std::string_view satellite) const;

  std::map<std::string, Section, std::less<>> sections_;  // "" holds the general ones
};

struct LimitsReading {
  Limits limits;
  std::vector<std::string> problems;  // "line 7: …", in the order of the file
};

// Reads a limits file's text: sections named by a channel's caption
// ("[Battery Volt]") or a satellite and a caption ("[TY-4 Battery Volt]"),
// each with red_low, yellow_low, yellow_high and red_high written with "."
// whatever the locale; the OBC Time section may also give max_offset, the
// seconds the on-board clock may differ from the reception time. Comments
// start with ";" or "#". A wrong line is told and skipped; the rest is used.
LimitsReading ReadLimitsText(std::string_view text);
Result<LimitsReading> ReadLimitsFile(const std::string& path);

// $XDG_CONFIG_HOME/orvinel/limits.ini, or ~/.config/orvinel/limits.ini.
std::string DefaultLimitsPath();
// The user's limits file (DefaultLimitsPath); no limits where there is none.
Result<LimitsReading> ReadUserLimits();

}  // namespace orvinel
