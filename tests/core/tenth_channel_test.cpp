// Built against a copy of the schema with a tenth channel: the decoder, the
// record, the table header and the JSON lines take it from the one table.
#include <gtest/gtest.h>

#include "decoding.h"
#include "frames.h"
#include "json_record.h"
#include "table_export.h"

namespace orvinel {
namespace {

static_assert(kChannelCount == 10);

TEST(TenthChannel, ReachesTheRecordTheTableAndTheJsonLines) {
  testing::Decoding decoding;
  const Store& store = decoding.store;
  const std::string frame = testing::SatelliteFrame(
      "TY-7,UTC 17919,UP 376,8.085V,0.0882A,-0.1279A,OBC 20.92C,EPS 19.55C,01,RSSI -97dBm");
  decoding.decoder.TakeTelemetryFrame(
      {reinterpret_cast<const std::uint8_t*>(frame.data()), static_cast<int>(frame.size())});
  ASSERT_EQ(store.TlmCount, 1);
  EXPECT_EQ(store.Slot(1).Value(9), -97);
  EXPECT_EQ(store.Slot(1).Value(8), 1);

  EXPECT_EQ(TableHeader(),
            "timestamp;OBC Time;Uptime;Battery Volt;Solar Curr;Battery Curr;OBC Temp;EPS "
            "Temp;runnig Mode;RSSI;\r\n");
  std::string json;
  AppendJsonRecord(json, store.Slot(1), "pass.kss");
  EXPECT_NE(json.find(",\"running_mode\":1,\"rssi\":-97}"), std::string::npos) << json;
}

}  // namespace
}  // namespace orvinel
