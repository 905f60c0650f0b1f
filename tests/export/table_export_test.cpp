#include "table_export.h"

#include <gtest/gtest.h>

#include "channel_table.h"

namespace orvinel {
namespace {

std::array<std::string, kChannelCount> Captions() {
  std::array<std::string, kChannelCount> captions;
  for (int i = 0; i < kChannelCount; ++i) captions[i] = std::string(ChannelTable[i].Caption);
  return captions;
}

const std::string kHeader =
    "timestamp;OBC Time;Uptime;Battery Volt;Solar Curr;Battery Curr;OBC Temp;EPS Temp;runnig "
    "Mode;\r\n";

TEST(TableExport, NoRecordsGiveTheHeaderAlone) {
  Store store;
  store.Slot(1).RxTime = "left from an earlier batch";
  EXPECT_EQ(TableExport(store, Captions(), '.'), kHeader);
}

TEST(TableExport, EveryLineHoldsNineSemicolonsAndEndsWithOne) {
  Store store;
  store.TlmCount = 2;
  store.Slot(1).RxTime = "2018-11-05 08:34:56";
  store.Slot(1).SatId = "TY-4";
  store.Slot(1).Values = {1541406896, 86400, 8.12, 120, 45, 21.5, 19, 1};
  store.Slot(2).Values = {1541406926, 86430, 8.11, 118, 47, 21.5, 19, 1};
  const std::string table = TableExport(store, Captions(), ',');
  EXPECT_EQ(table, kHeader +
                       "2018-11-05 08:34:56;1541406896;86400;8,12;120;45;21,5;19;1;\r\n"
                       ";1541406926;86430;8,11;118;47;21,5;19;1;\r\n");
  EXPECT_EQ(table.find("TY-4"), std::string::npos);
}

}  // namespace
}  // namespace orvinel
