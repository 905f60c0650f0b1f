/*
 * Finds the smallest, largest and mean value of one numeric channel over the stored records. It
 * also finds the most digits after the point that any of those values shows when FormatNumberText
 * writes it.
 */
#include "channel_statistics.h"

#include <algorithm>
#include <cstring>

#include "number_text.h"

namespace orvinel {
namespace {

// Digits after the point of a value in its NumberText form; 0 in exponent form.
int DecimalsShown(double value) {
  // Writes the value as FormatNumberText would and counts the characters after '.'. For example,
  // "7.25" gives 2, while "12" or a form with 'e' gives 0.
  char text[kNumberTextRoom];
  const std::size_t length = FormatNumberText(value, '.', text);
  const std::string_view shown(text, length);
  const std::size_t point = shown.find('.');
  if (point == std::string_view::npos || shown.find('e') != std::string_view::npos) return 0;
  return static_cast<int>(length - point - 1);
}

}  // namespace

std::optional<ChannelStatistics> StatisticsOf(const Store& store, int channel) {
  if (channel < 1 || channel >= kChannelCount || store.TlmCount < 1) return std::nullopt;
  // Only the first kTableSlots records are read, even when TlmCount is larger.
  const int count = std::min(store.TlmCount, kTableSlots);
  // Minimum and maximum start from record 1's value, so no sentinel is needed; mean and decimals
  // start at 0.
  ChannelStatistics statistics{store.Slot(1).Value(channel), store.Slot(1).Value(channel), 0, 0};
  double sum = 0;
  for (int i = 1; i <= count; ++i) {
    const double value = store.Slot(i).Value(channel);
    statistics.minimum = std::min(statistics.minimum, value);
    statistics.maximum = std::max(statistics.maximum, value);
    statistics.decimals = std::max(statistics.decimals, DecimalsShown(value));
    sum += value;
  }
  // count is at least 1 after the check above, so this never divides by zero.
  statistics.mean = sum / count;
  return statistics;
}

}  // namespace orvinel
