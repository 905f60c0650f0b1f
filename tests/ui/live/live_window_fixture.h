/*
 * Gives live-connection UI tests a main window built on a fresh Store with scripted dialog and
 * message services, plus a temporary folder for Documents and the capture file. Helpers work the
 * connect dialog with the keyboard and mouse. Tests connect with ConnectTo or ConnectWith, then
 * poll with WaitFor on the status line or the store. They compare Shown, which is what the window
 * holds, with ReadBack, which is what a separate Decoding makes of the capture. The constructor
 * pins a US English locale and clears saved settings; the destructor drops the window before
 * restoring the C locale.
 */
#pragma once

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QSettings>
#include <QTest>
#include <QTimer>
#include <functional>

#include "capture_file.h"
#include "connect_dialog.h"
#include "decoding.h"
#include "fake_platform.h"
#include "frames.h"
#include "kiss_server.h"
#include "main_window.h"
#include "qt_print.h"
#include "temp_dir.h"
#include "window_assembly.h"

namespace orvinel::testing {

// A frame of 95 bytes carrying beacon i.
inline std::string Beacon(int i) {
  // The satellite frame is padded to 95 bytes before KISS framing.
  return Kiss(SatelliteFrameOfLength(BeaconText(i), 95));
}

// Joins reception time, satellite id and each value with '|', so records from the window and from
// a read-back compare as plain strings; std::to_string prints each value with six decimals.
inline std::string RecordText(const TlmRecord& record) {
  std::string line = record.RxTime + "|" + record.SatId;
  for (const double v : record.Values) line += "|" + std::to_string(v);
  return line;
}

// Records as RecordText lines, plus the log's lines, from either the window or a read-back.
struct Table {
  std::vector<std::string> records;
  std::vector<std::string> log;
};

// The window with a connection retried every 200 ms, its connect dialog
// worked by the test as a user would.
class LiveWindowTest : public ::testing::Test {
 protected:
  LiveWindowTest() {
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    // Clearing the settings keeps choices saved by an earlier test, such as the last serial line,
    // out of this one.
    QSettings(QStringLiteral("Orvinel"), QStringLiteral("Orvinel")).clear();
    window = AssembleMainWindow(
        *store, PlatformServices{&dialog, &messages, nullptr, {}, {}, {}, Documents(), {}});
    window->Live()->SetRetryInterval(200);
    window->show();
  }
  ~LiveWindowTest() override {
    // The window is destroyed before the locale is reset, so it is torn down under the locale it
    // was built with.
    window.reset();
    QLocale::setDefault(QLocale::c());
  }

  QString Documents() const { return QString::fromStdString(dir.Path("Documents")); }
  QString Capture() const { return QString::fromStdString(dir.Path("pass.kss")); }
  QAction* Action(const char* name) const { return window->findChild<QAction*>(name); }
  QString Status() const { return window->StatusLine()->text(); }
  QString Counter() const { return window->findChild<QLineEdit*>("Text2")->text(); }

  // Opens the connect dialog from the File menu; `user` works it while it is up.
  void ConnectWith(const std::function<void(ConnectDialog&)>& user) {
    // A zero-delay timer fires inside the dialog's modal loop, since trigger() below does not
    // return while the dialog is up; the lambda finds the dialog as the active modal widget.
    QTimer::singleShot(0, window.get(), [user] {
      auto* shown = qobject_cast<ConnectDialog*>(QApplication::activeModalWidget());
      ASSERT_NE(shown, nullptr);
      user(*shown);
      // If `user` left the dialog open, rejecting it ends the modal loop so trigger() can return.
      if (shown->isVisible()) shown->reject();
    });
    Action("MnuConnect")->trigger();
  }

  static void Retype(QWidget* box, const QString& text) {
    // Ctrl+A then Delete empties the box, so the typed text replaces any remembered value instead
    // of extending it.
    QTest::keyClick(box, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(box, Qt::Key_Delete);
    QTest::keyClicks(box, text);
  }

  // Types the server and the capture file into the dialog and connects.
  void ConnectTo(int port, const QString& capture) {
    // Capturing port and capture by reference relies on the dialog being worked before ConnectWith
    // returns.
    ConnectWith([&](ConnectDialog& shown) {
      Retype(shown.HostBox(), QStringLiteral("127.0.0.1"));
      Retype(shown.PortBox(), QString::number(port));
      Retype(shown.FileBox(), capture);
      QTest::mouseClick(shown.ConnectButton(), Qt::LeftButton);
    });
  }
  void ConnectTo(const KissServer& server) { ConnectTo(server.Port(), Capture()); }

  static bool WaitFor(const std::function<bool()>& done, int milliseconds = 10000) {
    // Qt events are processed while polling, so the window's sockets and timers keep running; the
    // result is false after the timeout, 10 s by default.
    return QTest::qWaitFor(done, milliseconds);
  }

  Table Shown() const {
    Table table;
    // Store slots run from 1 to TlmCount inclusive.
    for (int i = 1; i <= store->TlmCount; ++i) table.records.push_back(RecordText(store->Slot(i)));
    for (std::size_t k = 0; k < window->Log().LineCount(); ++k)
      table.log.push_back(window->Log().Line(k) + "\r\n");
    return table;
  }

  // What Open KISS File makes of the recording.
  Table ReadBack(const QString& capture) const {
    // A separate Decoding with its own store reads the file. The window's store stays untouched,
    // and the result is what a later Open KISS File would give.
    Decoding other;
    EXPECT_TRUE(ReadCaptureFile(capture.toStdString(), CaptureKind::Kiss, other.decoder,
                                InputAccess::RegularFiles)
                    .ok());
    Table table;
    for (int i = 1; i <= other.store.TlmCount; ++i)
      table.records.push_back(RecordText(other.store.Slot(i)));
    table.log = other.listener.log;
    return table;
  }

  // Declared first, the folder is destroyed last, after the window and store that use its files.
  TempDir dir;
  std::unique_ptr<Store> store = std::make_unique<Store>();
  ScriptedDialog dialog;
  RecordingMessages messages;
  std::unique_ptr<MainWindow> window;
};

}  // namespace orvinel::testing
