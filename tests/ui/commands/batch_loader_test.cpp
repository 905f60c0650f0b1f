/*
 * Drives the main window's open commands against a scripted file dialog and a recording message
 * box, then checks the store, the counter and status fields, the batch file list, the frame log
 * and the shown messages. Most tests queue dialog answers, trigger an action and wait with
 * WaitForBatch, because a batch keeps running after the trigger returns. The cases cover list
 * order, records that accumulate, cancel, too many files, unreadable files and devices, frames
 * beyond the table, actions greyed out while a batch runs, Exit in mid-batch, and a huge log line.
 * The fixture sets a US English locale and puts back C when it ends.
 */
#include "batch_loader.h"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QAction>
#include <QTimer>
#include <filesystem>

#include "fake_platform.h"
#include "frames.h"
#include "long_line_log.h"
#include "main_window.h"
#include "qt_print.h"
#include "temp_dir.h"
#include "window_assembly.h"
#include "window_fixture.h"

namespace orvinel {
namespace {

using testing::CaptureOf;

class BatchTest : public ::testing::Test {
 protected:
  BatchTest() {
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    window->show();
  }
  ~BatchTest() override { QLocale::setDefault(QLocale::c()); }

  QString Folder() const { return QString::fromStdString(dir.Root().string()); }
  QString Write(const char* name, const std::string& bytes) {
    return QString::fromStdString(dir.Write(name, bytes));
  }
  // The classic form of a choice of several files in the test folder.
  FileChoice Several(const QStringList& names) const {
    QString fileName = Folder();
    // The result is one string: the folder, then each name after a NUL character. For example
    // {"a.kss", "b.kss"} gives "<folder>\0a.kss\0b.kss".
    for (const QString& name : names) fileName += QChar(u'\0') + name;
    return {FileChoice::Outcome::Chosen, fileName};
  }
  void OpenKiss() {
    window->findChild<QAction*>("MnuOpenKISSFile")->trigger();
    testing::WaitForBatch(*window);
  }
  // Text2 holds the record counter in the form "#shown / count". Text4 is the status line that
  // names the file.
  QString Counter() const { return window->findChild<QLineEdit*>("Text2")->text(); }
  QString Status() const { return window->findChild<QLineEdit*>("Text4")->text(); }
  QStringList BatchFiles() const { return testing::EntriesOf(window->FileList()); }

  testing::TempDir dir;
  std::unique_ptr<Store> store = std::make_unique<Store>();
  testing::ScriptedDialog dialog;
  testing::RecordingMessages messages;
  testing::ArchiveOff archiveOff;
  std::unique_ptr<MainWindow> window =
      AssembleMainWindow(*store, PlatformServices{&dialog, &messages, nullptr, {}, {}, {}, {}, {}});
};

TEST_F(BatchTest, OneFileIsReadOnce) {
  const QString path = Write("pass.kss", CaptureOf(12));
  dialog.answers.push_back({FileChoice::Outcome::Chosen, path});
  OpenKiss();
  EXPECT_EQ(BatchFiles(), QStringList{path});
  EXPECT_EQ(store->TlmCount, 12);
  EXPECT_EQ(Counter(), "#1 / 12");
  EXPECT_EQ(Status(), path);
  EXPECT_EQ(QString::fromStdString(store->CurrentFile), path);
  EXPECT_TRUE(messages.shown.isEmpty());
  // The dialog opened once, with the KISS filter first and "All Files" second.
  ASSERT_EQ(dialog.shownFilters.size(), 1);
  EXPECT_EQ(dialog.shownFilters[0][0].description, "KISS Files (*.kss)");
  EXPECT_EQ(dialog.shownFilters[0][1].description, "All Files (*.*)");
}

TEST_F(BatchTest, FilesAreReadInListOrderWhateverTheyWerePickedIn) {
  Write("pass2.kss", CaptureOf(1, 2));
  Write("Pass10.kss", CaptureOf(1, 10));
  Write("pass1.kss", CaptureOf(1, 1));
  dialog.answers.push_back(Several({"pass2.kss", "Pass10.kss", "pass1.kss"}));
  OpenKiss();
  // The list is sorted by name without regard to case, giving pass1, Pass10, pass2. Slot 2
  // therefore holds beacon 10 (uptime 1010), and the status ends on pass2.
  EXPECT_EQ(BatchFiles(), (QStringList{Folder() + "/pass1.kss", Folder() + "/Pass10.kss",
                                       Folder() + "/pass2.kss"}));
  ASSERT_EQ(store->TlmCount, 3);
  EXPECT_EQ(store->Slot(1).Value(2), 1001);
  EXPECT_EQ(store->Slot(2).Value(2), 1010);
  EXPECT_EQ(store->Slot(3).Value(2), 1002);
  EXPECT_EQ(Status(), Folder() + "/pass2.kss");
}

TEST_F(BatchTest, AFolderEndingInASeparatorStillGetsOne) {
  dialog.answers.push_back({FileChoice::Outcome::Chosen,
                            QString("/") + QChar(u'\0') + "a.kss" + QChar(u'\0') + "b.kss"});
  OpenKiss();
  EXPECT_EQ(BatchFiles(), (QStringList{"//a.kss", "//b.kss"}));
}

TEST_F(BatchTest, RecordsOfABatchAccumulateAndTheCounterFollows) {
  Write("a.kss", CaptureOf(30));
  Write("b.kss", CaptureOf(40, 100));
  QStringList counters;
  QObject::connect(window->findChild<QLineEdit*>("Text2"), &QLineEdit::textChanged,
                   [&](const QString& text) { counters << text; });
  dialog.answers.push_back(Several({"a.kss", "b.kss"}));
  OpenKiss();
  // The counter changes once per file and always shows record #1: 30 after a.kss, then 30 + 40 =
  // 70 after b.kss.
  EXPECT_EQ(counters, (QStringList{"#1 / 30", "#1 / 70"}));
  EXPECT_EQ(store->TlmCount, 70);
}

TEST_F(BatchTest, CancelReadsTheLastBatchAgain) {
  Write("a.kss", CaptureOf(30));
  Write("b.kss", CaptureOf(40, 100));
  dialog.answers.push_back(Several({"a.kss", "b.kss"}));
  OpenKiss();
  OpenKiss();  // the dialog is cancelled this time
  // Reading the last batch again replaces its records instead of adding to them, so the count
  // stays at 70. The log still reaches 2 × 70 = 140 lines.
  EXPECT_EQ(BatchFiles().size(), 2);
  EXPECT_EQ(store->TlmCount, 70);
  EXPECT_EQ(Counter(), "#1 / 70");
  // The frame log collects the frames of every batch.
  EXPECT_EQ(window->Log().LineCount(), 140u);
}

TEST_F(BatchTest, CancelOnTheFirstDialogReadsNothing) {
  // With no answer queued, the dialog counts as cancelled: nothing is read, every field stays
  // empty and no message appears.
  OpenKiss();
  EXPECT_EQ(store->TlmCount, 0);
  EXPECT_EQ(Counter(), "");
  EXPECT_EQ(Status(), "");
  EXPECT_EQ(window->findChild<QLineEdit*>("Text1(5)")->text(), "");
  EXPECT_TRUE(messages.shown.isEmpty());
}

TEST_F(BatchTest, TooManyFilesShowsTheMessageAndReadsNothing) {
  Write("a.kss", CaptureOf(3));
  dialog.answers.push_back(Several({"a.kss"}));
  dialog.answers.push_back({FileChoice::Outcome::TooMany, {}});
  OpenKiss();
  OpenKiss();
  ASSERT_EQ(messages.shown.size(), 1);
  EXPECT_EQ(messages.shown[0].caption, "Orvinel");
  EXPECT_EQ(messages.shown[0].text,
            QString::fromUtf8("Es wurden zu viele Dateien ausgew\u00e4hlt!"));
  EXPECT_EQ(messages.shown[0].icon, MessageIcon::None);
  // The TooMany answer empties the store after the earlier 3-record batch. The file list still
  // holds that batch's one entry.
  EXPECT_EQ(store->TlmCount, 0);
  EXPECT_EQ(BatchFiles().size(), 1);
  EXPECT_EQ(window->findChild<QLineEdit*>("Text1(5)")->text(), "");
}

TEST_F(BatchTest, AnUnreadableFileInTheMiddleIsReportedAndTheBatchGoesOn) {
  Write("a.kss", CaptureOf(5));
  // A folder named like a capture makes the read fail with the system's "Is a directory" text. One
  // warning names only that path, and a.kss plus c.kss give 5 + 7 = 12 records.
  std::filesystem::create_directory(dir.Path("b.kss"));
  Write("c.kss", CaptureOf(7));
  dialog.answers.push_back(Several({"a.kss", "b.kss", "c.kss"}));
  OpenKiss();
  EXPECT_EQ(store->TlmCount, 12);
  ASSERT_EQ(messages.shown.size(), 1);
  EXPECT_EQ(messages.shown[0].icon, MessageIcon::Warning);
  EXPECT_TRUE(messages.shown[0].text.contains(Folder() + "/b.kss: Is a directory"))
      << messages.shown[0].text.toStdString();
  EXPECT_FALSE(messages.shown[0].text.contains("a.kss"));
}

TEST_F(BatchTest, FramesBeyondTheTableAreCountedAndTold) {
  Write("a.kss", CaptureOf(600));
  Write("b.kss", CaptureOf(600, 600));
  dialog.answers.push_back(Several({"a.kss", "b.kss"}));
  OpenKiss();
  // 600 + 600 = 1200 frames meet a table of 1000 records: 1000 are kept and the other 200 are
  // counted in one message.
  EXPECT_EQ(store->TlmCount, 1000);
  EXPECT_EQ(Counter(), "#1 / 1000");
  ASSERT_EQ(messages.shown.size(), 1);
  EXPECT_TRUE(messages.shown[0].text.startsWith("200 telemetry frames did not fit"))
      << messages.shown[0].text.toStdString();
}

TEST_F(BatchTest, PipesAndDevicesAreToldAndTheBatchGoesOn) {
  Write("a.kss", CaptureOf(5));
  ::mkfifo(dir.Path("b.kss").c_str(), 0600);  // no writer: opening it must not block
  Write("d.kss", CaptureOf(7));
  dialog.answers.push_back(Several({"a.kss", "b.kss", "d.kss"}));
  OpenKiss();
  EXPECT_EQ(store->TlmCount, 12);
  ASSERT_EQ(messages.shown.size(), 1);
  EXPECT_TRUE(messages.shown[0].text.contains(Folder() + "/b.kss: not a regular file"))
      << messages.shown[0].text.toStdString();

  // A device fails the same regular-file check, and its batch shows a second message of its own.
  dialog.answers.push_back({FileChoice::Outcome::Chosen, "/dev/zero"});
  OpenKiss();
  ASSERT_EQ(messages.shown.size(), 2);
  EXPECT_TRUE(messages.shown[1].text.contains("/dev/zero: not a regular file"));
}

TEST_F(BatchTest, ExportsGoBesideTheLastFileThatWasRead) {
  Write("a.kss", CaptureOf(5));
  std::filesystem::create_directory(dir.Path("b.kss"));
  dialog.answers.push_back(Several({"a.kss", "b.kss"}));
  OpenKiss();
  // CurrentFile follows the last file actually read, not the last one listed. Because b.kss is a
  // folder, the table goes beside a.kss as a.csv.
  EXPECT_EQ(QString::fromStdString(store->CurrentFile), Folder() + "/a.kss");
  EXPECT_EQ(Status(), Folder() + "/a.kss");
  window->findChild<QAction*>("WriteCSVFile")->trigger();
  EXPECT_TRUE(std::filesystem::exists(dir.Path("a.csv")));
  EXPECT_FALSE(std::filesystem::exists(dir.Path("b.csv")));

  // A batch whose only file fails leaves no input file behind.
  dialog.answers.push_back({FileChoice::Outcome::Chosen, Folder() + "/missing.kss"});
  OpenKiss();
  // A batch whose only file is missing clears CurrentFile and the status. Exporting afterwards
  // then reports "no input file".
  EXPECT_EQ(store->CurrentFile, "");
  EXPECT_EQ(Status(), "");
  window->findChild<QAction*>("WriteCSVFile")->trigger();
  EXPECT_EQ(Status(), "no input file");
}

TEST_F(BatchTest, OneFrameIsToldInTheSingular) {
  // kTableSlots + 1 frames overflow the table by exactly one, and a 600-byte frame passes the
  // 512-byte limit once. Both counts are told in the singular in a single message.
  Write("a.kss", CaptureOf(kTableSlots + 1) + testing::Kiss(std::string(600, 'z')));
  dialog.answers.push_back(Several({"a.kss"}));
  OpenKiss();
  ASSERT_EQ(messages.shown.size(), 1);
  EXPECT_EQ(messages.shown[0].text,
            "1 telemetry frame did not fit into the table of 1000 records and was not kept.\n\n"
            "1 frame longer than 512 bytes was skipped.");
}

TEST_F(BatchTest, OpenCommandsAreGreyedOutWhileABatchRuns) {
  Write("a.kss", CaptureOf(5));
  Write("b.kss", CaptureOf(7));
  auto* openKiss = window->findChild<QAction*>("MnuOpenKISSFile");
  auto* openText = window->findChild<QAction*>("MenuFileOpen");
  QList<bool> enabledDuringBatch;
  // Each status change during the batch records the enabled state of both actions. Two changes or
  // more give at least 4 entries, and none of them may be true.
  QObject::connect(window->StatusLine(), &QLineEdit::textChanged,
                   [&] { enabledDuringBatch << openKiss->isEnabled() << openText->isEnabled(); });
  dialog.answers.push_back(Several({"a.kss", "b.kss"}));
  OpenKiss();
  EXPECT_GE(enabledDuringBatch.size(), 4);
  EXPECT_FALSE(enabledDuringBatch.contains(true));
  EXPECT_TRUE(openKiss->isEnabled());
  EXPECT_FALSE(openText->isEnabled());  // greyed out for good
}

TEST_F(BatchTest, ExitDuringABatchStopsBeforeTheNextFile) {
  Write("a.kss", CaptureOf(5));
  Write("b.kss", CaptureOf(7));
  dialog.answers.push_back(Several({"a.kss", "b.kss"}));
  // The user chooses Exit once the window has shown all of a.kss (its name
  // comes back after its progress), before it shows b.kss.
  int aShown = 0;
  QObject::connect(window->StatusLine(), &QLineEdit::textChanged, [&](const QString& text) {
    // The second status text ending in a.kss triggers Exit. The batch stops with a.kss's 5
    // records, and b.kss is never read.
    if (text.endsWith("a.kss") && ++aShown == 2)
      window->findChild<QAction*>("MenuFileExit")->trigger();
  });
  OpenKiss();
  EXPECT_EQ(store->TlmCount, 5);
  EXPECT_TRUE(messages.shown.isEmpty());
}

TEST_F(BatchTest, NoSecondBatchStartsWhileOneRuns) {
  Write("a.kss", CaptureOf(5));
  Write("b.kss", CaptureOf(7));
  dialog.answers.push_back(Several({"a.kss", "b.kss"}));
  // A zero timer fires from the event loop while the first batch runs and triggers Open again. One
  // dialog and 5 + 7 = 12 records show that this second trigger started nothing.
  QTimer::singleShot(0, window.get(),
                     [&] { window->findChild<QAction*>("MnuOpenKISSFile")->trigger(); });
  OpenKiss();
  EXPECT_EQ(dialog.shownFilters.size(), 1);
  EXPECT_EQ(store->TlmCount, 12);
}

TEST_F(BatchTest, TheTextCommandReadsHexDumpLogs) {
  // A pdu_length line followed by a row of asterisks is enough for the text reader to count one
  // record.
  const std::string log = "pdu_length = 90\n*********************************\n";
  const QString path = Write("log.txt", log);
  dialog.answers.push_back({FileChoice::Outcome::Chosen, path});
  QAction* openText = window->findChild<QAction*>("MenuFileOpen");
  openText->setEnabled(true);  // disabled in the layout; the command behind it works
  openText->trigger();
  testing::WaitForBatch(*window);
  EXPECT_EQ(store->TlmCount, 1);
  EXPECT_EQ(dialog.shownFilters[0][0].description, "Text Files (*.txt)");
  // The busy cursor set for the batch must be back to the arrow once the batch ends.
  EXPECT_EQ(window->cursor().shape(), Qt::ArrowCursor);
}

TEST_F(BatchTest, AHugeLogLineIsToldAndSkippedAndTheRestOfTheLogRead) {
  struct rusage before {};
  ::getrusage(RUSAGE_SELF, &before);
  const std::string log = testing::LogWithLongLine(dir, "huge.txt", off_t{1} << 30);
  window->OpenFiles({QByteArray::fromStdString(log)});
  testing::WaitForBatch(*window);
  struct rusage after {};
  ::getrusage(RUSAGE_SELF, &after);
  EXPECT_EQ(store->TlmCount, 2);
  EXPECT_EQ(store->Slot(2).RxTime, "2026-10-15 09:12:30");
  ASSERT_EQ(messages.shown.size(), 1);
  EXPECT_EQ(messages.shown[0].text,
            QStringLiteral("These lines are longer than 16 MiB and were skipped; the rest of their "
                           "files was read:\n%1: line 10")
                .arg(QString::fromStdString(log)));
  // On Linux ru_maxrss counts kilobytes, so the limit is 256 MiB, a quarter of the line. A reader
  // that held the whole line in memory would pass that limit.
  EXPECT_LT(after.ru_maxrss - before.ru_maxrss, 256 * 1024) << "the line was held";
}

}  // namespace
}  // namespace orvinel
