#include <gtest/gtest.h>

#include <string>

#include "hex_dump_reader.h"
#include "kiss_reader.h"
#include "recording_listener.h"

namespace orvinel {
namespace {

const std::string kSamples = ORVINEL_SAMPLES_DIR;

TEST(Samples, TheTwoPassesReadAsOneBatch) {
  Store store;
  testing::RecordingListener listener;
  for (const char* name : {"/pass-2026-10-14a.kss", "/pass-2026-10-14b.kss"}) {
    store.CurrentFile = kSamples + name;
    ASSERT_TRUE(ReadKissFile(store, listener).ok());
  }
  EXPECT_EQ(store.TlmCount, 44);
  EXPECT_EQ(listener.log.size(), 44u);
  EXPECT_EQ(store.Slot(1).RxTime, "2026-10-14 08:31:00");
  EXPECT_EQ(store.Slot(1).SatId, "TY-4");
  EXPECT_NEAR(store.Slot(1).Value(3), 8.1, 0.1);
  EXPECT_EQ(store.Slot(44).Value(8), 2);
}

TEST(Samples, TheHexDumpLogGivesItsTwelveBeacons) {
  Store store;
  testing::RecordingListener listener;
  ASSERT_TRUE(ReadHexDumpLog(store, listener, kSamples + "/pass-2026-10-15.txt").ok());
  EXPECT_EQ(store.TlmCount, 12);
  EXPECT_EQ(store.Slot(12).RxTime.substr(0, 13), "2026-10-15 09");
}

}  // namespace
}  // namespace orvinel
