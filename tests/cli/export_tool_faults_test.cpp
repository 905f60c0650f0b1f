// What the tool does when the file system or other processes get in the way:
// a folder that takes no new file, names at the length limit, a killed run,
// a capture cut short while it is read, inputs without telemetry.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <filesystem>
#include <thread>

#include "frames.h"
#include "long_line_log.h"
#include "reachable_copy.h"
#include "run_program.h"
#include "small_filesystem.h"
#include "temp_dir.h"

namespace orvinel {
namespace {

using testing::CaptureOf;
using testing::ReadAll;
using testing::RunProgram;
using testing::TempDir;

const std::string kTool = ORVINEL_EXPORT_TOOL;

std::size_t EntriesIn(const std::filesystem::path& folder) {
  return static_cast<std::size_t>(std::distance(std::filesystem::directory_iterator(folder), {}));
}

// The tool as an unprivileged user (nobody when the tests run as root),
// reading `input`, its standard error going to `err`.
pid_t StartUnprivileged(std::vector<std::string> arguments, const std::string& err) {
  const std::string tool = ::getuid() == 0 ? testing::ReachableCopy(kTool) : kTool;
  const pid_t child = ::fork();
  if (child == 0) {
    const int errFd = ::open(err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0666);
    ::dup2(errFd, 2);
    if (::getuid() == 0 && (::setgid(testing::kNobody) != 0 || ::setuid(testing::kNobody) != 0))
      ::_exit(126);
    testing::ExecProgram(tool, arguments);
  }
  return child;
}

// A folder that takes no new file (root's, read-only) holding an older table
// that the unprivileged user may rewrite.
class ReadOnlyFolder : public ::testing::Test {
 protected:
  void SetUp() override {
    if (::geteuid() == 0) {
      const testing::EffectiveUser nobody(testing::kNobody);
      if (!nobody.Active()) GTEST_SKIP() << "root could not become nobody here";
    }
    std::signal(SIGPIPE, SIG_IGN);  // a tool that ended early closes the pipe
    ::chmod(dir.Root().c_str(), 0777);
    ASSERT_EQ(::mkdir(ro.c_str(), 0777), 0);
    dir.Write("ro/out.csv", "older");
    ::chmod(out.c_str(), 0666);
    ::chmod(ro.c_str(), 0555);
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0666), 0);
    ::chmod(pipe.c_str(), 0666);
  }
  void TearDown() override { ::chmod(ro.c_str(), 0755); }

  // Starts the tool on the pipe, writes some frames and leaves the pipe open.
  pid_t StartOnPipe(std::vector<std::string> arguments) {
    arguments.push_back(pipe);
    const pid_t tool = StartUnprivileged(arguments, err);
    writer = testing::OpenPipeForWriting(pipe, tool);
    if (writer < 0) return tool;  // it could not start: its exit status tells why
    const std::string capture = CaptureOf(5000);
    EXPECT_EQ(::write(writer, capture.data(), capture.size()),
              static_cast<ssize_t>(capture.size()));
    return tool;
  }

  const TempDir dir;
  const std::string ro = dir.Path("ro");
  const std::string out = dir.Path("ro/out.csv");
  const std::string pipe = dir.Path("capture.kss");
  const std::string err = dir.Path("err");
  int writer = -1;
};

TEST_F(ReadOnlyFolder, TheOlderTableIsNotRewrittenUnasked) {
  const pid_t tool = StartUnprivileged({"-o", out, dir.Write("small.kss", CaptureOf(3))}, err);
  const int status = testing::WaitForExit(tool);
  if (status == 126) GTEST_SKIP() << "could not become nobody here";
  EXPECT_EQ(status, 1);
  EXPECT_EQ(ReadAll(out), "older");
  EXPECT_NE(ReadAll(err).find("out.csv: its folder takes no new file (Permission denied); the "
                              "older file was left as it was\n"),
            std::string::npos)
      << ReadAll(err);
  EXPECT_NE(ReadAll(err).find("--in-place"), std::string::npos);
}

TEST_F(ReadOnlyFolder, AnInterruptedRewriteInPlaceSaysTheOlderFileMayBeDamaged) {
  const pid_t tool = StartOnPipe({"--in-place", "-o", out});
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  ::kill(tool, SIGINT);
  const int status = testing::WaitForExit(tool);
  ::close(writer);
  if (status == 126) GTEST_SKIP() << "could not become nobody here";
  EXPECT_EQ(status, 130);
  const std::string told = ReadAll(err);
  EXPECT_NE(
      told.find("interrupted; the older file was being rewritten in place and may be damaged"),
      std::string::npos)
      << told;
  EXPECT_EQ(told.find("no output was kept"), std::string::npos);
}

// Refused before a byte is read, so no signal can catch it halfway.
TEST_F(ReadOnlyFolder, AKilledRunWithoutInPlaceLeavesTheOlderTable) {
  const pid_t tool = StartUnprivileged({"-o", out, pipe}, err);
  const int reader = ::open(pipe.c_str(), O_WRONLY | O_NONBLOCK);  // fails once the tool is gone
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  ::kill(tool, SIGKILL);
  testing::WaitForExit(tool);
  if (reader >= 0) ::close(reader);
  EXPECT_EQ(ReadAll(out), "older");
  EXPECT_EQ(EntriesIn(ro), 1u);
}

TEST(OutputNames, AnyNameTheFileSystemTakesIsWritten) {
  const TempDir dir;
  const std::string input = dir.Write("pass.kss", CaptureOf(3));
  for (const std::size_t length : {249u, 255u}) {
    const std::string name = std::string(length - 4, 'n') + ".csv";
    const testing::ProgramRun run = RunProgram(kTool, {"-o", dir.Path(name), input});
    EXPECT_EQ(run.exitCode, 0) << length << ": " << run.err;
    const std::string table = ReadAll(dir.Path(name));
    EXPECT_EQ(std::count(table.begin(), table.end(), '\n'), 4);
  }
  EXPECT_EQ(EntriesIn(dir.Root()), 3u);
}

TEST(OutputNames, AKilledRunLeavesNoTemporaryFile) {
  const TempDir dir;
  const std::string pipe = dir.Path("capture.kss");
  ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
  dir.Write("out.csv", "older");
  const pid_t tool = testing::StartProgram(kTool, {"-o", dir.Path("out.csv"), pipe},
                                           dir.Path("stdout"), dir.Path("stderr"));
  const int writer = testing::OpenPipeForWriting(pipe, tool);
  ASSERT_GE(writer, 0) << "the tool did not open the pipe";
  const std::string capture = CaptureOf(30000);  // rows beyond the tool's 1 MiB buffer
  ASSERT_EQ(::write(writer, capture.data(), capture.size()), static_cast<ssize_t>(capture.size()));
  std::this_thread::sleep_for(std::chrono::milliseconds(500));
  ::kill(tool, SIGKILL);
  EXPECT_EQ(testing::WaitForExit(tool), 128 + SIGKILL);
  ::close(writer);
  EXPECT_EQ(ReadAll(dir.Path("out.csv")), "older");
  EXPECT_EQ(EntriesIn(dir.Root()), 4u);  // the pipe, the older table, stdout and stderr
}

// The rows go to a pipe the test reads only after it has cut the capture
// short, so the tool is still inside the file when it shrinks.
TEST(ShrinkingCapture, IsToldAndTheRunFails) {
  const TempDir dir;
  const std::string input = dir.Write("big.kss", CaptureOf(60000));
  const std::string rows = dir.Path("rows");
  ASSERT_EQ(::mkfifo(rows.c_str(), 0600), 0);
  const int reader = ::open(rows.c_str(), O_RDONLY | O_NONBLOCK);
  const pid_t tool =
      testing::StartProgram(kTool, {"-o", rows, input}, dir.Path("stdout"), dir.Path("stderr"));
  // Rows in the pipe mean the tool has read its first block.
  pollfd rowsReady{reader, POLLIN, 0};
  ASSERT_EQ(::poll(&rowsReady, 1, 60000), 1);
  ASSERT_EQ(::truncate(input.c_str(), 100000), 0);
  ::fcntl(reader, F_SETFL, 0);
  std::size_t received = 0;
  char block[65536];
  for (ssize_t got; (got = ::read(reader, block, sizeof block)) > 0;)
    received += static_cast<std::size_t>(got);
  ::close(reader);
  EXPECT_EQ(testing::WaitForExit(tool), 1);
  EXPECT_NE(ReadAll(dir.Path("stderr"))
                .find("big.kss: ended early: the file became shorter while it was read"),
            std::string::npos)
      << ReadAll(dir.Path("stderr"));
  EXPECT_GT(received, 0u);
}

TEST(NoTelemetry, EachInputWithoutATelemetryFrameIsNamed) {
  const TempDir dir;
  const std::string text = dir.Write("passwd", "root:x:0:0:root:/root:/bin/bash\n");
  const std::string good = dir.Write("good.kss", CaptureOf(2));
  testing::ProgramRun run = RunProgram(kTool, {text});
  EXPECT_EQ(run.exitCode, 1);
  EXPECT_NE(run.err.find(text + ": no telemetry frame was found\n"), std::string::npos) << run.err;
  EXPECT_NE(run.err.find("0 records written"), std::string::npos) << run.err;

  run = RunProgram(kTool, {text, good});
  EXPECT_EQ(run.exitCode, 0);
  EXPECT_NE(run.err.find(text + ": no telemetry frame was found\n"), std::string::npos) << run.err;
  EXPECT_EQ(run.err.find(good + ": no telemetry"), std::string::npos) << run.err;
}

TEST(LongLine, AHugeLogLineIsToldAndSkippedAndTheRestOfTheLogRead) {
  const TempDir dir;
  // 1 GiB without a line end: read whole it would take that much memory.
  const std::string log = testing::LogWithLongLine(dir, "huge.txt", off_t{1} << 30);
  const std::string plain =
      dir.Write("plain.txt", std::string(testing::kFirstDump) + testing::kSecondDump);
  const auto run = RunProgram(kTool, {"--decimal=.", log});
  EXPECT_EQ(run.exitCode, 0) << run.err;
  EXPECT_EQ(run.out, RunProgram(kTool, {"--decimal=.", plain}).out);
  EXPECT_EQ(std::count(run.out.begin(), run.out.end(), '\n'), 3);  // the header and two rows
  EXPECT_EQ(run.err.substr(0, run.err.find('\n') + 1),
            "orvinel-export: " + log + ": line 10 is longer than 16 MiB; it was skipped\n");
  EXPECT_LT(run.peakMemoryKiB, 256 * 1024) << "the line was held";
}

}  // namespace
}  // namespace orvinel
