// A connection that fails: servers that close, vanish or never answer, and
// recordings that cannot be made or written.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QTest>

#include "archive.h"
#include "live_window_fixture.h"
#include "postgres_server.h"
#include "small_filesystem.h"
#include "window_assembly.h"

namespace orvinel {
namespace {

using testing::Beacon;
using testing::KissServer;
using testing::LiveWindowTest;
using testing::ServerStream;
using testing::Table;

TEST_F(LiveWindowTest, AServerThatClosesMidFrameIsRetriedAndTheRecordsStay) {
  KissServer server;
  ConnectTo(server);
  // Two whole beacons and the first 40 bytes of the third are sent before the client is closed, so
  // the connection breaks in the middle of a frame.
  const std::string third = Beacon(3);
  server.Send(ServerStream(1, 2) + third.substr(0, 40));
  server.CloseClient();
  const QString lost = "Connection to 127.0.0.1:" + QString::number(server.Port()) +
                       " lost: the server closed the connection; retrying in 0.2 s";
  ASSERT_TRUE(WaitFor([&] { return Status() == lost; })) << Status();
  // The part of a frame sent before the close must not become a record.
  EXPECT_EQ(store->TlmCount, 2);

  // The next connection starts clean: the rest of the broken frame is no frame.
  server.Send(third.substr(40) + ServerStream(4, 1));
  ASSERT_TRUE(WaitFor([&] { return store->TlmCount == 3; }));
  // Two clients means the window reconnected once on its own.
  EXPECT_EQ(server.Clients(), 2);
  EXPECT_EQ(store->Slot(3).SatId, "TY-4");
  EXPECT_EQ(store->Slot(3).Value(2), 1004);
  window->Disconnect();
  const Table read = ReadBack(Capture());
  EXPECT_EQ(read.records, Shown().records);
  EXPECT_EQ(read.log, Shown().log);
}

TEST_F(LiveWindowTest, AServerThatIsGoneStaysALostConnectionWhileRetried) {
  auto server = std::make_unique<KissServer>();
  const QString port = QString::number(server->Port());
  ConnectTo(*server);
  server->Send(ServerStream(1, 2));
  ASSERT_TRUE(WaitFor([&] { return store->TlmCount == 2; }));
  int attempts = 0;
  // Each "Connecting to" status counts as one connection attempt.
  QObject::connect(window->Live(), &LiveConnection::StatusChanged, [&](const QString& text) {
    if (text.startsWith("Connecting to")) ++attempts;
  });
  // Destroying the server closes its port, so every retry is refused.
  server.reset();
  // A failed retry still reads as the lost connection, not as one never made.
  const QString refused =
      "Connection to 127.0.0.1:" + port + " lost: Connection refused; retrying in 0.2 s";
  // After the connection has once been made, a refused retry still reads as "lost", not as "Cannot
  // connect".
  ASSERT_TRUE(WaitFor([&] { return attempts >= 1 && Status() == refused; })) << Status();
  EXPECT_EQ(store->TlmCount, 2);
  window->Disconnect();
}

TEST_F(LiveWindowTest, NoServerIsToldAndTriedAgainUntilDisconnected) {
  const int port = testing::UnusedPort();
  ConnectTo(port, Capture());
  const QString refused = "Cannot connect to 127.0.0.1:" + QString::number(port) +
                          ": Connection refused; retrying in 0.2 s";
  // No connection was ever made, so the first failure reads as "Cannot connect".
  ASSERT_TRUE(WaitFor([&] { return Status() == refused; })) << Status();
  int attempts = 0;
  QObject::connect(window->Live(), &LiveConnection::StatusChanged, [&](const QString& text) {
    if (text.startsWith("Connecting to")) ++attempts;
  });
  // At least two attempts show that the window keeps trying.
  ASSERT_TRUE(WaitFor([&] { return attempts >= 2; }));
  EXPECT_TRUE(Action("MnuDisconnect")->isEnabled());
  EXPECT_FALSE(Action("MnuConnect")->isEnabled());
  Action("MnuDisconnect")->trigger();
  EXPECT_FALSE(Action("MnuDisconnect")->isEnabled());
  EXPECT_TRUE(Action("MnuConnect")->isEnabled());
  // 500 ms is more than twice the 0.2 s retry delay, so any retry left running after Disconnect
  // would raise the count.
  const int after = attempts;
  QTest::qWait(500);
  EXPECT_EQ(attempts, after);
  // Failing to connect is told only in the status, never through a message box.
  EXPECT_TRUE(messages.shown.isEmpty());
}

TEST_F(LiveWindowTest, AnArchiveServerThatGoesAwayMidPassLosesAndDoublesNothing) {
  testing::PostgresServer database;
  if (!database.Missing().empty()) GTEST_SKIP() << database.Missing();
  RememberArchive({true, QString::fromStdString(database.Uri()), QStringLiteral("DK0ORV")});
  // The old window is destroyed before a new one is assembled, so the new one picks up the
  // remembered Postgres archive.
  window.reset();
  window = AssembleMainWindow(
      *store, PlatformServices{&dialog, &messages, nullptr, {}, {}, {}, Documents(), {}});
  window->show();
  // Counts every beacon in the archive, since the callback always returns true to keep reading; it
  // gives 0 if the archive cannot be opened.
  const auto archived = [&database] {
    auto archive = OpenArchive(database.Uri());
    std::int64_t count = 0;
    if (archive.ok())
      archive.value()->ReadBeacons({}, [&count](const ArchivedBeacon&) { return ++count > 0; });
    return count;
  };

  KissServer server;
  ConnectTo(server);
  server.Send(ServerStream(1, 5));
  ASSERT_TRUE(WaitFor([&] { return archived() == 5; }, 30000));
  // The database stops in the middle of the pass, after the first five beacons are archived.
  ASSERT_TRUE(database.Stop());
  server.Send(ServerStream(6, 5));
  ASSERT_TRUE(WaitFor(
      [&] { return Status().endsWith("; the records are held until it can be written"); }, 30000))
      << Status().toStdString();
  // While the archive is down, the window goes on showing all 10 records.
  EXPECT_EQ(store->TlmCount, 10);  // the pass goes on in the window
  ASSERT_TRUE(database.Start());
  // Once the database is back, the five held records must be archived, so none are lost.
  ASSERT_TRUE(WaitFor([&] { return archived() == 10; }, 30000)) << Status().toStdString();
  // The tool's words of the same, as its test reads them.
  EXPECT_TRUE(WaitFor([&] {
    return Status() == QString::fromStdString(database.Uri()) +
                           " can be written again; the records held are archived";
  })) << Status().toStdString();
  window->Disconnect();
  window->Keeper().WaitUntilWritten();
  // Receptions summed over all beacons must total exactly 10, so no frame was archived twice.
  std::int64_t receptions = 0;
  OpenArchive(database.Uri()).value()->ReadBeacons({}, [&](const ArchivedBeacon& beacon) {
    receptions += beacon.receptions;
    return true;
  });
  EXPECT_EQ(receptions, 10);
}

TEST_F(LiveWindowTest, ACaptureThatCannotBeMadeIsToldAndNothingConnects) {
  KissServer server;
  // "plain" is a regular file, so using it as a folder fails with "Not a directory".
  const QString blocked = QString::fromStdString(dir.Write("plain", "x")) + "/pass.kss";
  ConnectTo(server.Port(), blocked);
  ASSERT_EQ(messages.shown.size(), 1);
  EXPECT_EQ(messages.shown[0].text, "Cannot record to " + blocked + ": Not a directory");
  EXPECT_FALSE(window->Live()->Active());
  EXPECT_TRUE(Action("MnuConnect")->isEnabled());
  // After 100 ms the server still has no clients, which shows that no connection was attempted.
  QTest::qWait(100);
  EXPECT_EQ(server.Clients(), 0);
}

TEST_F(LiveWindowTest, AFullDiskIsToldOnceAndTheFramesStillShow) {
  const testing::SmallFilesystem disk;
  if (!disk.Available()) GTEST_SKIP() << disk.Why();
  KissServer server;
  const QString capture = QString::fromStdString(disk.Dir().Path("pass.kss"));
  ConnectTo(server.Port(), capture);
  server.Send(ServerStream(1, 2));
  ASSERT_TRUE(WaitFor([&] { return store->TlmCount == 2; }));
  // The recording is written on a thread of its own: the disk fills after it.
  ASSERT_TRUE(WaitFor([&] { return ReadBack(capture).records.size() == 2; }));
  disk.Fill();
  // Three batches of 40 cover frames 3 to 122, which makes TlmCount 122.
  for (int k = 0; k < 3; ++k) server.Send(ServerStream(3 + 40 * k, 40));
  ASSERT_TRUE(WaitFor([&] { return store->TlmCount == 122; }));
  ASSERT_TRUE(WaitFor([&] { return !messages.shown.isEmpty(); }));
  // The extra wait gives a second message time to appear, so the check below proves the failure is
  // told only once.
  QTest::qWait(200);
  ASSERT_EQ(messages.shown.size(), 1);
  EXPECT_EQ(messages.shown[0].text.section('\n', 0, 0),
            "Received frames could not be recorded to " + capture + ": No space left on device");
  EXPECT_TRUE(window->Live()->Active());
  window->Disconnect();
  // What the file holds is whole frames: it reads back to the first records.
  const Table read = ReadBack(capture);
  ASSERT_GE(read.records.size(), 2u);
  const Table shown = Shown();
  for (std::size_t k = 0; k < read.records.size(); ++k)
    EXPECT_EQ(read.records[k], shown.records[k]);
}

TEST_F(LiveWindowTest, TheArchiveFileIsRefusedAsTheRecording) {
  const QString archive = QString::fromStdString(dir.Path("archive.sqlite"));
  RememberArchive({true, archive, QStringLiteral("DK0ORV")});
  KissServer server;
  bool stillAsked = false;
  QString told;
  ConnectWith([&](ConnectDialog& shown) {
    Retype(shown.HostBox(), QStringLiteral("127.0.0.1"));
    Retype(shown.PortBox(), QString::number(server.Port()));
    Retype(shown.FileBox(), archive);
    QTest::mouseClick(shown.ConnectButton(), Qt::LeftButton);
    // Visibility and refusal text are read inside the callback, while the dialog is still open.
    stillAsked = shown.isVisible();
    told = shown.Refusal()->isVisible() ? shown.Refusal()->text() : QString();
  });
  EXPECT_TRUE(stillAsked);
  EXPECT_EQ(told, archive + " is the archive; choose another file to record to.");
  EXPECT_FALSE(window->Live()->Active());
  // The refusal must leave the archive file uncreated.
  EXPECT_FALSE(QFile::exists(archive));
}

}  // namespace
}  // namespace orvinel
