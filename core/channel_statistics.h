#pragma once

#include <optional>

#include "store.h"

namespace orvinel {

struct ChannelStatistics {
  double minimum;
  double maximum;
  double mean;
  // Decimals of the most precise value, as NumberText shows it (at most 15).
  int decimals;
};

// The smallest, largest and mean value of a channel over records 1 to
// TlmCount; nothing for channel 0 (text) or without records.
std::optional<ChannelStatistics> StatisticsOf(const Store& store, int channel);

}  // namespace orvinel
