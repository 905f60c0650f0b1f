/*
 * Checks the report (.tlm) and table (.csv) commands of the main window after captures are loaded
 * through Open KISS File. The exact bytes are compared under point and comma locales, and the
 * output is named after the last file of the batch. Other cases cover replacing older files and
 * refusing or reporting writes that would hit the input itself, a folder, a read-only folder or a
 * full disk. WorkedReport and kHeader build the expected bytes, and Open queues a dialog answer,
 * runs the command and waits for the batch to end.
 */
#include "export_commands.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <QAction>
#include <QFileInfo>
#include <algorithm>
#include <filesystem>

#include "fake_platform.h"
#include "frames.h"
#include "main_window.h"
#include "qt_print.h"
#include "small_filesystem.h"
#include "temp_dir.h"
#include "window_assembly.h"
#include "window_fixture.h"

namespace orvinel {
namespace {

using testing::ReadAll;

const std::string kCredit = "TY-4 Orvinel   written by Tessa Varnholt, Tessvar\r\n";
const std::string kRule = std::string(61, '=') + "\r\n";

// Only the five measured values change with the locale. Each one arrives already padded to 12
// characters, for example "8.231" plus 7 spaces. Every line ends in CRLF.
std::string WorkedReport(const char* volt, const char* solar, const char* battery, const char* obc,
                         const char* eps) {
  return kCredit + kRule + "\r\n" + "RX Time: 2018-11-05 08:34:56\r\n" + "\r\n" +
         "OBC Time          : 1541406896  sec \r\n" + "Uptime            : 1234567     sec \r\n" +
         "Battery Volt      : " + volt + "V   \r\n" + "Solar Curr        : " + solar + "mA  \r\n" +
         "Battery Curr      : " + battery + "mA  \r\n" + "OBC Temp          : " + obc + "C   \r\n" +
         "EPS Temp          : " + eps + "C   \r\n" + "runnig Mode       : 1               \r\n";
}

// There are nine column names, each followed by ';'. So every row, header included, has 9
// separators and ends in one.
const std::string kHeader =
    "timestamp;OBC Time;Uptime;Battery Volt;Solar Curr;Battery Curr;OBC Temp;EPS Temp;runnig "
    "Mode;\r\n";

class ExportTest : public ::testing::Test {
 protected:
  ExportTest() {
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    window->show();
  }
  ~ExportTest() override { QLocale::setDefault(QLocale::c()); }

  // Loads files through "Open KISS File"; returns the last path.
  void Open(const QStringList& paths) {
    QString fileName;
    // One path goes through whole. Several become the folder plus NUL-separated file names, the
    // form a multiple choice takes.
    if (paths.size() == 1) {
      fileName = paths[0];
    } else {
      fileName = QString::fromStdString(dir.Root().string());
      for (const QString& path : paths) fileName += QChar(u'\0') + QFileInfo(path).fileName();
    }
    dialog.answers.push_back({FileChoice::Outcome::Chosen, fileName});
    window->findChild<QAction*>("MnuOpenKISSFile")->trigger();
    testing::WaitForBatch(*window);
  }
  QString Write(const char* name, const std::string& bytes) {
    return QString::fromStdString(dir.Write(name, bytes));
  }
  void Trigger(const char* action) { window->findChild<QAction*>(action)->trigger(); }
  QString Status() const { return window->StatusLine()->text(); }

  testing::TempDir dir;
  std::unique_ptr<Store> store = std::make_unique<Store>();
  testing::ScriptedDialog dialog;
  testing::RecordingMessages messages;
  testing::ArchiveOff archiveOff;
  std::unique_ptr<MainWindow> window =
      AssembleMainWindow(*store, PlatformServices{&dialog, &messages, nullptr, {}, {}, {}, {}, {}});
};

// A timestamp frame followed by one satellite frame gives a single record received at 08:34:56.
const std::string kWorkedCapture = testing::Kiss(testing::TimestampFrame("2018-11-05 08:34:56")) +
                                   testing::Kiss(testing::SatelliteFrame(testing::kWorkedText));

TEST_F(ExportTest, ReportOfTheWorkedExampleWithAPoint) {
  Open({Write("pass 12.kss", kWorkedCapture)});
  Trigger("WriteTLMFile");
  EXPECT_EQ(
      ReadAll(dir.Path("pass 12.tlm")),
      WorkedReport("8.231       ", "123.4       ", "-45.6       ", "23.5        ", "21.25       "));
  EXPECT_EQ(Status(), QString::fromStdString(dir.Path("pass 12.tlm")) + " has been written");
}

TEST_F(ExportTest, ReportAndTableOfTheWorkedExampleWithAComma) {
  // This overrides the fixture's locale for this test only; the destructor still restores C.
  QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
  Open({Write("pass.kss", kWorkedCapture)});
  Trigger("WriteTLMFile");
  EXPECT_EQ(
      ReadAll(dir.Path("pass.tlm")),
      WorkedReport("8,231       ", "123,4       ", "-45,6       ", "23,5        ", "21,25       "));
  Trigger("WriteCSVFile");
  // With a comma decimal the ';' separator keeps columns apart: 8,231 stays one field.
  EXPECT_EQ(ReadAll(dir.Path("pass.csv")),
            kHeader + "2018-11-05 08:34:56;1541406896;1234567;8,231;123,4;-45,6;23,5;21,25;1;\r\n");
  EXPECT_EQ(Status(), QString::fromStdString(dir.Path("pass.csv")) + " has been written");
}

TEST_F(ExportTest, TableHoldsEveryRecordOfTheBatchNamedAfterItsLastFile) {
  Open({Write("a.kss", kWorkedCapture), Write("b.kss", testing::CaptureOf(2))});
  Trigger("WriteCSVFile");
  const std::string table = ReadAll(dir.Path("b.csv"));
  // a.kss gives one record and b.kss two, so the table has three rows after the header and is
  // named after b.kss.
  EXPECT_EQ(table,
            kHeader + "2018-11-05 08:34:56;1541406896;1234567;8.231;123.4;-45.6;23.5;21.25;1;\r\n" +
                "2018-11-05 08:00:30;1541406926;1001;8.101;100.1;-200.1;21.5;11.25;1;\r\n" +
                "2018-11-05 08:01:00;1541406956;1002;8.102;100.2;-200.2;22.5;12.25;2;\r\n");
  EXPECT_EQ(std::count(table.begin(), table.end(), '\n'), 4);
  // Walks the table line by line on CRLF, checking the separator count and the trailing ';' of
  // each row.
  for (std::size_t start = 0; start < table.size();) {
    const std::size_t end = table.find("\r\n", start);
    const std::string line = table.substr(start, end - start);
    EXPECT_EQ(std::count(line.begin(), line.end(), ';'), 9) << line;
    EXPECT_EQ(line.back(), ';');
    start = end + 2;
  }
}

TEST_F(ExportTest, HighBytesGoBackAsTheSameSingleBytes) {
  std::string text(testing::kWorkedText);
  // Byte 0xE9 placed in the text must come back as that same single byte in the report.
  text[1] = '\xE9';
  Open({Write("latin.kss", testing::Kiss(testing::SatelliteFrame(text)))});
  Trigger("WriteTLMFile");
  EXPECT_EQ(ReadAll(dir.Path("latin.tlm")).substr(0, 12), "T\xE9-7 Orvinel");
}

TEST_F(ExportTest, ALoadWithoutFramesGivesTheHeaderAlone) {
  Open({Write("empty.kss", "")});
  Trigger("WriteCSVFile");
  EXPECT_EQ(ReadAll(dir.Path("empty.csv")), kHeader);
}

TEST_F(ExportTest, BeforeAnyLoadNothingIsWritten) {
  Trigger("WriteTLMFile");
  EXPECT_EQ(Status(), "no input file");
  Trigger("WriteCSVFile");
  EXPECT_EQ(Status(), "no input file");
  // Neither command may leave any file in the folder.
  EXPECT_TRUE(std::filesystem::is_empty(dir.Root()));
}

TEST_F(ExportTest, WritingTwiceReplacesTheFirstFile) {
  Open({Write("pass.kss", kWorkedCapture)});
  // An older 5000-byte file stands in the way. After two writes the report starts with the credit
  // line and is under 1000 bytes, so none of the older content remains.
  dir.Write("pass.tlm", std::string(5000, 'x'));
  Trigger("WriteTLMFile");
  Trigger("WriteTLMFile");
  EXPECT_EQ(ReadAll(dir.Path("pass.tlm")).substr(0, kCredit.size()), kCredit);
  EXPECT_LT(ReadAll(dir.Path("pass.tlm")).size(), 1000u);
}

TEST_F(ExportTest, AnInputNamedLikeItsTableIsNotReplaced) {
  // The table for pass.csv would have the same name as the input. The write is refused with a
  // message, and the input stays byte for byte.
  Open({Write("pass.csv", kWorkedCapture)});
  Trigger("WriteCSVFile");
  EXPECT_EQ(ReadAll(dir.Path("pass.csv")), kWorkedCapture);
  ASSERT_EQ(messages.shown.size(), 1);
  EXPECT_TRUE(messages.shown[0].text.contains("is the input file"));
  EXPECT_FALSE(Status().endsWith("has been written"));
}

TEST_F(ExportTest, AFailedWriteIsShownAndClaimsNothing) {
  Open({Write("pass.kss", kWorkedCapture)});
  // A folder in the way of the report: no user, root included, can replace it.
  std::filesystem::create_directory(dir.Path("pass.tlm"));
  Trigger("WriteTLMFile");
  ASSERT_EQ(messages.shown.size(), 1);
  EXPECT_TRUE(messages.shown[0].text.startsWith("Cannot write " +
                                                QString::fromStdString(dir.Path("pass.tlm"))))
      << messages.shown[0].text.toStdString();
  // After a failed write the status keeps the input's path.
  EXPECT_EQ(Status(), QString::fromStdString(dir.Path("pass.kss")));
  EXPECT_TRUE(std::filesystem::is_directory(dir.Path("pass.tlm")));
}

TEST_F(ExportTest, AReadOnlyFolderKeepsTheOlderFileAndLeavesNoOther) {
  if (::geteuid() == 0) GTEST_SKIP() << "root writes into read-only folders";
  Open({Write("pass.kss", kWorkedCapture)});
  dir.Write("pass.csv", "older");
  std::filesystem::permissions(dir.Path("pass.csv"), std::filesystem::perms::owner_read);
  // Read and search rights only: no new file can be created in the folder.
  std::filesystem::permissions(
      dir.Root(), std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec);
  Trigger("WriteCSVFile");
  std::filesystem::permissions(dir.Root(), std::filesystem::perms::owner_all);
  EXPECT_EQ(ReadAll(dir.Path("pass.csv")), "older");
  // Only pass.kss and pass.csv remain, so no other file was left behind.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.Root()), {}), 2);
  ASSERT_EQ(messages.shown.size(), 1);
  EXPECT_FALSE(Status().endsWith("has been written"));
}

TEST_F(ExportTest, AFullDiskIsToldAndTheOlderFileStays) {
  const testing::SmallFilesystem disk;
  // Tests that need the small file system skip, giving its reason, where it cannot be set up.
  if (!disk.Available()) GTEST_SKIP() << disk.Why();
  const QString input = QString::fromStdString(disk.Dir().Write("pass.kss", kWorkedCapture));
  Open({input});
  disk.Dir().Write("pass.csv", "older table");
  disk.Dir().Write("pass.tlm", "older report");
  disk.Fill();
  Trigger("WriteCSVFile");
  Trigger("WriteTLMFile");
  ASSERT_EQ(messages.shown.size(), 2);
  for (const char* name : {"pass.csv", "pass.tlm"})
    EXPECT_TRUE(messages.shown.at(name[5] == 'c' ? 0 : 1)
                    .text.startsWith("Cannot write " +
                                     QString::fromStdString(disk.Dir().Path(name)) +
                                     ": No space left on device"));
  EXPECT_EQ(Status(), input);
  EXPECT_EQ(ReadAll(disk.Dir().Path("pass.csv")), "older table");
  EXPECT_EQ(ReadAll(disk.Dir().Path("pass.tlm")), "older report");
}

TEST_F(ExportTest, AFailedRewriteInPlaceSaysTheOlderFileMayBeDamaged) {
  const testing::SmallFilesystem disk;
  if (!disk.Available()) GTEST_SKIP() << disk.Why();
  // The folder takes no new file from nobody; the table itself is nobody's.
  const QString input = QString::fromStdString(disk.Dir().Write("pass.kss", kWorkedCapture));
  Open({input});
  const std::string table = disk.Dir().Write("pass.csv", "older table");
  // The table must belong to nobody so that the user below may write it in place.
  ASSERT_EQ(::chown(table.c_str(), testing::kNobody, testing::kNobody), 0);
  disk.Fill();
  {
    const testing::EffectiveUser nobody(testing::kNobody);
    ASSERT_TRUE(nobody.Active());
    // A full table of kTableSlots records is far larger than the space left on the disk.
    store->TlmCount = kTableSlots;  // a table larger than what is left of the disk
    Trigger("WriteCSVFile");
  }
  ASSERT_EQ(messages.shown.size(), 1);
  EXPECT_TRUE(messages.shown[0].text.contains("No space left on device"));
  // Writing in place stops midway, so the message warns that the older table may be damaged.
  EXPECT_TRUE(messages.shown[0].text.endsWith("may be damaged."))
      << messages.shown[0].text.toStdString();
  EXPECT_EQ(Status(), input);
}

TEST_F(ExportTest, AnInputThatIsTheTableUnderAnotherNameIsNotReplaced) {
  // pass.kss is a link to pass.csv: the table would overwrite the capture.
  Write("pass.csv", kWorkedCapture);
  // Through the link the input resolves to pass.csv, so the table's target is the input even
  // though the names differ.
  std::filesystem::create_symlink(dir.Path("pass.csv"), dir.Path("pass.kss"));
  Open({QString::fromStdString(dir.Path("pass.kss"))});
  ASSERT_EQ(store->TlmCount, 1);
  Trigger("WriteCSVFile");
  EXPECT_EQ(ReadAll(dir.Path("pass.csv")), kWorkedCapture);
  ASSERT_EQ(messages.shown.size(), 1);
  EXPECT_TRUE(messages.shown[0].text.contains("is the input file"));
}

TEST_F(ExportTest, WithoutARecordOnDisplayNoReportIsWritten) {
  Open({Write("pass.kss", kWorkedCapture)});
  Open({Write("empty.kss", "")});
  // The empty second load shows one message and leaves no record on display.
  ASSERT_EQ(messages.shown.size(), 1);
  EXPECT_EQ(messages.shown[0].text, "No telemetry frame was found in these files:\n" +
                                        QString::fromStdString(dir.Path("empty.kss")));
  Trigger("WriteTLMFile");
  // Writing the report is refused with its own message, no empty.tlm is created, and the status
  // still names empty.kss.
  EXPECT_FALSE(std::filesystem::exists(dir.Path("empty.tlm")));
  ASSERT_EQ(messages.shown.size(), 2);
  EXPECT_EQ(messages.shown[1].caption, "Orvinel");
  EXPECT_EQ(messages.shown[1].text, "There is no record to write.");
  EXPECT_EQ(Status(), QString::fromStdString(dir.Path("empty.kss")));
}

TEST_F(ExportTest, AReceptionTimeWithSeparatorsStaysInItsColumn) {
  Open({Write("odd.kss", testing::Kiss(testing::TimestampFrame("08;34\"56\r\n")) +
                             testing::Kiss(testing::SatelliteFrame(testing::kWorkedText)))});
  Trigger("WriteCSVFile");
  EXPECT_EQ(ReadAll(dir.Path("odd.csv")),
            kHeader + "\"08;34\"\"56\r\n\";1541406896;1234567;8.231;123.4;-45.6;23.5;21.25;1;\r\n");
}

}  // namespace
}  // namespace orvinel
