/*
 * Tests of the live KISS connection in the main window. A local KissServer sends frames, ConnectTo
 * and ConnectWith drive the connect dialog, and the tests wait with WaitFor on store counts,
 * status text and the counter. After Disconnect, the capture recorded during the pass is read back
 * with ReadBack and compared with what the window shows through Shown(), so the recording and the
 * display must agree. The cases cover the dialog's proposals and memory, byte-split delivery with
 * escapes, arrival times, archiving during a pass, holding frames back, the browser's place, a
 * full table, refresh pacing on a test clock, and noisy input.
 */
#include <SQLiteCpp/SQLiteCpp.h>
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QTest>
#include <filesystem>
#include <random>

#include "archive.h"
#include "live_window_fixture.h"
#include "window_fixture.h"

namespace orvinel {
namespace {

using testing::Beacon;
using testing::BeaconText;
using testing::BinaryTimestampFrame;
using testing::Kiss;
using testing::KissServer;
using testing::LiveWindowTest;
using testing::SatelliteFrameOfLength;
using testing::ServerStream;
using testing::Table;

TEST_F(LiveWindowTest, TheDialogProposesTheServerAndANewCaptureAndRemembersTheServer) {
  // The time is taken before the dialog opens, so the file name's time can be checked against it
  // to within 2 s.
  const QDateTime before = QDateTime::currentDateTimeUtc();
  ConnectWith([&](ConnectDialog& shown) {
    EXPECT_EQ(shown.windowTitle(), "Connect to KISS Server");
    EXPECT_EQ(shown.HostBox()->text(), "localhost");
    EXPECT_EQ(shown.PortBox()->value(), 8001);
    const QString file = shown.FileBox()->text();
    EXPECT_TRUE(file.startsWith(Documents() + "/orvinel/")) << file;
    // Skipping the Documents path plus the 9 characters of "/orvinel/" leaves the 17 characters of
    // the yyyy-MM-dd_HHmmss stamp.
    QDateTime named = QDateTime::fromString(file.mid(Documents().size() + 9, 17),
                                            QStringLiteral("yyyy-MM-dd_HHmmss"));
    // The name is read as UTC so that secsTo compares it with currentDateTimeUtc without any zone
    // offset.
    named.setTimeSpec(Qt::UTC);
    EXPECT_TRUE(named.isValid()) << file;
    EXPECT_LE(std::abs(named.secsTo(before)), 2) << file;
    EXPECT_TRUE(file.endsWith(".kss"));

    // Connect is greyed out while the host is empty.
    Retype(shown.HostBox(), QString());
    EXPECT_FALSE(shown.ConnectButton()->isEnabled());
    Retype(shown.HostBox(), QStringLiteral("groundstation.local"));
    Retype(shown.PortBox(), QStringLiteral("8100"));
    EXPECT_TRUE(shown.ConnectButton()->isEnabled());
    QTest::mouseClick(shown.ConnectButton(), Qt::LeftButton);
  });
  EXPECT_TRUE(window->Live()->Active());
  // The folder is made for the recording.
  EXPECT_TRUE(std::filesystem::is_directory(dir.Path("Documents/orvinel")));
  window->Disconnect();

  // Reopening the dialog after a disconnect must offer the host and port that were typed last
  // time.
  ConnectWith([&](ConnectDialog& shown) {
    EXPECT_EQ(shown.HostBox()->text(), "groundstation.local");
    EXPECT_EQ(shown.PortBox()->value(), 8100);
  });
}

TEST_F(LiveWindowTest, BrowseChoosesTheCaptureAndCancelConnectsNothing) {
  // Only one answer is queued, so the first Browse picks this file and the second finds no answer
  // and is cancelled.
  dialog.recordingAnswers.push_back(QStringLiteral("/srv/passes/tonight.kss"));
  ConnectWith([&](ConnectDialog& shown) {
    QTest::mouseClick(shown.BrowseButton(), Qt::LeftButton);
    EXPECT_EQ(shown.FileBox()->text(), "/srv/passes/tonight.kss");
    QTest::mouseClick(shown.BrowseButton(), Qt::LeftButton);  // cancelled: the name stays
    EXPECT_EQ(shown.FileBox()->text(), "/srv/passes/tonight.kss");
    QTest::keyClick(&shown, Qt::Key_Escape);
  });
  // Each Browse click records what was proposed; the first proposal is the default file under
  // Documents.
  ASSERT_EQ(dialog.proposedRecordings.size(), 2);
  EXPECT_TRUE(dialog.proposedRecordings[0].startsWith(Documents() + "/orvinel/"));
  EXPECT_FALSE(window->Live()->Active());
  // Escape connects nothing, and the recording folder is not created either.
  EXPECT_FALSE(std::filesystem::exists(dir.Path("Documents")));
}

TEST_F(LiveWindowTest, ABareNameGoesIntoTheProposedFolder) {
  KissServer server;
  ConnectTo(server.Port(), QStringLiteral("tonight.kss"));
  // A name with no folder is placed in Documents/orvinel and is created there on connect.
  EXPECT_EQ(QString::fromStdString(store->CurrentFile), Documents() + "/orvinel/tonight.kss");
  EXPECT_TRUE(std::filesystem::exists(dir.Path("Documents/orvinel/tonight.kss")));
}

// Pieces of one byte: every frame, escape and timestamp split between reads.
class LivePieces : public LiveWindowTest, public ::testing::WithParamInterface<std::size_t> {};

TEST_P(LivePieces, FramesShowAsTheyArriveAndTheRecordingReadsBackTheSame) {
  KissServer server;
  ConnectTo(server);
  const QString port = QString::number(server.Port());
  ASSERT_TRUE(WaitFor([&] { return Status().startsWith("Connected"); }));
  EXPECT_EQ(Status(), "Connected to 127.0.0.1:" + port + ", recording to " + Capture());
  EXPECT_EQ(QString::fromStdString(store->CurrentFile), Capture());

  // Escapes: a FEND and a FESC inside a beacon's header.
  std::string escaped = SatelliteFrameOfLength(BeaconText(9), 95);
  // 0xC0 and 0xDB are the KISS FEND and FESC bytes, so they must travel escaped and come back
  // unchanged.
  escaped[3] = '\xC0';
  escaped[4] = '\xDB';
  server.Send(ServerStream(1, 8) + Kiss(BinaryTimestampFrame(1541407200000)) + Kiss(escaped),
              GetParam(), std::chrono::microseconds(GetParam() == 1 ? 50 : 0));
  // Nine records means eight from the stream plus the escaped beacon; the timestamp frame adds
  // neither a record nor a log line.
  ASSERT_TRUE(WaitFor([&] { return store->TlmCount == 9; }));
  ASSERT_TRUE(WaitFor([&] { return Status() == "9 frames received"; }));
  EXPECT_EQ(Counter(), "#9 / 9");
  EXPECT_EQ(window->RxTimeLabel()->text(), "2018-11-05 08:40:00");
  // The first record keeps its own earlier time, so the timestamp frame sent later does not change
  // it.
  EXPECT_EQ(store->Slot(1).RxTime, "2018-11-05 08:35:26");
  EXPECT_EQ(window->Log().LineCount(), 9u);

  window->Disconnect();
  EXPECT_EQ(Status(), "Disconnected from 127.0.0.1:" + port + "; 9 frames received, recorded to " +
                          Capture());
  // The capture read back must match the shown records and log exactly, however the bytes were
  // split.
  const Table shown = Shown();
  const Table read = ReadBack(Capture());
  EXPECT_EQ(read.records, shown.records);
  EXPECT_EQ(read.log, shown.log);
}

INSTANTIATE_TEST_SUITE_P(Pieces, LivePieces, ::testing::Values(1, 7, std::string::npos));

TEST_F(LiveWindowTest, FramesWithoutTimestampsGetTheirTimeOfArrival) {
  KissServer server;
  ConnectTo(server);
  // Times in this fixed-width format, running from year down to second, compare correctly as
  // strings, so before and after bracket each arrival time.
  const QString before = QDateTime::currentDateTimeUtc().toString("yyyy-MM-dd HH:mm:ss");
  server.Send(Beacon(1) + Beacon(2));
  ASSERT_TRUE(WaitFor([&] { return store->TlmCount == 2; }));
  const QString after = QDateTime::currentDateTimeUtc().toString("yyyy-MM-dd HH:mm:ss");
  for (int i = 1; i <= 2; ++i) {
    const QString time = QString::fromStdString(store->Slot(i).RxTime);
    EXPECT_TRUE(time >= before && time <= after) << time;
  }
  window->Disconnect();
  EXPECT_EQ(ReadBack(Capture()).records, Shown().records);
}

// The archive at first: the default file (in this run's own data folder).
std::int64_t ArchivedFrom(const std::string& server) {
  try {
    SQLite::Database db(DefaultArchivePath());
    SQLite::Statement count(db,
                            "SELECT count(*) FROM beacons b JOIN inputs i ON i.id = b.input "
                            "WHERE i.name = CAST(? AS BLOB)");
    count.bind(1, server);
    return count.executeStep() ? count.getColumn(0).getInt64() : 0;
  } catch (const SQLite::Exception&) {
    return -1;  // not made yet
  }
}

TEST_F(LiveWindowTest, ThePassIsArchivedWhileItGoesOnAndToldWhenItEnds) {
  KissServer server;
  ConnectTo(server);
  const std::string source = "127.0.0.1:" + std::to_string(server.Port());
  server.Send(ServerStream(1, 7));
  // Each record in the archive within a second of its frame, while connected.
  ASSERT_TRUE(WaitFor([&] { return ArchivedFrom(source) == 7; }));
  window->Disconnect();
  // The test waits for the archive writer to finish before reading the closing status.
  window->Keeper().WaitUntilWritten();
  ASSERT_TRUE(WaitFor([&] { return Status().startsWith("7 records added to the archive"); }))
      << Status().toStdString();
  EXPECT_EQ(Status(), "7 records added to the archive (0 were already there)");
}

TEST_F(LiveWindowTest, WhileTheRecordsCannotBeKeptTheFramesWaitInTheConnectionAndNoneIsLost) {
  // While the callback returns false the connection takes in no frames; after 300 ms none may be
  // counted, and once it turns true all 40 must arrive, with the log matching the capture.
  bool ready = false;
  window->Live()->SetReadyForMore([&] { return ready; });
  KissServer server;
  ConnectTo(server);
  ASSERT_TRUE(WaitFor([&] { return Status().startsWith("Connected"); })) << Status().toStdString();
  server.Send(ServerStream(1, 40));
  QTest::qWait(300);
  EXPECT_EQ(window->Live()->FramesReceived(), 0);
  ready = true;
  ASSERT_TRUE(WaitFor([&] { return window->Live()->FramesReceived() == 40; }));
  window->Disconnect();
  EXPECT_EQ(Shown().log.size(), 40u);
  EXPECT_EQ(ReadBack(Capture()).log, Shown().log);
}

TEST_F(LiveWindowTest, TheUsersChannelAndBrowserPlaceStay) {
  KissServer server;
  ConnectTo(server);
  server.Send(ServerStream(1, 3));
  ASSERT_TRUE(WaitFor([&] { return store->TlmCount == 3; }));
  // The first frames show Battery Curr, as a file does.
  EXPECT_TRUE(window->Panel()->ChannelButton(5)->isChecked());
  EXPECT_EQ(Counter(), "#3 / 3");

  QRadioButton* uptime = window->Panel()->ChannelButton(2);
  // The click lands 6 px from the left at mid-height, on the radio button's indicator.
  QTest::mouseClick(uptime, Qt::LeftButton, {}, QPoint(6, uptime->height() / 2));
  ASSERT_EQ(window->SelectedChannel(), 2);
  // With the browser moved back to record 1, new frames must leave both the position and the
  // channel as they are: "#1 / 5".
  window->Browser()->setValue(1);
  server.Send(ServerStream(4, 2));
  ASSERT_TRUE(WaitFor([&] { return Counter() == "#1 / 5"; })) << Counter();
  EXPECT_EQ(window->SelectedChannel(), 2);
  EXPECT_TRUE(window->Panel()->ChannelButton(2)->isChecked());
  EXPECT_EQ(window->findChild<QGroupBox*>("Frame1")->title(), "Uptime (sec)");

  // Back at the newest record, the browser follows again.
  window->Browser()->setValue(5);
  server.Send(ServerStream(6, 1));
  ASSERT_TRUE(WaitFor([&] { return Counter() == "#6 / 6"; })) << Counter();
  EXPECT_EQ(window->SelectedChannel(), 2);
}

TEST_F(LiveWindowTest, OpeningFilesAsksToDisconnectFirst) {
  KissServer server;
  ConnectTo(server);
  server.Send(ServerStream(1, 2));
  ASSERT_TRUE(WaitFor([&] { return store->TlmCount == 2; }));
  const QString file = QString::fromStdString(dir.Write("older.kss", testing::CaptureOf(4)));

  // Declining the question means OpenFiles returns false, and the connection and its two records
  // stay.
  messages.answer = false;
  EXPECT_FALSE(window->OpenFiles({QFile::encodeName(file)}));
  ASSERT_EQ(messages.asked.size(), 1);
  EXPECT_EQ(messages.asked[0].text,
            "Disconnect from 127.0.0.1:" + QString::number(server.Port()) + "?");
  EXPECT_TRUE(window->Live()->Active());
  EXPECT_EQ(store->TlmCount, 2);
  // The queued file choice stays unused, because declining to disconnect stops the command before
  // any file dialog opens.
  dialog.answers.push_back({FileChoice::Outcome::Chosen, file});
  Action("MnuOpenKISSFile")->trigger();
  EXPECT_EQ(messages.asked.size(), 2);
  EXPECT_EQ(dialog.answers.size(), 1u);  // no dialog: the user kept the connection

  // Agreeing disconnects, opens the chosen file and shows its 4 records in place of the live ones.
  messages.answer = true;
  Action("MnuOpenKISSFile")->trigger();
  testing::WaitForBatch(*window);
  EXPECT_FALSE(window->Live()->Active());
  EXPECT_EQ(store->TlmCount, 4);
  EXPECT_EQ(QString::fromStdString(store->CurrentFile), file);
}

TEST_F(LiveWindowTest, BeyondAFullTableFramesAreLoggedAndRecordedAndToldOnce) {
  KissServer server;
  ConnectTo(server);
  server.Send(ServerStream(1, kTableSlots + 5));
  // The stream sends 5 frames more than kTableSlots; all 1,005 must be received, logged and
  // recorded, while the table keeps only 1,000.
  ASSERT_TRUE(WaitFor([&] { return window->Live()->FramesReceived() == kTableSlots + 5; }));
  ASSERT_TRUE(WaitFor([&] { return window->Log().LineCount() == kTableSlots + 5u; }));
  ASSERT_TRUE(WaitFor([&] { return Status().startsWith("1,005 frames received"); }));
  EXPECT_EQ(Status(),
            "1,005 frames received; the table is full (1,000 records), later ones are only "
            "logged and recorded");
  // Longer than the line: it shows its start, the count.
  EXPECT_GT(window->StatusLine()->fontMetrics().horizontalAdvance(Status()),
            window->StatusLine()->width());
  // With the cursor at 0, the start of the line, which holds the count, is the part that stays
  // visible.
  EXPECT_EQ(window->StatusLine()->cursorPosition(), 0);
  EXPECT_EQ(store->TlmCount, kTableSlots);
  EXPECT_EQ(Counter(), "#1000 / 1000");
  // The full table is told only through the status line, never through a message box.
  EXPECT_TRUE(messages.shown.isEmpty());
  window->Disconnect();
  EXPECT_EQ(ReadBack(Capture()).log, Shown().log);
}

// The pacing runs on a clock the test sets, so a busy machine cannot change
// what is seen; the real-time behaviour is measured in bench/.
TEST_F(LiveWindowTest, TheRefreshComesAtMostTenTimesASecondAndAfterTheLastFrame) {
  std::int64_t now = 0;
  // The connection reads this test-set value as its clock in milliseconds, so only the test moves
  // time forward.
  window->Live()->SetRefreshClock([&now] { return now; });
  KissServer server;
  ConnectTo(server);
  std::vector<std::int64_t> refreshes;
  // Each refresh records the clock value at which it happened.
  QObject::connect(window->Live(), &LiveConnection::FramesArrived,
                   [&] { refreshes.push_back(now); });
  const auto frames = [&](int first, int count) {
    server.Send(ServerStream(first, count));
    ASSERT_TRUE(WaitFor([&] { return store->TlmCount == first + count - 1; }));
  };
  frames(1, 1);  // the first frames show at once
  EXPECT_EQ(refreshes, std::vector<std::int64_t>{0});
  // At 40 and at 99, less than 100 has passed since the refresh at 0, so these ten frames are held
  // back.
  now = 40;
  frames(2, 5);
  now = 99;
  frames(7, 5);
  // The real timer fires during this wait, but the clock still reads 99, so it must not refresh.
  QTest::qWait(3 * LiveConnection::kRefreshInterval);  // the timer comes and finds it early
  EXPECT_EQ(refreshes, std::vector<std::int64_t>{0});
  // At 100 the interval is over, and the pending timer shows the held frames without waiting for
  // another frame.
  now = 100;  // the held frames show once the interval is over, without another frame
  ASSERT_TRUE(WaitFor([&] { return refreshes.size() == 2; }));
  EXPECT_EQ(refreshes.back(), 100);
  // At 250, more than 100 has passed since the refresh at 100, so these frames show at once; the
  // counter reaches 1 + 5 + 5 + 3 = 14.
  now = 250;
  frames(12, 3);
  EXPECT_EQ(refreshes, (std::vector<std::int64_t>{0, 100, 250}));
  ASSERT_TRUE(WaitFor([&] { return Counter() == "#14 / 14"; }));
}

TEST_F(LiveWindowTest, BadBytesFromTheServerAreSkippedAndCounted) {
  KissServer server;
  ConnectTo(server);
  // A fixed seed makes the 200,000 noise bytes the same on every run.
  std::mt19937 random(14);
  std::string noise(200000, '\0');
  for (char& c : noise) c = static_cast<char>(random());
  // A 10 MB frame, then a beacon that must still come through.
  server.Send(noise + "\xC0" + std::string(10 << 20, 'x') + "\xC0" + ServerStream(1, 1));
  ASSERT_TRUE(
      WaitFor([&] { return store->TlmCount >= 1 && store->Slot(store->TlmCount).Value(2) == 1001; },
              30000));
  EXPECT_GE(window->Live()->OversizeFrames(), 1);
  EXPECT_TRUE(window->Live()->Active());
}

}  // namespace
}  // namespace orvinel
