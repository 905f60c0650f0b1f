#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "channel_limits.h"
#include "store.h"

namespace orvinel {

enum class ChartStyle { Bars, Line };

// What the chart shows of one channel: a value per record, each record's
// label (its reception time of day), and where ticks and labels stand.
struct ChartData {
  ChartStyle style = ChartStyle::Bars;
  std::vector<double> values;       // record 1 first
  std::vector<std::string> labels;  // as many as values
  // 0: the chart spaces about ten ticks and labels itself; else a tick and a
  // label stand at every n-th record from the first.
  int step = 0;
  // The limits drawn across the chart, and the rows (0 first) whose values
  // are beyond their own satellite's limits, with the level crossed.
  struct LimitLine {
    double value;
    LimitLevel level;
  };
  std::vector<LimitLine> limitLines;
  std::vector<std::pair<int, LimitLevel>> beyond;
};

// Channel `channel` over records 1 to TlmCount: bars when `bars`, else a
// line. Above 100 records a tick and a label stand at every n-th record,
// n = TlmCount / 50 rounded half-even. Channel 0 (Sat ID) has no values: its
// chart has no records.
ChartData ChartOf(const Store& store, int channel, bool bars);

// Adds the limits of `satellite`'s channel as lines and marks the records
// beyond their limits.
void AddLimits(ChartData& chart, const Store& store, int channel, const Limits& limits,
               std::string_view satellite);

}  // namespace orvinel
