/*
 * Checks StatisticsOf, which summarises one channel over the current batch, slots 1 to TlmCount,
 * or gives nothing when there is no such batch or channel.
 */
#include "channel_statistics.h"

#include <gtest/gtest.h>

namespace orvinel {
namespace {

TEST(ChannelStatistics, MinimumMaximumAndMeanOverTheRecordsOfTheBatch) {
  Store store;
  const double values[] = {-45.6, 123.4, 12, 0.25};
  for (const double value : values) store.Slot(++store.TlmCount).Value(5) = value;
  // Slot 5 lies past TlmCount 4, so its huge value must not become the maximum.
  store.Slot(5).Value(5) = 1e9;  // beyond the count: not part of the batch
  const auto statistics = StatisticsOf(store, 5);
  ASSERT_TRUE(statistics.has_value());
  EXPECT_EQ(statistics->minimum, -45.6);
  EXPECT_EQ(statistics->maximum, 123.4);
  EXPECT_DOUBLE_EQ(statistics->mean, (-45.6 + 123.4 + 12 + 0.25) / 4);
  // No value has more than the two decimals of 0.25.
  EXPECT_EQ(statistics->decimals, 2);
}

TEST(ChannelStatistics, NothingForTheSatelliteIdOrWithoutRecords) {
  Store store;
  EXPECT_FALSE(StatisticsOf(store, 5).has_value());
  store.TlmCount = 3;
  // Channel 0 holds the satellite ID and has no numbers; 8 is the last numeric channel and 9 is
  // none, whatever the records hold.
  EXPECT_FALSE(StatisticsOf(store, 0).has_value());
  EXPECT_TRUE(StatisticsOf(store, 8).has_value());
  EXPECT_FALSE(StatisticsOf(store, 9).has_value());
}

}  // namespace
}  // namespace orvinel
