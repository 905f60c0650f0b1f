/*
 * Checks that live beacons crossing a user limit and a drop in beacon uptime are each told once
 * through the notifier. The fixture rebuilds the window with a RecordingNotifier in its platform
 * services. A first beacon within limits sets the baseline. Then beacons 1 and 2 arrive again,
 * both below red low and with lower uptimes, and each of the two events must be told exactly once.
 */
#include "fake_platform.h"
#include "kiss_server.h"
#include "live_window_fixture.h"
#include "user_limits.h"
#include "window_assembly.h"

namespace orvinel {
namespace {

// Beacon i carries 8.(100 + i) V and an uptime of 1000 + i: beacons 1 and 2
// are below red low.
constexpr char kLimits[] = "[Battery Volt]\nred_low = 8.103\n";

class LiveLimitsTest : public testing::LiveWindowTest {
 protected:
  // The base constructor has already built a window; assigning here replaces it with one whose
  // services carry the notifier, and the replacement gets the same 200 ms retry interval.
  LiveLimitsTest() {
    window = AssembleMainWindow(
        *store,
        PlatformServices{&dialog, &messages, nullptr, {}, {}, {}, Documents(), {}, &notifier});
    window->Live()->SetRetryInterval(200);
    window->show();
  }
  testing::RecordingNotifier notifier;
};

TEST_F(LiveLimitsTest, ARedCrossingAndAResetAreToldOncePerPass) {
  const testing::UserLimits limits(kLimits);
  testing::KissServer server;
  ConnectTo(server);
  ASSERT_TRUE(WaitFor([&] { return Status().startsWith("Connected"); }));
  server.Send(testing::ServerStream(5, 1));  // within
  // The beacon carrying 8.105 V lies above red low 8.103, so once it is shown nothing may have
  // been told yet.
  ASSERT_TRUE(
      WaitFor([&] { return window->findChild<QLineEdit*>("Text1(3)")->text() == "8.105"; }));
  EXPECT_TRUE(notifier.told.isEmpty());
  // Later, beacons 1 and 2 again: below red low, and the uptime lower than before.
  for (const unsigned i : {1u, 2u})
    server.Send(testing::Kiss(testing::BinaryTimestampFrame(1541406896000 + 30000ull * (5 + i))) +
                testing::Beacon(static_cast<int>(i)));
  // Beacon 1 (8.101 V) and beacon 2 (8.102 V) are both below 8.103, yet exactly two notifications
  // are expected: one crossing and one reset. The failure message prints the counts and the status
  // line.
  ASSERT_TRUE(WaitFor([&] { return notifier.told.size() == 2; }))
      << notifier.told.size() << " " << store->TlmCount << " " << Status().toStdString();
  EXPECT_EQ(notifier.told[0].first, "TY-4 Battery Volt");
  // The crossing is told for the first beacon below the limit, 8.101 V, and not again for 8.102 V.
  EXPECT_TRUE(notifier.told[0].second.startsWith("8.101 V, below red low 8.103 V at "))
      << notifier.told[0].second;
  EXPECT_EQ(notifier.told[1].first, "TY-4 reset");
  // The reset is shown with the uptime of the first beacon that went backwards, 1000 + 1.
  EXPECT_TRUE(Status().startsWith("TY-4 reset: uptime 1001 s at ")) << Status();
}

}  // namespace
}  // namespace orvinel
