// KISS over UDP: one source class behind the session's seam, chosen by the
// tool's --udp and by the window's connect dialog, gives both the same pass.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <signal.h>
#include <sys/socket.h>
#include <unistd.h>

#include "live_window_fixture.h"
#include "run_program.h"

namespace orvinel {
namespace {

using testing::Beacon;

// Sends KISS frames to a port on this machine, one datagram each.
class UdpSender {
 public:
  explicit UdpSender(int port) : fd_(::socket(AF_INET, SOCK_DGRAM, 0)) {
    to_.sin_family = AF_INET;
    to_.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    to_.sin_port = htons(static_cast<std::uint16_t>(port));
  }
  ~UdpSender() { ::close(fd_); }
  void Send(const std::string& datagram) const {
    ::sendto(fd_, datagram.data(), datagram.size(), 0, reinterpret_cast<const sockaddr*>(&to_),
             sizeof to_);
  }
  // Beacons first to first + count - 1, each after its reception time.
  void SendPass(int first, int count) const {
    for (int i = first; i < first + count; ++i) {
      Send(testing::Kiss(
          testing::BinaryTimestampFrame(1541406896000 + 30000ull * static_cast<unsigned>(i))));
      Send(Beacon(i));
      Send("");  // an empty datagram ends nothing
    }
  }

 private:
  int fd_;
  sockaddr_in to_{};
};

class UdpSource : public testing::LiveWindowTest {};

TEST_F(UdpSource, TheToolAndTheWindowReceiveTheSamePassFromOneSourceClass) {
  const int port = testing::UnusedPort();
  const std::string address = "127.0.0.1:" + std::to_string(port);
  const UdpSender sender(port);

  // The tool.
  const std::string toolCapture = dir.Path("tool.kss");
  const pid_t tool =
      testing::StartProgram(ORVINEL_EXPORT_TOOL, {"--udp", address, "--record", toolCapture},
                            dir.Path("out"), dir.Path("err"));
  const auto err = [&] { return testing::ReadAll(dir.Path("err")); };
  ASSERT_TRUE(testing::WaitUntil([&] {
    return err().find("connected to UDP " + address) != std::string::npos;
  })) << err();
  sender.SendPass(1, 5);
  const auto lines = [&] {
    const std::string out = testing::ReadAll(dir.Path("out"));
    return std::count(out.begin(), out.end(), '\n');
  };
  ASSERT_TRUE(testing::WaitUntil([&] { return lines() == 6; })) << err();
  ::kill(tool, SIGINT);
  EXPECT_EQ(testing::WaitForExit(tool), 0) << err();

  // The window, the same source chosen in its dialog.
  ConnectWith([&](ConnectDialog& shown) {
    shown.SourceBox()->setCurrentIndex(shown.SourceBox()->findText("KISS over UDP"));
    EXPECT_TRUE(shown.HostBox()->isVisible());
    EXPECT_FALSE(shown.DeviceBox()->isVisible());
    Retype(shown.HostBox(), QStringLiteral("127.0.0.1"));
    Retype(shown.PortBox(), QString::number(port));
    Retype(shown.FileBox(), Capture());
    QTest::mouseClick(shown.ConnectButton(), Qt::LeftButton);
  });
  ASSERT_TRUE(WaitFor([&] {
    return Status() == QString::fromStdString("Connected to UDP " + address + ", recording to " +
                                              Capture().toStdString());
  })) << Status();
  sender.SendPass(1, 5);
  ASSERT_TRUE(WaitFor([&] { return store->TlmCount == 5; }));
  window->Disconnect();

  const testing::Table received = ReadBack(QString::fromStdString(toolCapture));
  ASSERT_EQ(received.records.size(), 5u);
  EXPECT_EQ(Shown().records, received.records);
  EXPECT_EQ(ReadBack(Capture()).records, received.records);
}

}  // namespace
}  // namespace orvinel
