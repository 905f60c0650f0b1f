// The window keeps every record it reads in the archive: off its own thread,
// told in the status line, switched off in the preferences.
#include <SQLiteCpp/SQLiteCpp.h>
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <QApplication>
#include <QCheckBox>
#include <QFile>
#include <QRegularExpression>
#include <QSettings>
#include <QTest>
#include <QTimer>

#include "fake_platform.h"
#include "frames.h"
#include "main_window.h"
#include "postgres_server.h"
#include "preferences_dialog.h"
#include "run_program.h"
#include "silent_server.h"
#include "small_filesystem.h"
#include "temp_dir.h"
#include "window_assembly.h"
#include "window_fixture.h"

namespace orvinel {
namespace {

const std::string kTool = ORVINEL_EXPORT_TOOL;
const std::string kSamples = ORVINEL_SAMPLES_DIR;

std::int64_t Count(const std::string& archive, const char* query) {
  SQLite::Database db(archive);
  return db.execAndGet(query).getInt64();
}

class WindowArchive : public ::testing::Test {
 protected:
  WindowArchive() {
    QSettings(QStringLiteral("Orvinel"), QStringLiteral("Orvinel")).clear();
    RememberArchive({true, QString::fromStdString(archive), QStringLiteral("DK0ORV")});
    window = AssembleMainWindow(*store,
                                PlatformServices{&dialog, &messages, nullptr, {}, {}, {}, {}, {}});
    window->show();
  }

  // A batch as from the command line, then what the archive said of it.
  QString Read(const std::vector<std::string>& files) {
    QByteArrayList paths;
    for (const std::string& file : files) paths << QByteArray::fromStdString(file);
    EXPECT_TRUE(window->OpenFiles(paths));
    testing::WaitForBatch(*window);
    window->Keeper().WaitUntilWritten();
    QApplication::processEvents();  // the archive's word reaches the window
    return window->StatusLine()->text();
  }

  testing::TempDir dir;
  const std::string archive = dir.Path("station/archive.sqlite");
  std::unique_ptr<Store> store = std::make_unique<Store>();
  testing::ScriptedDialog dialog;
  testing::RecordingMessages messages;
  std::unique_ptr<MainWindow> window;
};

TEST_F(WindowArchive, EveryRecordOfABatchIsKeptOnceAndTheStatusLineSaysSo) {
  // 3,000 records: the table keeps 1,000 of them, the archive every one.
  const std::string flood = dir.Write("flood.kss", testing::ServerStream(1, 3000));
  EXPECT_EQ(Read({flood}), "3000 records added to the archive (0 were already there)");
  EXPECT_EQ(store->TlmCount, 1000);
  EXPECT_EQ(Read({flood}), "0 records added to the archive (3000 were already there)");
  EXPECT_EQ(Count(archive, "SELECT count(*) FROM records WHERE station = 'DK0ORV'"), 3000);

  // What the window archived is what the tool writes of the same files.
  const std::vector<std::string> samples = {kSamples + "/pass-2026-10-14a.kss",
                                            kSamples + "/passes-2026-10-16.kss"};
  Read(samples);
  const auto direct = testing::RunProgram(kTool, {"--decimal=.", samples[0], samples[1]});
  const auto back =
      testing::RunProgram(kTool, {"--from-archive", archive, "--since=2026-01-01", "--decimal=."});
  EXPECT_EQ(back.out, direct.out);
}

TEST_F(WindowArchive, TurnedOffInThePreferencesNothingIsKept) {
  QTimer::singleShot(0, window.get(), [] {
    auto* shown = qobject_cast<PreferencesDialog*>(QApplication::activeModalWidget());
    ASSERT_NE(shown, nullptr);
    EXPECT_TRUE(shown->KeepBox()->isChecked());
    EXPECT_EQ(shown->StationBox()->text(), "DK0ORV");
    QTest::mouseClick(shown->KeepBox(), Qt::LeftButton);
    EXPECT_FALSE(shown->ArchiveBox()->isEnabled());
    QTest::mouseClick(shown->OkButton(), Qt::LeftButton);
  });
  window->findChild<QAction*>("MnuPreferences")->trigger();
  EXPECT_FALSE(RememberedArchive().keep);
  const std::string pass = dir.Write("pass.kss", testing::CaptureOf(5));
  EXPECT_EQ(Read({pass}), QString::fromStdString(pass));  // the status line as without an archive
  EXPECT_FALSE(std::filesystem::exists(archive));
  EXPECT_EQ(store->TlmCount, 5);
}

TEST_F(WindowArchive, AnArchiveThatCannotBeWrittenIsToldAndTheRecordsStillShow) {
  std::filesystem::create_directories(dir.Path("station"));
  dir.Write("station/archive.sqlite", "not an archive, my notes");
  const std::string pass = dir.Write("pass.kss", testing::CaptureOf(5));
  EXPECT_EQ(Read({pass}),
            QString::fromStdString("The records could not be archived: " + archive +
                                   ": file is not a database. 0 records were added to the archive "
                                   "before that (0 were already there); 5 records did not reach "
                                   "it. Read the files again once the archive can be written: "
                                   "records it already holds are not added twice."));
  EXPECT_EQ(store->TlmCount, 5);
  EXPECT_EQ(testing::ReadAll(archive), "not an archive, my notes");
  EXPECT_TRUE(messages.shown.isEmpty());  // told in the status line, nothing to click away
}

TEST_F(WindowArchive, TheWindowAndAToolWriteToOneArchiveAtOnce) {
  const std::string big = dir.Write("big.kss", testing::ServerStream(1, 60000));
  std::filesystem::create_directories(dir.Path("station"));
  const pid_t tool = testing::StartProgram(kTool, {"--archive", archive, "--station=OH2ORV", big},
                                           dir.Path("out"), dir.Path("err"));
  const std::string pass = dir.Write("pass.kss", testing::ServerStream(59001, 2000));
  // Which of the 1,000 the window meets first depends on who is quicker.
  const QRegularExpressionMatch said =
      QRegularExpression(QStringLiteral("^(\\d+) records added to the archive \\((\\d+) were "
                                        "already there\\)$"))
          .match(Read({pass}));
  ASSERT_TRUE(said.hasMatch()) << said.captured(0).toStdString();
  EXPECT_EQ(said.captured(1).toInt() + said.captured(2).toInt(), 2000);
  EXPECT_EQ(testing::WaitForExit(tool), 0) << testing::ReadAll(dir.Path("err"));
  // 61,000 beacons; the 1,000 both received have two receptions.
  EXPECT_EQ(Count(archive, "SELECT count(*) FROM records"), 61000);
  EXPECT_EQ(Count(archive, "SELECT count(*) FROM records WHERE receptions = 2"), 1000);
}

TEST_F(WindowArchive, AnArchiveWhoseDiskFillsDuringABatchTellsWhatDidNotReachIt) {
  const testing::SmallFilesystem disk(6 << 20);
  if (!disk.Available()) GTEST_SKIP() << disk.Why();
  const std::string full = disk.Dir().Path("archive.sqlite");
  RememberArchive({true, QString::fromStdString(full), QStringLiteral("DK0ORV")});
  window =
      AssembleMainWindow(*store, PlatformServices{&dialog, &messages, nullptr, {}, {}, {}, {}, {}});
  const std::string first = dir.Write("first.kss", testing::ServerStream(1, 20000));
  const std::string second = dir.Write("second.kss", testing::ServerStream(20001, 20000));
  const QString told = Read({first, second});
  const QRegularExpressionMatch said =
      QRegularExpression(
          QStringLiteral("^The records could not be archived: (.*): no room left on the disk that "
                         "holds the archive \\(database or disk is full\\)\\. (\\d+) records were "
                         "added to the archive before that \\(0 were already there\\); (\\d+) "
                         "records did not reach it\\. Read the files again once the archive can be "
                         "written: records it already holds are not added twice\\.$"))
          .match(told);
  ASSERT_TRUE(said.hasMatch()) << told.toStdString();
  EXPECT_EQ(said.captured(1).toStdString(), full);
  const qint64 added = said.captured(2).toLongLong();
  EXPECT_GT(added, 0);
  EXPECT_EQ(added + said.captured(3).toLongLong(), 40000);
  window.reset();  // the archive closed
  EXPECT_EQ(Count(full, "SELECT count(*) FROM records"), added);
}

TEST_F(WindowArchive, ABatchIsNotHeldUpByAnArchiveThatDoesNotAnswer) {
  // The archive's server has hung: the archive stays behind the batch for 10 s.
  const testing::SilentServer server;
  RememberArchive({true, QStringLiteral("postgresql://127.0.0.1:%1/db").arg(server.Port()),
                   QStringLiteral("DK0ORV")});
  window =
      AssembleMainWindow(*store, PlatformServices{&dialog, &messages, nullptr, {}, {}, {}, {}, {}});
  QStringList told;
  QObject::connect(window->StatusLine(), &QLineEdit::textChanged,
                   [&](const QString& text) { told << text; });
  const std::string pass = dir.Write("pass.kss", testing::ServerStream(1, 3000));
  ASSERT_TRUE(window->OpenFiles({QByteArray::fromStdString(pass)}));
  testing::WaitForBatch(*window);
  // The batch is shown while the archive is still being waited for.
  EXPECT_EQ(store->TlmCount, 1000);
  EXPECT_EQ(window->Log().LineCount(), 3000u);
  EXPECT_FALSE(told.join(u'\n').contains("archive")) << told.join(u'\n').toStdString();
  // Then the archive's silence is told, with what did not reach it.
  ASSERT_TRUE(QTest::qWaitFor(
      [&] { return window->StatusLine()->text().contains("records did not reach it"); }, 60000))
      << window->StatusLine()->text().toStdString();
  EXPECT_TRUE(window->StatusLine()->text().contains("timeout expired"));
  EXPECT_TRUE(window->StatusLine()->text().contains(
      "0 records were added to the archive before that (0 were already there); 3000 records did "
      "not reach it."));
}

TEST_F(WindowArchive, QuittingWhileTheArchiveCatchesUpIsAskedFirst) {
  // The archive's server has hung: the archive stays behind the batch for 10 s.
  const testing::SilentServer server;
  RememberArchive({true, QStringLiteral("postgresql://127.0.0.1:%1/db").arg(server.Port()),
                   QStringLiteral("DK0ORV")});
  window =
      AssembleMainWindow(*store, PlatformServices{&dialog, &messages, nullptr, {}, {}, {}, {}, {}});
  window->show();
  ASSERT_TRUE(window->OpenFiles(
      {QByteArray::fromStdString(dir.Write("pass.kss", testing::ServerStream(1, 3000)))}));
  testing::WaitForBatch(*window);
  messages.answer = false;
  EXPECT_FALSE(window->close());
  ASSERT_EQ(messages.asked.size(), 1);
  EXPECT_EQ(messages.asked[0].text,
            "The archive has 0 of the 3,000 records read so far. Quit anyway? The rest is added "
            "when the files are read again.");
  EXPECT_TRUE(window->isVisible());
  messages.answer = true;
  EXPECT_TRUE(window->close());
}

TEST_F(WindowArchive, PreferencesShowNoPasswordAndTellWhetherTheServerAnswers) {
  const QString uri = QStringLiteral("postgresql://ann:S3cret@127.0.0.1:1/db");
  RememberArchive({true, uri, QStringLiteral("DK0ORV")});
  QString shown;
  QTimer::singleShot(0, window.get(), [&] {
    auto* shownDialog = qobject_cast<PreferencesDialog*>(QApplication::activeModalWidget());
    ASSERT_NE(shownDialog, nullptr);
    shown = shownDialog->ArchiveBox()->text();
    // Another database, the password left as its mask.
    shownDialog->ArchiveBox()->setText(
        shown.replace(QStringLiteral("/db"), QStringLiteral("/other")));
    QTest::mouseClick(shownDialog->OkButton(), Qt::LeftButton);
  });
  window->findChild<QAction*>("MnuPreferences")->trigger();
  EXPECT_EQ(shown, "postgresql://ann:********@127.0.0.1:1/other");
  EXPECT_EQ(RememberedArchive().location, "postgresql://ann:S3cret@127.0.0.1:1/other");
  const QSettings stored(QStringLiteral("Orvinel"), QStringLiteral("Orvinel"));
  EXPECT_EQ(QFile::permissions(stored.fileName()) & (QFile::ReadOther | QFile::ReadGroup), 0);
  EXPECT_EQ(window->StatusLine()->text(),
            "Looking for the archive at postgresql://ann@127.0.0.1:1/other…");
  // Nothing listens on port 1: told, without the password, once known.
  ASSERT_TRUE(QTest::qWaitFor(
      [&] { return window->StatusLine()->text().startsWith("The archive cannot be reached: "); },
      20000))
      << window->StatusLine()->text().toStdString();
  EXPECT_TRUE(window->StatusLine()->text().contains("postgresql://ann@127.0.0.1:1/other"));
  EXPECT_FALSE(window->StatusLine()->text().contains("S3cret"));
}

TEST_F(WindowArchive, PreferencesTellThatAServerArchiveCanBeReached) {
  const testing::PostgresServer server;
  if (!server.Missing().empty()) GTEST_SKIP() << server.Missing();
  RememberArchive({true, QString::fromStdString(server.Uri()), QStringLiteral("DK0ORV")});
  QTimer::singleShot(0, window.get(), [] {
    auto* shownDialog = qobject_cast<PreferencesDialog*>(QApplication::activeModalWidget());
    ASSERT_NE(shownDialog, nullptr);
    QTest::mouseClick(shownDialog->OkButton(), Qt::LeftButton);
  });
  window->findChild<QAction*>("MnuPreferences")->trigger();
  const QString reached =
      QString::fromStdString("The archive at " + server.Uri() + " can be reached");
  EXPECT_TRUE(QTest::qWaitFor([&] { return window->StatusLine()->text() == reached; }, 20000))
      << window->StatusLine()->text().toStdString();
}

}  // namespace
}  // namespace orvinel
