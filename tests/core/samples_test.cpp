/*
 * Reads the sample captures kept beside the tests through ReadCaptureFile into one
 * testing::Decoding, then checks the stored record count, the listener's log and chosen slots. The
 * store and listener are read through references taken before the reads, so the checks see what
 * every decoded frame left in them.
 */
#include <gtest/gtest.h>

#include <string>

#include "capture_file.h"
#include "decoding.h"

namespace orvinel {
namespace {

const std::string kSamples = ORVINEL_SAMPLES_DIR;

// Two KISS captures read one after the other fill the same store: together they hold 44 records,
// and the listener logged one entry for each.
TEST(Samples, TheTwoPassesReadAsOneBatch) {
  testing::Decoding decoding;
  const Store& store = decoding.store;
  const auto& listener = decoding.listener;
  for (const char* name : {"/pass-2026-10-14a.kss", "/pass-2026-10-14b.kss"})
    ASSERT_TRUE(ReadCaptureFile(kSamples + name, CaptureKind::Kiss, decoding.decoder,
                                InputAccess::RegularFiles)
                    .ok());
  EXPECT_EQ(store.TlmCount, 44);
  EXPECT_EQ(listener.log.size(), 44u);
  EXPECT_EQ(store.Slot(1).RxTime, "2026-10-14 08:31:00");
  EXPECT_EQ(store.Slot(1).SatId, "TY-4");
  EXPECT_NEAR(store.Slot(1).Value(3), 8.1, 0.1);
  EXPECT_EQ(store.Slot(44).Value(8), 2);
}

TEST(Samples, TheHexDumpLogGivesItsTwelveBeacons) {
  testing::Decoding decoding;
  const Store& store = decoding.store;
  // The kind is passed as Unknown here, yet the text log still yields its 12 records.
  ASSERT_TRUE(ReadCaptureFile(kSamples + "/pass-2026-10-15.txt", CaptureKind::Unknown,
                              decoding.decoder, InputAccess::RegularFiles)
                  .ok());
  EXPECT_EQ(store.TlmCount, 12);
  EXPECT_EQ(store.Slot(12).RxTime.substr(0, 13), "2026-10-15 09");
}

}  // namespace
}  // namespace orvinel
