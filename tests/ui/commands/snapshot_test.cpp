/*
 * Exercises the S button and the About window. Start writes an optional conf.ini into a temporary
 * folder and builds the window with that folder as its program folders. Load writes a capture and
 * reads it, and its name becomes the picture's name with the last extension replaced. The window's
 * client area is saved as a bitmap, then either the launcher is asked to start nconvert or, when
 * it is not found, the program writes the PNG itself. statusTexts collects every status line
 * change after start-up, so each test can check the order of what was told. Start must come before
 * Load or ClickS, since window is null until then.
 */
#include <gtest/gtest.h>

#include <QAccessible>
#include <QApplication>
#include <QImage>
#include <QScrollBar>
#include <QTest>
#include <filesystem>

#include "about_window.h"
#include "capture_file.h"
#include "fake_platform.h"
#include "frames.h"
#include "main_window.h"
#include "qt_chart.h"
#include "qt_print.h"
#include "snapshot_command.h"
#include "temp_dir.h"
#include "window_assembly.h"
#include "window_fixture.h"

namespace orvinel {
namespace {

// A window whose program folder is a temporary one holding conf.ini.
class SnapshotTest : public ::testing::Test {
 protected:
  void Start(const std::string& settings) {
    // An empty settings string writes no conf.ini at all, so the defaults apply.
    if (!settings.empty()) dir.Write("conf.ini", settings);
    window = AssembleMainWindow(
        *store,
        PlatformServices{&dialog, &messages, &launcher, Folder(), Folder(), Folder(), {}, {}});
    window->show();
    // The status watcher is connected only after the first event processing, so texts shown while
    // the window starts are not recorded.
    QApplication::processEvents();
    QObject::connect(window->StatusLine(), &QLineEdit::textChanged,
                     [this](const QString& text) { statusTexts << text; });
  }
  void Load(const char* name, int records = 3) {
    // CurrentFile is set to the written path; the snapshot takes its picture name from it.
    store->CurrentFile = dir.Write(name, testing::CaptureOf(records));
    testing::ReadIntoWindow(*store, *window, store->CurrentFile);
  }
  QString Folder() const { return QString::fromStdString(dir.Root().string()); }
  void ClickS() { window->SnapshotButton()->click(); }

  testing::TempDir dir;
  std::unique_ptr<Store> store = std::make_unique<Store>();
  testing::ScriptedDialog dialog;
  testing::RecordingMessages messages;
  testing::RecordingLauncher launcher;
  std::unique_ptr<MainWindow> window;
  QStringList statusTexts;
};

TEST_F(SnapshotTest, SavesTheWindowBesideTheProgramAndStartsTheConverter) {
  Start("");
  Load("pass12.kss");
  ClickS();
  const QString bitmap = Folder() + "/pass12.bmp";
  // Two texts in this order: the bitmap is saved first, then the converter's PNG is reported.
  EXPECT_EQ(statusTexts,
            (QStringList{bitmap + " saved", Folder() + "/pass12.png converted and saved"}));
  const QImage saved(bitmap);
  ASSERT_FALSE(saved.isNull());
  // The picture is the surface's contents rectangle, which is narrower than the client area by its
  // border.
  EXPECT_EQ(saved.size(), window->Surface()->contentsRect().size());
  EXPECT_LT(saved.width(), window->ClientArea()->width());
  // The window's own pixels: the grey background and the selected channel's yellow box.
  EXPECT_EQ(saved.pixelColor(2, 2), QColor(240, 240, 240));
  QWidget* box = window->Panel()->Value(5);
  // Points are mapped into the client area's coordinates and used unchanged in the picture. This
  // value box is channel 5's, and its lower edge carries the selected channel's yellow.
  EXPECT_EQ(saved.pixelColor(
                box->mapTo(window->ClientArea(), QPoint(box->width() / 2, box->height() - 4))),
            QColor(255, 255, 192));
  EXPECT_TRUE(window->BarsCheck()->isVisible());
  EXPECT_TRUE(window->SnapshotButton()->isVisible());
  ASSERT_EQ(launcher.starts.size(), 1);
  EXPECT_EQ(launcher.starts[0].first, "nconvert");
  // Arguments in order: PNG output, the grey 240,240,240 made transparent, at most 256 colours,
  // quiet, -D, and the bitmap path last.
  EXPECT_EQ(launcher.starts[0].second,
            (QStringList{"-out", "png", "-transpcolor", "240", "240", "240", "-colors", "256",
                         "-quiet", "-D", bitmap}));
  EXPECT_TRUE(messages.shown.isEmpty());
}

// The marked record (its bar, or its point on the line) is in the picture
// in the window's colour.
TEST_F(SnapshotTest, TheMarkedRecordKeepsItsColourInThePicture) {
  // Four runs, converter or not times bars or line. SCOPED_TRACE names the failing combination,
  // and each run builds a fresh window through Start.
  for (const bool converter : {true, false})
    for (const bool bars : {true, false}) {
      SCOPED_TRACE(std::string(converter ? "bitmap, " : "png, ") + (bars ? "bars" : "line"));
      Start("");
      launcher.found = converter;
      Load("pass12.kss", 1000);  // bars a pixel wide: the point marks the record
      if (!bars) window->BarsCheck()->click();
      // Scrolling to record 2 marks it. Its channel 5 value is mapped from chart to scene to chart
      // widget to client area, giving the pixel where the mark is drawn.
      window->findChild<QScrollBar*>("HScroll1")->setValue(2);
      QApplication::processEvents();
      QtChart* chart = window->Chart();
      const double value = store->Slot(2).Value(5);
      const QPointF mark = chart->chart()->mapToPosition(QPointF(1, value), chart->ShownSeries());
      const QPoint at = chart->mapTo(window->ClientArea(), chart->mapFromScene(mark));
      const QColor shown = window->ClientArea()->grab().toImage().pixelColor(at);
      // The window itself must show MarkColor there first, so a later mismatch lies in the saved
      // picture, not in the chosen point.
      ASSERT_EQ(shown, QtChart::MarkColor());
      ClickS();
      const QImage saved(Folder() + (converter ? "/pass12.bmp" : "/pass12.png"));
      ASSERT_FALSE(saved.isNull());
      // Only rgb() is compared, which leaves the PNG's alpha out of the check.
      EXPECT_EQ(saved.pixelColor(at).rgb(), shown.rgb());
      // The window is dropped so the next Start builds a new one; store, launcher and dir carry
      // over, and launcher.found is set again each run.
      window.reset();
    }
}

TEST_F(SnapshotTest, WithoutTheConverterTheProgramWritesThePngItself) {
  Start("");
  launcher.found = false;
  Load("pass12.kss");
  ClickS();
  const QString bitmap = Folder() + "/pass12.bmp";
  const QString png = Folder() + "/pass12.png";
  EXPECT_EQ(statusTexts, (QStringList{bitmap + " saved", png + " saved"}));
  EXPECT_TRUE(messages.shown.isEmpty());  // no "nconvert.exe not found"
  // As the converter is asked to make it: 256 colours at most, the window's
  // size, its grey transparent; the bitmap removed as -D removes it.
  const QImage saved(png);
  ASSERT_FALSE(saved.isNull());
  // The PNG the program writes itself matches the converter's request: 8-bit indexed, at most 256
  // colours, grey pixels with alpha 0.
  EXPECT_EQ(saved.format(), QImage::Format_Indexed8);
  EXPECT_LE(saved.colorCount(), 256);
  EXPECT_EQ(saved.size(), window->Surface()->contentsRect().size());
  EXPECT_EQ(saved.pixelColor(2, 2), QColor(240, 240, 240, 0));
  QWidget* box = window->Panel()->Value(5);
  EXPECT_EQ(saved.pixelColor(
                box->mapTo(window->ClientArea(), QPoint(box->width() / 2, box->height() - 4))),
            QColor(255, 255, 192));
  // The bitmap is deleted after the PNG is written, just as the converter's -D would delete it.
  EXPECT_FALSE(std::filesystem::exists(dir.Path("pass12.bmp")));
  EXPECT_TRUE(window->BarsCheck()->isVisible());
}

TEST_F(SnapshotTest, AWindowMadeLargerIsPicturedWhole) {
  Start("");
  launcher.found = false;
  Load("pass12.kss");
  // The window grows by 600 by 300 pixels; processEvents lets the new layout settle before the
  // picture is taken.
  window->resize(window->width() + 600, window->height() + 300);
  QApplication::processEvents();
  ClickS();
  const QImage saved(Folder() + "/pass12.png");
  ASSERT_FALSE(saved.isNull());
  // The client area within the picture box's border, down to its bottom right.
  EXPECT_EQ(saved.size(), window->ClientArea()->size() - QSize(4, 4));
  EXPECT_EQ(saved.size(), window->Surface()->contentsRect().size());
  QWidget* box = window->Panel()->Value(5);
  EXPECT_EQ(saved.pixelColor(
                box->mapTo(window->ClientArea(), QPoint(box->width() / 2, box->height() - 4))),
            QColor(255, 255, 192));
  // The far end of the record browser, now 600 pixels further right.
  QWidget* browser = window->Browser();
  const QPoint arrow = browser->mapTo(window->ClientArea(), browser->rect().center());
  EXPECT_GT(arrow.x(), 1200);
  // The compared pixel lies where the window grew, so a picture still cut to the old size would
  // differ from the window's own grab.
  EXPECT_EQ(saved.pixelColor(arrow), window->ClientArea()->grab().toImage().pixelColor(arrow));
}

TEST_F(SnapshotTest, OnlyTheLastExtensionChanges) {
  Start("");
  Load("pass.12.kss");
  // "pass.12.kss" becomes "pass.12.bmp": only the part after the last dot is replaced.
  ClickS();
  EXPECT_TRUE(std::filesystem::exists(dir.Path("pass.12.bmp")));
}

TEST_F(SnapshotTest, AnImagePathWithoutSeparatorIsJoinedAsItStands) {
  std::filesystem::create_directory(dir.Path("Pics"));
  // IMAGE_PATH is used as a plain prefix. ".../Pics" plus "pass12.bmp" gives ".../Picspass12.bmp",
  // not a file inside Pics.
  Start("IMAGE_PATH = " + dir.Path("Pics") + "\n");
  Load("pass12.kss");
  ClickS();
  EXPECT_TRUE(std::filesystem::exists(dir.Path("Picspass12.bmp")));
}

TEST_F(SnapshotTest, ABitmapPathWithBlanksAndShellCharactersStaysOneArgument) {
  std::filesystem::create_directory(dir.Path("my pics; rm -rf x"));
  // A lower-case key and a CRLF line end are accepted. The folder and input names carry blanks,
  // ";" and "$(...)", and the bitmap path must still reach the converter as its single last
  // argument.
  Start("image_path = " + dir.Path("my pics; rm -rf x") + "/\r\n");
  Load("pass $(echo 12).kss");
  ClickS();
  ASSERT_EQ(launcher.starts.size(), 1);
  EXPECT_EQ(launcher.starts[0].second.last(),
            QString::fromStdString(dir.Path("my pics; rm -rf x/pass $(echo 12).bmp")));
}

TEST_F(SnapshotTest, ScreenshotNoHidesTheButtonForTheRun) {
  Start("SCREENSHOT = no\n");
  // SCREENSHOT = no hides the button from start-up, before any load.
  EXPECT_FALSE(window->SnapshotButton()->isVisible());
}

TEST_F(SnapshotTest, BeforeAnyLoadNothingIsWritten) {
  Start("");
  ClickS();
  // With no input file only the status line changes; no converter is started and the controls stay
  // shown.
  EXPECT_EQ(window->StatusLine()->text(), "no input file");
  EXPECT_TRUE(launcher.starts.isEmpty());
  EXPECT_TRUE(window->BarsCheck()->isVisible());
}

TEST_F(SnapshotTest, ABitmapThatCannotBeWrittenIsToldAndTheControlsComeBack) {
  Start("IMAGE_PATH = " + dir.Path("missing") + "/\n");
  Load("pass12.kss");
  // The status text before the click is kept, so the test can check that a failed save leaves it
  // unchanged.
  const QString before = window->StatusLine()->text();
  ClickS();
  // The failure comes as one message naming the bitmap path. The bars check and S button are
  // visible again, and the converter is never started.
  ASSERT_EQ(messages.shown.size(), 1);
  EXPECT_TRUE(messages.shown[0].text.startsWith(
      "Cannot save " + QString::fromStdString(dir.Path("missing/pass12.bmp"))));
  EXPECT_EQ(window->StatusLine()->text(), before);
  EXPECT_TRUE(window->BarsCheck()->isVisible());
  EXPECT_TRUE(window->SnapshotButton()->isVisible());
  EXPECT_TRUE(launcher.starts.isEmpty());
}

TEST_F(SnapshotTest, TheInputFileIsNeverReplaced) {
  Start("");
  // The input itself is named pass12.bmp, the very name the bitmap would get in the same folder.
  // Its bytes must be unchanged, and one message is shown.
  Load("pass12.bmp");
  const std::string input = testing::ReadAll(dir.Path("pass12.bmp"));
  ClickS();
  EXPECT_EQ(testing::ReadAll(dir.Path("pass12.bmp")), input);
  EXPECT_EQ(messages.shown.size(), 1);
}

TEST_F(SnapshotTest, ThePictureFolderSpelledAnotherWayStillNeverReplacesTheInput) {
  // The folder spelled with "/./" still names the input's folder, so the same refusal must happen:
  // the input is unchanged, the message says "is the input file", and nothing is launched.
  Start("IMAGE_PATH = " + dir.Root().string() + "/./\n");
  Load("pass12.bmp");
  const std::string input = testing::ReadAll(dir.Path("pass12.bmp"));
  ClickS();
  EXPECT_EQ(testing::ReadAll(dir.Path("pass12.bmp")), input);
  ASSERT_EQ(messages.shown.size(), 1);
  EXPECT_TRUE(messages.shown[0].text.contains("is the input file"));
  EXPECT_TRUE(launcher.starts.isEmpty());
}

TEST_F(SnapshotTest, TheAboutWindowIsOneAndShowsItsTexts) {
  Start("");
  window->ShowAbout();
  // A second ShowAbout returns the same window, and only one such top-level widget exists.
  AboutWindow* first = window->About();
  ASSERT_NE(first, nullptr);
  window->ShowAbout();
  EXPECT_EQ(window->About(), first);
  EXPECT_EQ(QApplication::topLevelWidgets().count(first), 1);
  EXPECT_EQ(first->findChild<QLabel*>("Label2")->text(), "Version 0.3    (06 Nov 2018)");
  EXPECT_EQ(first->findChild<QLabel*>("Label11")->text(),
            first->findChild<QLabel*>("Label11")->text().toUpper());
  EXPECT_EQ(first->findChild<QLabel*>("Image1")->pixmap().size(), QSize(308, 158));
  EXPECT_EQ(first->windowTitle(), "Info");
  // With no parent, the About window is its own top-level window.
  EXPECT_EQ(first->parent(), nullptr);  // keeps the program running on its own

  first->close();
  QApplication::processEvents();
  // Objects passed to deleteLater are not deleted by processEvents alone, so deferred deletes are
  // sent by hand before About() is checked for null.
  QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_EQ(window->About(), nullptr);
  // After closing, ShowAbout builds a new About window with the same texts.
  window->ShowAbout();
  ASSERT_NE(window->About(), nullptr);
  EXPECT_EQ(window->About()->findChild<QLabel*>("Label2")->text(), "Version 0.3    (06 Nov 2018)");
}

TEST_F(SnapshotTest, TheAboutWindowIsADialogThatEscapeCloses) {
  Start("");
  window->ShowAbout();
  AboutWindow* about = window->About();
  ASSERT_NE(about, nullptr);
  QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(about);
  ASSERT_NE(accessible, nullptr);
  // The accessibility role is Dialog, yet the window is not modal, so the main window stays
  // usable.
  EXPECT_EQ(accessible->role(), QAccessible::Dialog);
  EXPECT_FALSE(about->isModal());
  // "Homepage:" and "e-mail:" keep a gap before their links.
  for (const auto& [caption, link] :
       {std::pair{"Label6", "Label4"}, std::pair{"Label7", "Label5"}}) {
    const QLabel* text = about->findChild<QLabel*>(caption);
    // Each caption fits its own width, and its link starts at least 4 pixels to the right of the
    // caption's right edge.
    EXPECT_LE(text->sizeHint().width(), text->width()) << caption;
    EXPECT_GE(about->findChild<QLabel*>(link)->x() - text->geometry().right(), 4) << caption;
  }
  // Escape closes the dialog and, once deferred deletes run, About() goes back to null.
  QTest::keyClick(about, Qt::Key_Escape);
  QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_EQ(window->About(), nullptr);
}

TEST_F(SnapshotTest, SAndBSayWhatTheyDo) {
  Start("");
  EXPECT_EQ(window->SnapshotButton()->toolTip(), "Save a picture of the window");
  EXPECT_EQ(window->BarsCheck()->toolTip(), "Bars (clear for a line)");
}

}  // namespace
}  // namespace orvinel
