/*
 * Builds what the chart draws for one channel. ChartOf fills the values, time-of-day labels and
 * label step from records 1 to TlmCount. AddLimits then adds the satellite's limit lines and marks
 * the rows beyond limits. Its row indexes point into ChartOf's values, so both calls must use the
 * same store and channel.
 */
#include "chart.h"

namespace orvinel {
namespace {

constexpr int kAutomaticScaleLimit = 100;
constexpr int kLabelsAlongAxis = 50;

// Intended for positive arguments. For example, 175/50 is 3 remainder 25, an exact half with odd
// quotient, so the result is 4; 125/50 stays 2.
int RoundHalfEven(int numerator, int denominator) {
  const int quotient = numerator / denominator;
  const int twiceRemainder = 2 * (numerator % denominator);
  if (twiceRemainder > denominator || (twiceRemainder == denominator && quotient % 2 == 1))
    return quotient + 1;
  return quotient;
}

// Characters 12 to 19 of a reception time: its time of day.
std::string TimeOfDay(const std::string& rxTime) {
  // A reception time shorter than 12 characters gives an empty label.
  return rxTime.size() > 11 ? rxTime.substr(11, 8) : std::string();
}

}  // namespace

ChartData ChartOf(const Store& store, int channel, bool bars) {
  ChartData chart;
  chart.style = bars ? ChartStyle::Bars : ChartStyle::Line;
  const int count = store.TlmCount;
  // With 175 records the step is 4; at 100 or fewer it stays 0.
  if (count > kAutomaticScaleLimit) chart.step = RoundHalfEven(count, kLabelsAlongAxis);
  // Sat ID is text and has no values; the chart is emptied rather than left
  // showing another channel's values under its caption.
  if (channel < 1 || channel >= kChannelCount) return chart;
  chart.values.reserve(static_cast<std::size_t>(count));
  chart.labels.reserve(static_cast<std::size_t>(count));
  for (int row = 1; row <= count; ++row) {
    const TlmRecord& record = store.Slot(row);
    chart.values.push_back(record.Value(channel));
    chart.labels.push_back(TimeOfDay(record.RxTime));
  }
  return chart;
}

void AddLimits(ChartData& chart, const Store& store, int channel, const Limits& limits,
               std::string_view satellite) {
  if (limits.Empty() || channel < 1 || channel >= kChannelCount) return;
  const ChannelLimits lines = limits.For(satellite, channel);
  // A limit line's level depends only on the limit's name, so the crossing is built with a bound
  // of 0.
  for (int k = 0; k < kLimitNameCount; ++k)
    if (lines.bounds[k])
      chart.limitLines.push_back(
          {*lines.bounds[k], LimitCrossing{static_cast<LimitName>(k), 0}.Level()});
  // The lines show `satellite`'s limits, but each record is checked against its own SatId's
  // limits. row - 1 matches the 0-first indexes of values.
  for (int row = 1; row <= store.TlmCount; ++row) {
    const TlmRecord& record = store.Slot(row);
    if (const std::optional<LimitCrossing> crossing =
            limits.Check(record.SatId, channel, record.Value(channel)))
      chart.beyond.emplace_back(row - 1, crossing->Level());
  }
}

}  // namespace orvinel
