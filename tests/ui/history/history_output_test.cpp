/*
 * Tests what the history window puts out, over the week archive the fixture builds. It checks CSV
 * export of a From/until range against the export tool's output, failed writes, saving the plots
 * as PNG or SVG, hovering and clicking a single beacon, picking up a beacon added to the archive,
 * and closing the window during a blocked export on a PostgreSQL server. Each change of range is a
 * query. NextAnswer waits until the window's answer count has grown past the last one seen, so
 * every step waits for its own answer before checking anything.
 */
#include <libpq-fe.h>

#include <QComboBox>
#include <QDateTimeEdit>
#include <QImage>
#include <QPointer>
#include <QPushButton>
#include <QToolTip>
#include <filesystem>

#include "history_fixture.h"
#include "postgres_server.h"
#include "run_program.h"

namespace orvinel {
namespace {

using testing::HistoryWindowTest;
using testing::kDay;
using testing::kMinute;
using testing::kWeekStart;

const std::string kTool = ORVINEL_EXPORT_TOOL;

class HistoryOutputTest : public HistoryWindowTest {
 protected:
  // Chooses "From/until" with these times, as a user types them.
  void ShowFromUntil(const QDateTime& from, const QDateTime& until) {
    auto* fromEdit = window->findChild<QDateTimeEdit*>("HistoryFrom");
    auto* untilEdit = window->findChild<QDateTimeEdit*>("HistoryUntil");
    // Index 5 of HistoryRange is From/until, and the window answers that switch before the dates
    // are set.
    window->findChild<QComboBox*>("HistoryRange")->setCurrentIndex(5);
    ASSERT_TRUE(NextAnswer());
    fromEdit->setDateTime(from);
    untilEdit->setDateTime(until);
    // setDateTime does not emit editingFinished, so it is emitted by hand, as leaving the field
    // would; the window queries again on it.
    emit untilEdit->editingFinished();
    ASSERT_TRUE(NextAnswer());
  }
  bool Told(const QString& text) const {
    // Exports finish later, so the status line is polled for up to 10 seconds.
    return QTest::qWaitFor([&] { return window->Status()->text() == text; }, 10000);
  }
};

TEST_F(HistoryOutputTest, TheExportedRangeIsWhatTheToolWritesOfIt) {
  ShowFromUntil(QDateTime(QDate(2026, 10, 13), QTime(6, 0), Qt::UTC),
                QDateTime(QDate(2026, 10, 16), QTime(12, 0), Qt::UTC));
  // The same range is exported under both locales. The tool gets the matching --decimal separator,
  // and each output goes to its own file.
  for (const auto& [locale, separator] :
       {std::pair{QLocale(QLocale::English, QLocale::UnitedStates), "."},
        std::pair{QLocale(QLocale::German, QLocale::Germany), ","}}) {
    QLocale::setDefault(locale);
    const QString path =
        QString::fromStdString(dir.Path(std::string("range") + separator + ".csv"));
    dialog.writeAnswers.push_back(path);
    QTest::mouseClick(window->findChild<QPushButton*>("HistoryExport"), Qt::LeftButton);
    const testing::ProgramRun tool = testing::RunProgram(
        kTool, {"--from-archive=" + dir.Path("archive.sqlite"), "--satellite=TY-4",
                "--since=2026-10-13T06:00", "--until=2026-10-16T12:00",
                std::string("--decimal=") + separator});
    ASSERT_EQ(tool.exitCode, 0) << tool.err;
    // Nine passes of twenty: the silent day has none.
    ASSERT_TRUE(Told(path + " has been written (180 records)"))
        << window->Status()->text().toStdString();
    // The window's file must equal the tool's stdout byte for byte.
    EXPECT_EQ(testing::ReadAll(path.toStdString()), tool.out);
  }
  // The first name the dialog was offered is built from the satellite and the range's start and
  // end.
  EXPECT_TRUE(dialog.proposedWrites.front().endsWith("TY-4 2026-10-13 0600 to 2026-10-16 1200.csv"))
      << dialog.proposedWrites.front().toStdString();
}

TEST_F(HistoryOutputTest, AnExportThatCannotBeWrittenIsTold) {
  const QString path = QString::fromStdString(dir.Path("no/such/folder/range.csv"));
  dialog.writeAnswers.push_back(path);
  QTest::mouseClick(window->findChild<QPushButton*>("HistoryExport"), Qt::LeftButton);
  // The status line carries the path and the system's text for the missing folder.
  EXPECT_TRUE(Told("Cannot write " + path + ": No such file or directory"))
      << window->Status()->text().toStdString();
}

TEST_F(HistoryOutputTest, ThePictureIsSavedAsPngOrSvg) {
  const QString png = QString::fromStdString(dir.Path("plots.png"));
  const QString svg = QString::fromStdString(dir.Path("plots.svg"));
  // The format follows the extension of the chosen path. Each save reports "<path> saved" at once,
  // without waiting.
  for (const QString& path : {png, svg}) {
    dialog.writeAnswers.push_back(path);
    QTest::mouseClick(window->findChild<QPushButton*>("HistoryPicture"), Qt::LeftButton);
    EXPECT_EQ(window->Status()->text(), path + " saved");
  }
  const QImage picture(png);
  // The PNG has the size of the widget that holds the plots.
  EXPECT_EQ(picture.size(), window->Plot(0)->parentWidget()->size());
  const std::string drawing = testing::ReadAll(svg.toStdString());
  EXPECT_NE(drawing.find("<svg"), std::string::npos);
  EXPECT_NE(drawing.find("Battery Volt (V)"), std::string::npos);

  // A path in a missing folder is told as "Cannot write ...".
  dialog.writeAnswers.push_back(QString::fromStdString(dir.Path("none/plots.png")));
  QTest::mouseClick(window->findChild<QPushButton*>("HistoryPicture"), Qt::LeftButton);
  EXPECT_TRUE(window->Status()->text().startsWith("Cannot write "));
}

TEST_F(HistoryOutputTest, AClickedBeaconIsShownWholeBesideThePlots) {
  // Close enough that each beacon of a pass has columns of its own.
  const QDateTime start = QDateTime::fromMSecsSinceEpoch(kWeekStart + kDay, Qt::UTC);
  // kWeekStart + kDay is 2026-10-13 00:00 UTC, and 12 minutes covers the first pass's 20 beacons
  // at 30 s apart.
  ShowFromUntil(start, start.addSecs(12 * 60));
  HistoryPlot* plot = window->Plot(0);
  int column = 0;
  while (column < plot->Columns() && !plot->SingleBeaconAt(column)) ++column;
  ASSERT_LT(column, plot->Columns());
  // The plot starts 70 pixels in, so x = 70 + column.
  const int x = 70 + column;  // the plot starts 70 pixels in
  // Hovering tells the time and value, then who received it.
  QTest::mouseMove(plot, QPoint(x, plot->height() / 2));
  ASSERT_TRUE(
      QTest::qWaitFor([] { return QToolTip::text().endsWith("\nDK0ORV, 1 reception"); }, 10000))
      << QToolTip::text().toStdString();
  EXPECT_TRUE(QToolTip::text().startsWith("2026-10-13 00:00:00 UTC: 8."))
      << QToolTip::text().toStdString();
  QTest::mouseClick(plot, Qt::LeftButton, Qt::NoModifier, QPoint(x, plot->height() / 2));
  ASSERT_TRUE(QTest::qWaitFor([&] { return !window->RecordPanel()->Received().isEmpty(); }, 10000));
  EXPECT_EQ(window->RecordPanel()->Received(), "2026-10-13 00:00:00 UTC");
  EXPECT_EQ(window->RecordPanel()->ValueText(0), "TY-4");
  // The uptime is (time - week start) / 1000 + 100 = 86400 + 100 = 86500 seconds.
  EXPECT_EQ(window->RecordPanel()->ValueText(2), "86500 sec");
  EXPECT_EQ(window->RecordPanel()->Station(), "DK0ORV, 1 reception");
}

TEST_F(HistoryOutputTest, ALivePassIntoTheArchiveAddsPointsToTheLastDay) {
  // Index 1 is 24 hours, which ends at now and so includes the newest beacon's minute.
  window->findChild<QComboBox*>("HistoryRange")->setCurrentIndex(1);  // 24 hours
  ASSERT_TRUE(NextAnswer());
  const auto beacons = [&] {
    std::int64_t count = 0;
    for (int column = 0; column < window->Plot(0)->Columns(); ++column)
      if (window->Plot(0)->SingleBeaconAt(column)) ++count;
    return count;
  };
  const std::int64_t before = beacons();
  // While the archive stays as it is, the looks at it read nothing again.
  const int answers = window->Answers();
  // For 1.2 seconds, with the archive unchanged, the answer count must not grow: nothing is
  // queried again.
  QTest::qWait(1200);
  EXPECT_EQ(window->Answers(), answers);
  // A beacon archived now, as a pass going on would be.
  Result<std::unique_ptr<Archive>> archive = OpenArchive(dir.Path("archive.sqlite"));
  ASSERT_TRUE(archive.ok());
  ArchiveEntry entry;
  entry.frame = testing::SatelliteFrameOfLength(testing::BeaconText(9999), 95);
  entry.record.SatId = "TY-4";
  // The new beacon is one minute before now, inside the shown 24 hours, and must add exactly one
  // single-beacon column within 10 seconds.
  entry.record.RxTime = UtcTextFromMilliseconds(static_cast<std::uint64_t>(now - kMinute));
  entry.record.Value(testing::kBatteryVolt) = 8.5;
  ASSERT_TRUE(archive.value()->Add({entry}, {"DK0ORV", "127.0.0.1:8001"}).ok());
  EXPECT_TRUE(QTest::qWaitFor([&] { return beacons() == before + 1; }, 10000));
}

TEST(HistoryExport, ClosingTheWindowStopsTheExportAtOnceAndLeavesNoFile) {
  // The test is skipped when no PostgreSQL server can be started, and Missing() says why.
  const testing::PostgresServer server;
  if (!server.Missing().empty()) GTEST_SKIP() << server.Missing();
  testing::MakeWeek(server.Uri());
  QSettings(QStringLiteral("Orvinel"), QStringLiteral("Orvinel")).clear();
  testing::TempDir dir;
  testing::ScriptedDialog dialog;
  // The window is created with new and watched through a QPointer, because closing it must delete
  // it.
  auto* window = new HistoryWindow(
      server.Uri(), [] { return kWeekStart + 8 * kDay; }, dialog);
  window->show();
  ASSERT_TRUE(QTest::qWaitFor([&] { return window->Answers() > 0; }, 10000));
  QString stopped;
  QObject::connect(window, &HistoryWindow::ExportStopped,
                   [&](const QString& path) { stopped = path; });

  // Another program holds the beacons: the export waits for the server.
  PGconn* holder = PQconnectdb(server.Uri().c_str());
  // An exclusive lock held in an open transaction makes the export's query wait on the server.
  PQclear(PQexec(holder, "BEGIN; LOCK TABLE beacons IN ACCESS EXCLUSIVE MODE"));
  const QString path = QString::fromStdString(dir.Path("range.csv"));
  dialog.writeAnswers.push_back(path);
  window->ExportRange();
  window->close();  // the window goes at once, not when the export is done
  // ExportStopped must already have fired with the path when close() returns.
  EXPECT_EQ(stopped, path);
  QPointer<HistoryWindow> closing(window);
  EXPECT_TRUE(QTest::qWaitFor([&] { return closing.isNull(); }, 5000));

  // COMMIT releases the lock so the stopped export's query can end.
  PQclear(PQexec(holder, "COMMIT"));
  PQfinish(holder);
  // The export ends without its file; nothing partial stays beside it.
  const auto entries = [&] {
    // Every entry in the folder is counted, so a partial or temporary file under any name fails
    // the check, not only the chosen path.
    return std::distance(std::filesystem::directory_iterator(dir.Root()), {});
  };
  QTest::qWait(500);
  EXPECT_TRUE(QTest::qWaitFor([&] { return entries() == 0; }, 10000));
  EXPECT_FALSE(QFile::exists(path));
}

}  // namespace
}  // namespace orvinel
