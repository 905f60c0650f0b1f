/*
 * Drives the window's serial-port source against a pseudo terminal standing in for a TNC.
 * ConnectToSerial works the connect dialog with the keyboard. Each test then waits on the status
 * line, sends KISS beacons through the terminal, and compares what the window stored with what the
 * capture file reads back. The cases cover frames split into pieces, a device vanishing and
 * returning behind a symlink, paths that are not serial ports, and the dialog remembering the last
 * serial settings.
 */
#include <unistd.h>

#include <QStringList>

#include "live_connection.h"
#include "live_window_fixture.h"
#include "pseudo_terminal.h"

namespace orvinel::testing {
namespace {

// Beacons first to first + count - 1 as a TNC hands them over: no timestamps.
std::string TncStream(int first, int count) {
  std::string bytes;
  for (int i = first; i < first + count; ++i) bytes += Beacon(i);
  return bytes;
}

class SerialWindowTest : public LiveWindowTest {
 protected:
  // Chooses the serial port in the dialog as a user would and connects.
  void ConnectToSerial(const QString& device, const QString& speed, bool rtsCts = false) {
    ConnectWith([&](ConnectDialog& shown) {
      // The key clicks below act on whichever widget has focus, so the source box must hold it.
      shown.SourceBox()->setFocus();
      // The second source, whichever was chosen last.
      QTest::keyClick(shown.SourceBox(), Qt::Key_Home);
      QTest::keyClick(shown.SourceBox(), Qt::Key_Down);
      // The serial rows being shown and the server rows hidden confirms that the keys landed on
      // the serial port.
      ASSERT_TRUE(shown.DeviceBox()->isVisibleTo(&shown));
      ASSERT_FALSE(shown.HostBox()->isVisibleTo(&shown));
      Retype(shown.DeviceBox(), device);
      // findText gives -1 for a speed not in the list, and index -1 clears the selection.
      shown.SpeedBox()->setCurrentIndex(shown.SpeedBox()->findText(speed));
      // The click at (4, 4) lands near the box's left edge, where its indicator is, and toggles
      // RTS/CTS.
      if (rtsCts) QTest::mouseClick(shown.RtsCtsBox(), Qt::LeftButton, {}, QPoint(4, 4));
      Retype(shown.FileBox(), Capture());
      QTest::mouseClick(shown.ConnectButton(), Qt::LeftButton);
    });
  }
};

TEST_F(SerialWindowTest, FramesInAnyPiecesReachTheWindowAndTheRecordingReadsBackTheSame) {
  // Piece sizes of 1, 7 and npos feed the bytes one at a time, in 7-byte chunks and all at once,
  // so the window must join frames across reads.
  for (const std::size_t piece : {std::size_t{1}, std::size_t{7}, std::string::npos}) {
    SCOPED_TRACE(piece);
    ::unlink(Capture().toLocal8Bit().constData());
    // Each pass gets a new pseudo terminal. The previous pass's capture has just been unlinked, so
    // ReadBack sees only this pass.
    PseudoTerminal tnc;
    const QString device = QString::fromStdString(tnc.Path());
    ConnectToSerial(device, QStringLiteral("1200"));
    ASSERT_TRUE(WaitFor([&] { return Status().startsWith(QStringLiteral("Connected to ")); }))
        << Status();
    EXPECT_EQ(
        Status(),
        QStringLiteral("Connected to %1 at 1200 baud, recording to %2").arg(device, Capture()));
    tnc.Send(TncStream(1, 6), piece);
    ASSERT_TRUE(WaitFor([&] { return store->TlmCount == 6; })) << Status();
    // The window is disconnected before the capture is read back.
    window->Disconnect();
    const Table shown = Shown();
    EXPECT_EQ(shown.records, ReadBack(Capture()).records);
    EXPECT_EQ(store->Slot(1).SatId, "TY-4");
    // Value 2 of slot 6 is beacon 6's uptime: 1000 + 6.
    EXPECT_EQ(store->Slot(6).Value(2), 1006);
  }
}

TEST_F(SerialWindowTest, ADeviceUnpluggedDuringAPassIsToldAndTriedAgain) {
  // Held through a pointer so the terminal can be closed mid-pass and a new one made.
  auto tnc = std::make_unique<PseudoTerminal>();
  const std::string link = dir.Path("tnc");
  // The window is given a symlink, not the terminal's own path, so the link can later point at a
  // new terminal under the same device name.
  ASSERT_EQ(::symlink(tnc->Path().c_str(), link.c_str()), 0);
  const QString device = QString::fromStdString(link);
  ConnectToSerial(device, QStringLiteral("9600"), true);
  ASSERT_TRUE(WaitFor([&] { return Status().startsWith(QStringLiteral("Connected to ")); }))
      << Status();
  tnc->Send(TncStream(1, 2), std::string::npos);
  ASSERT_TRUE(WaitFor([&] { return store->TlmCount == 2; }));
  QStringList told;
  // Status texts are collected only from here on, after both beacons are stored, so the first
  // entry is the loss itself.
  QObject::connect(window->Live(), &LiveConnection::StatusChanged,
                   [&](const QString& text) { told << text; });
  // Destroying the terminal closes it under the open connection.
  tnc.reset();
  const QString lost = QStringLiteral("Connection to %1 at 9600 baud lost: ").arg(device);
  const QString gone =
      lost + QStringLiteral("the device was unplugged or closed; retrying in 0.2 s");
  const QString missing = lost + QStringLiteral(
                                     "no such device (is the TNC plugged in, is the "
                                     "path right?); retrying in 0.2 s");
  // Once the terminal is gone the link dangles, so the retry reports no such device; the first
  // message must still be the unplugged one.
  ASSERT_TRUE(WaitFor([&] { return told.contains(missing); })) << told.join('\n');
  EXPECT_EQ(told.first(), gone);
  // A new terminal goes behind the same link, and the 200 ms retry reconnects with no user action.
  tnc = std::make_unique<PseudoTerminal>();
  ::unlink(link.c_str());
  ASSERT_EQ(::symlink(tnc->Path().c_str(), link.c_str()), 0);
  ASSERT_TRUE(WaitFor([&] { return Status().startsWith(QStringLiteral("Connected to ")); }))
      << Status();
  tnc->Send(TncStream(3, 1), std::string::npos);
  ASSERT_TRUE(WaitFor([&] { return store->TlmCount == 3; }));
  window->Disconnect();
  // The capture must hold all three records, so the recording carries on across the reconnect
  // instead of starting over.
  EXPECT_EQ(Shown().records, ReadBack(Capture()).records);
}

TEST_F(SerialWindowTest, APathThatIsNoSerialPortIsToldWithWhatToDo) {
  // A one-byte regular file, opened as if it were a device.
  const std::string file = dir.Write("plain", "x");
  const std::pair<std::string, QString> cases[] = {
      {dir.Path("none"),
       QStringLiteral("no such device (is the TNC plugged in, is the path right?)")},
      {dir.Path(""), QStringLiteral("this is a folder, not a serial port")},
      {file, QStringLiteral("this is not a serial port or terminal")},
  };
  for (const auto& [path, told] : cases) {
    const QString device = QString::fromStdString(path);
    ConnectToSerial(device, QStringLiteral("9600"));
    const QString expected =
        QStringLiteral("Cannot connect to %1 at 9600 baud: %2; retrying in 0.2 s")
            .arg(device, told);
    // A connection that never opened says Cannot connect rather than lost, and keeps retrying
    // every 0.2 s.
    EXPECT_TRUE(WaitFor([&] { return Status() == expected; })) << Status();
    // Disconnecting stops the retries before the next case opens the dialog.
    window->Disconnect();
  }
}

TEST_F(SerialWindowTest, TheDialogOpensOnTheSerialLineChosenLast) {
  PseudoTerminal tnc;
  const QString device = QString::fromStdString(tnc.Path());
  ConnectToSerial(device, QStringLiteral("57600"), true);
  ASSERT_TRUE(WaitFor([&] { return Status().startsWith(QStringLiteral("Connected to ")); }));
  window->Disconnect();
  // After a disconnect, reopening the dialog must show the source, device, speed and flow control
  // of the last connection.
  ConnectWith([&](ConnectDialog& shown) {
    EXPECT_EQ(shown.SourceBox()->currentText(), QStringLiteral("Serial port"));
    EXPECT_EQ(shown.DeviceBox()->currentText(), device);
    EXPECT_EQ(shown.SpeedBox()->currentText(), QStringLiteral("57600"));
    EXPECT_TRUE(shown.RtsCtsBox()->isChecked());
    // Back to the server: its rows return and the serial ones go.
    QTest::keyClick(shown.SourceBox(), Qt::Key_Up);
    EXPECT_TRUE(shown.HostBox()->isVisibleTo(&shown));
    EXPECT_FALSE(shown.DeviceBox()->isVisibleTo(&shown));
  });
}

}  // namespace
}  // namespace orvinel::testing
