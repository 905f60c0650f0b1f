#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <functional>
#include <thread>

#include "frames.h"
#include "pseudo_terminal.h"
#include "run_program.h"
#include "temp_dir.h"

namespace orvinel {
namespace {

using testing::Lines;
using testing::PseudoTerminal;
using testing::ReadAll;
using testing::RunProgram;
using testing::TempDir;
using testing::WaitUntil;

const std::string kTool = ORVINEL_EXPORT_TOOL;

std::size_t Count(const std::string& text, const std::string& part) {
  std::size_t count = 0;
  for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
    ++count;
  return count;
}

// Beacons first to first + count - 1 as a TNC hands them over: no timestamps.
std::string TncStream(int first, int count) {
  std::string bytes;
  for (int i = first; i < first + count; ++i)
    bytes += testing::Kiss(testing::SatelliteFrameOfLength(testing::BeaconText(i), 95));
  return bytes;
}

class SerialTool : public ::testing::Test {
 protected:
  pid_t Start(const std::vector<std::string>& arguments) const {
    return testing::StartProgram(kTool, arguments, dir.Path("out"), dir.Path("err"));
  }
  std::string Out() const { return ReadAll(dir.Path("out")); }
  std::string Err() const { return ReadAll(dir.Path("err")); }
  // The tool's table of the recording, read back as a capture file.
  std::string RecordingTable() const { return RunProgram(kTool, {dir.Path("pass.kss")}).out; }

  TempDir dir;
};

TEST_F(SerialTool, FramesInAnyPiecesAreRecordedAndReadBackToTheSameRecords) {
  for (const std::size_t piece : {std::size_t{1}, std::size_t{7}, std::string::npos}) {
    SCOPED_TRACE(piece);
    ::unlink(dir.Path("pass.kss").c_str());
    PseudoTerminal tnc;
    ASSERT_FALSE(tnc.Path().empty());
    const pid_t tool =
        Start({"--serial=" + tnc.Path(), "--baud=1200", "--record", dir.Path("pass.kss")});
    ASSERT_TRUE(WaitUntil([&] { return Err().find("connected to ") != std::string::npos; }))
        << Err();
    tnc.Send(TncStream(1, 6), piece);
    ASSERT_TRUE(WaitUntil([&] { return Lines(Out()) == 7; })) << Err();
    ::kill(tool, SIGINT);
    EXPECT_EQ(testing::WaitForExit(tool), 0);
    EXPECT_NE(Err().find("connected to " + tnc.Path() + " at 1200 baud, recording to "),
              std::string::npos)
        << Err();
    // Each record has the time it arrived, and the recording keeps that time.
    EXPECT_EQ(Out(), RecordingTable());
    EXPECT_NE(Out().find(";1541406926;1001;8.101;"), std::string::npos) << Out();
  }
}

TEST_F(SerialTool, AGoneDeviceIsToldAndTriedAgain) {
  auto tnc = std::make_unique<PseudoTerminal>();
  const std::string path = dir.Path("tnc");
  ASSERT_EQ(::symlink(tnc->Path().c_str(), path.c_str()), 0);
  const pid_t tool = Start({"--serial", path, "--record", dir.Path("pass.kss")});
  ASSERT_TRUE(WaitUntil([&] { return Err().find("connected to ") != std::string::npos; })) << Err();
  const std::string third = TncStream(3, 1);
  tnc->Send(TncStream(1, 2) + third.substr(0, 40), std::string::npos);
  ASSERT_TRUE(WaitUntil([&] { return Lines(Out()) == 3; })) << Err();
  tnc.reset();  // unplugged in the middle of the third frame
  ASSERT_TRUE(WaitUntil([&] { return Err().find("lost") != std::string::npos; })) << Err();
  // Plugged in again, at the same path.
  tnc = std::make_unique<PseudoTerminal>();
  ::unlink(path.c_str());
  ASSERT_EQ(::symlink(tnc->Path().c_str(), path.c_str()), 0);
  ASSERT_TRUE(WaitUntil([&] { return Count(Err(), "connected to ") == 2; })) << Err();
  tnc->Send(TncStream(4, 1), std::string::npos);
  ASSERT_TRUE(WaitUntil([&] { return Lines(Out()) == 4; })) << Err();
  ::kill(tool, SIGINT);
  EXPECT_EQ(testing::WaitForExit(tool), 0);
  const std::string line = path + " at 9600 baud";
  EXPECT_NE(Err().find("connection to " + line +
                       " lost: the device was unplugged or closed; retrying in 5 s"),
            std::string::npos)
      << Err();
  EXPECT_EQ(Out(), RecordingTable());
}

TEST_F(SerialTool, APathThatIsNoSerialPortIsToldWithWhatToDo) {
  const std::string file = dir.Write("plain", "x");
  struct Case {
    std::string path;
    std::string told;
  };
  std::vector<Case> cases = {
      {dir.Path("none"), "no such device (is the TNC plugged in, is the path right?)"},
      {dir.Path(""), "this is a folder, not a serial port"},
      {file, "this is not a serial port or terminal"},
  };
  // A port another program holds, locked as such programs lock it.
  const PseudoTerminal held;
  const int holder = ::open(held.Path().c_str(), O_RDONLY | O_NOCTTY | O_CLOEXEC);
  ASSERT_EQ(::flock(holder, LOCK_EX), 0);
  cases.push_back({held.Path(), "the port is busy; another program has it open"});
  if (::geteuid() != 0) {  // the superuser may read any file
    const std::string locked = dir.Write("locked", "x");
    ::chmod(locked.c_str(), 0);
    cases.push_back({locked,
                     "permission denied; add your user to the dialout group "
                     "(sudo usermod -aG dialout $USER) and log in again"});
  }
  for (const Case& c : cases) {
    const testing::ProgramRun run = RunProgram(
        kTool, {"--serial", c.path, "--record", dir.Path("pass.kss"), "--duration", "0.5"});
    EXPECT_EQ(run.exitCode, 1) << c.path;
    EXPECT_NE(run.err.find("cannot connect to " + c.path + " at 9600 baud: " + c.told +
                           "; retrying in 5 s"),
              std::string::npos)
        << run.err;
  }
  ::close(holder);
}

// A software modem that offers KISS on a pseudo-terminal, played by socat
// copying a file of frames: the tool reads it to the last frame.
TEST_F(SerialTool, AModemOnAPseudoTerminalIsReadToTheLastFrame) {
  const std::string frames = dir.Write("frames.kss", TncStream(1, 500));
  const std::string link = dir.Path("modem");
  // socat waits for the tool to open the terminal and, at the file's end,
  // waits for more as a modem would instead of hanging up.
  const pid_t modem = testing::StartProgram(
      "/usr/bin/socat",
      {"-u", "FILE:" + frames + ",ignoreeof", "PTY,link=" + link + ",rawer,wait-slave"},
      dir.Path("modem.out"), dir.Path("modem.err"));
  struct stat status {};
  ASSERT_TRUE(WaitUntil([&] { return ::lstat(link.c_str(), &status) == 0; }))
      << ReadAll(dir.Path("modem.err"));
  const pid_t tool =
      Start({"--serial", link, "--baud", "115200", "--record", dir.Path("pass.kss")});
  const bool all = WaitUntil([&] { return Lines(Out()) == 501; });
  ::kill(tool, SIGINT);
  EXPECT_EQ(testing::WaitForExit(tool), 0);
  ::kill(modem, SIGTERM);
  testing::WaitForExit(modem);
  ASSERT_TRUE(all) << Err() << Lines(Out());
  EXPECT_NE(Out().find(";1541421896;1500;8.6;"), std::string::npos);
  EXPECT_EQ(Out(), RecordingTable());
}

}  // namespace
}  // namespace orvinel
