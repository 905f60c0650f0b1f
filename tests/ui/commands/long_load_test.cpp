// A batch too big to read between two of the user's key presses: the window
// handles its events between blocks, tells how far it has got, and stops
// when asked, keeping what it read.
#include <gtest/gtest.h>
#include <unistd.h>

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QTest>
#include <QTimer>

#include "fake_platform.h"
#include "frames.h"
#include "main_window.h"
#include "qt_print.h"
#include "temp_dir.h"
#include "window_assembly.h"
#include "window_fixture.h"

namespace orvinel {
namespace {

using testing::CaptureOf;

constexpr int kRecords = 30000;  // about 3.6 MB: several blocks

class LongLoad : public ::testing::Test {
 protected:
  LongLoad() {
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    window->show();
    QApplication::setActiveWindow(window.get());
  }
  ~LongLoad() override { QLocale::setDefault(QLocale::c()); }

  QString Write(const char* name, const std::string& bytes) {
    return QString::fromStdString(dir.Write(name, bytes));
  }
  void Open(const QStringList& paths) {
    QString fileName = QString::fromStdString(dir.Root().string());
    for (const QString& path : paths) fileName += QChar(u'\0') + QFileInfo(path).fileName();
    dialog.answers.push_back({FileChoice::Outcome::Chosen, fileName});
    window->findChild<QAction*>("MnuOpenKISSFile")->trigger();
    testing::WaitForBatch(*window);
  }
  QString Status() const { return window->findChild<QLineEdit*>("Text4")->text(); }
  // Runs `step` once, at the first event processing after the load's first
  // block.
  void DuringTheLoad(std::function<void()> step) {
    QObject::connect(&started, &QTimer::timeout, [this, step] {
      if (window->Log().LineCount() == 0) return;
      started.stop();
      step();
    });
    started.start(0);
  }

  testing::TempDir dir;
  QTimer started;
  std::unique_ptr<Store> store = std::make_unique<Store>();
  testing::ScriptedDialog dialog;
  testing::RecordingMessages messages;
  std::int64_t now = 0;
  testing::ArchiveOff archiveOff;
  std::unique_ptr<MainWindow> window = AssembleMainWindow(
      *store,
      PlatformServices{&dialog, &messages, nullptr, {}, {}, {}, {}, [this] { return now; }});
};

TEST_F(LongLoad, AMenuOpensWhileTheCaptureIsReadAndEveryRecordStillComes) {
  const QString path = Write("big.kss", CaptureOf(kRecords));
  std::size_t linesWhenTheMenuOpened = 0;
  QString menuSeen;
  DuringTheLoad([&] {
    QTest::keyClick(window.get(), Qt::Key_F, Qt::AltModifier);
    QTimer::singleShot(0, window.get(), [&] {
      if (auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget())) {
        menuSeen = menu->title();
        linesWhenTheMenuOpened = window->Log().LineCount();
        menu->close();
      }
    });
  });
  Open({path});
  EXPECT_EQ(menuSeen, "&File");
  EXPECT_GT(linesWhenTheMenuOpened, 0u);
  EXPECT_LT(linesWhenTheMenuOpened, static_cast<std::size_t>(kRecords));
  // The batch as it would have been read without the menu.
  EXPECT_EQ(window->Log().LineCount(), static_cast<std::size_t>(kRecords));
  EXPECT_EQ(store->TlmCount + store->FramesNotStored, kRecords);
  EXPECT_EQ(Status(), path);
  EXPECT_FALSE(window->LoadBar()->isVisible());
}

TEST_F(LongLoad, EscapeStopsTheBatchAfterTheBlockAndKeepsWhatWasRead) {
  const QString first = Write("a.kss", CaptureOf(kRecords));
  Write("b.kss", CaptureOf(10, kRecords + 1));
  std::size_t linesWhenStopped = 0;
  DuringTheLoad([&] {
    linesWhenStopped = window->Log().LineCount();
    QTest::keyClick(window.get(), Qt::Key_Escape);
  });
  Open({first, dir.Root().string().c_str() + QStringLiteral("/b.kss")});
  // Escape came between two blocks: no block after it.
  const std::size_t lines = window->Log().LineCount();
  EXPECT_EQ(lines, linesWhenStopped);
  EXPECT_LT(lines, static_cast<std::size_t>(kRecords));
  EXPECT_EQ(store->TlmCount, 1000);
  EXPECT_EQ(Status(), "Stopped while reading " + first + "; the records read until then are kept");
  // What was read is told as ever; the file left unread is not said to lack telemetry.
  ASSERT_EQ(messages.shown.size(), 1);
  EXPECT_FALSE(messages.shown[0].text.contains("No telemetry frame")) << messages.shown[0].text;
  EXPECT_TRUE(window->findChild<QAction*>("MnuOpenKISSFile")->isEnabled());
  // The next batch reads as ever.
  Open({first});
  EXPECT_EQ(window->Log().LineCount(), lines + kRecords);
}

TEST_F(LongLoad, StoppedBetweenTwoFilesTheNextIsNotReadAndTheExportsStayBesideTheLast) {
  const QString first = Write("a.kss", CaptureOf(5));
  const QString second = Write("b.kss", CaptureOf(7, 6));
  // Escape once the window has shown all of a.kss (its name comes back after
  // its progress), before it shows b.kss.
  int firstShown = 0;
  QObject::connect(window->StatusLine(), &QLineEdit::textChanged, [&](const QString& text) {
    if (text == first && ++firstShown == 2) QTest::keyClick(window.get(), Qt::Key_Escape);
  });
  Open({first, second});
  EXPECT_EQ(store->TlmCount, 5);
  EXPECT_EQ(Status(),
            "Stopped before reading " + second + "; the records read until then are kept");
  EXPECT_EQ(QString::fromStdString(store->CurrentFile), first);
}

TEST_F(LongLoad, ACaptureBeyondAnyMemoryIsReadUntilStopped) {
  // 8 TiB of holes: no disk space, more than any machine's memory.
  const QString path = Write("huge.kss", CaptureOf(kRecords));
  ASSERT_EQ(::truncate(path.toStdString().c_str(), off_t{8} << 40), 0);
  DuringTheLoad([&] { QTest::keyClick(window.get(), Qt::Key_Escape); });
  Open({path});
  EXPECT_EQ(Status(), "Stopped while reading " + path + "; the records read until then are kept");
  EXPECT_GT(window->Log().LineCount(), 0u);
  EXPECT_TRUE(messages.shown.isEmpty() || !messages.shown[0].text.contains("huge.kss"));
}

struct ProgressCase {
  const char* name;
  QLocale locale;
  const char* told;  // the status line after the first block
};

class Progress : public LongLoad, public ::testing::WithParamInterface<ProgressCase> {};

TEST_P(Progress, TheStatusLineSaysHowFarAndTheBarComesAfterHalfASecond) {
  QLocale::setDefault(GetParam().locale);
  const QString path = Write("big.kss", CaptureOf(kRecords));
  QString toldFirst;
  bool barAtFirst = true;
  bool barLater = false;
  bool stopLater = false;
  QTimer watch;
  QObject::connect(window->StatusLine(), &QLineEdit::textChanged, [&](const QString& text) {
    if (!toldFirst.isEmpty() || !text.contains(" MB")) return;
    toldFirst = text;
    barAtFirst = window->LoadBar()->isVisible();
    now = 500;
    QObject::connect(&watch, &QTimer::timeout, [&] {
      barLater = barLater || window->LoadBar()->isVisible();
      stopLater = stopLater || window->StopReadingButton()->isVisible();
    });
    watch.start(0);
  });
  Open({path});
  watch.stop();
  EXPECT_EQ(toldFirst, path + GetParam().told);
  EXPECT_FALSE(barAtFirst);
  EXPECT_TRUE(barLater);
  EXPECT_TRUE(stopLater);
  EXPECT_FALSE(window->LoadBar()->isVisible());
  EXPECT_FALSE(window->StopReadingButton()->isVisible());
}

INSTANTIATE_TEST_SUITE_P(
    Separators, Progress,
    ::testing::Values(ProgressCase{"Point", QLocale(QLocale::English, QLocale::UnitedStates),
                                   " (0.3 of 3.6 MB, 7%)"},
                      ProgressCase{"Comma", QLocale(QLocale::German, QLocale::Germany),
                                   " (0,3 of 3,6 MB, 7%)"}),
    [](const auto& test) { return std::string(test.param.name); });

}  // namespace
}  // namespace orvinel
