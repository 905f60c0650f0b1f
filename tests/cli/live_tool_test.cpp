/*
 * Runs the export tool in live mode against a local KISS test server and checks what it writes
 * while frames arrive: rows on standard output or in an -o file, a recording of the frames, an
 * archive, and limit lines. Most tests start the tool in the background with its output and errors
 * in files, send frames, and poll with WaitUntil until the expected rows appear. They then end the
 * run with a signal or a duration. A separate run then converts the recording, and that conversion
 * must equal what the live run wrote.
 */
#include <SQLiteCpp/SQLiteCpp.h>
#include <gtest/gtest.h>
#include <signal.h>

#include <chrono>
#include <functional>
#include <thread>

#include "frames.h"
#include "kiss_server.h"
#include "run_program.h"
#include "small_filesystem.h"
#include "temp_dir.h"

namespace orvinel {
namespace {

using testing::KissServer;
using testing::Lines;
using testing::ReadAll;
using testing::RunProgram;
using testing::ServerStream;
using testing::TempDir;
using testing::WaitUntil;

const std::string kTool = ORVINEL_EXPORT_TOOL;

// The address the tool connects to: loopback plus the port the test server listens on.
std::string Server(const KissServer& server) {
  return "127.0.0.1:" + std::to_string(server.Port());
}

class LiveTool : public ::testing::Test {
 protected:
  // The tool's output of the recording, read back as a capture file.
  std::string Converted(const std::vector<std::string>& options) const {
    std::vector<std::string> arguments = options;
    arguments.push_back(dir.Path("pass.kss"));
    return RunProgram(kTool, arguments).out;
  }
  pid_t Start(const std::vector<std::string>& arguments) const {
    // Starts the tool without waiting for it; its standard output goes to out and its errors to
    // err in the test folder.
    return testing::StartProgram(kTool, arguments, dir.Path("out"), dir.Path("err"));
  }
  std::string Out() const { return ReadAll(dir.Path("out")); }
  std::string Err() const { return ReadAll(dir.Path("err")); }

  TempDir dir;
};

// The beacons an archive holds; -1 while it is not yet one.
std::int64_t Archived(const std::string& archive) {
  // An exception from opening or querying, as happens before the records table exists, is read as
  // not yet an archive, so polling continues.
  try {
    SQLite::Database db(archive);
    return db.execAndGet("SELECT count(*) FROM records").getInt64();
  } catch (const SQLite::Exception&) {
    return -1;
  }
}

TEST_F(LiveTool, ArchivesEachRecordWhileThePassGoesOn) {
  KissServer server;
  const std::string archive = dir.Path("archive.sqlite");
  const pid_t tool = Start({"--connect", Server(server), "--record", dir.Path("pass.kss"),
                            "--archive", archive, "--station=DK0ORV"});
  server.Send(ServerStream(1, 12));
  // Committed within a second, while the connection still stands.
  ASSERT_TRUE(WaitUntil([&] { return Archived(archive) == 12; })) << Err();
  // 3 more frames, numbered 13 to 15, on the same connection.
  server.Send(ServerStream(13, 3));
  ASSERT_TRUE(WaitUntil([&] { return Archived(archive) == 15; })) << Err();
  ::kill(tool, SIGINT);
  // In live mode SIGINT ends the session with 0.
  EXPECT_EQ(testing::WaitForExit(tool), 0);
  EXPECT_EQ(Out(), "");  // no table without -o
  // The archive and the recording convert to the same table.
  EXPECT_EQ(RunProgram(kTool, {"--from-archive", archive}).out, Converted({}));
  EXPECT_NE(Err().find(archive + ": 15 records added, 0 were already there"), std::string::npos)
      << Err();
}

// A watch on a pass: each red crossing is out as it arrives, and the
// interrupted session ends with 3.
TEST_F(LiveTool, CheckingLimitsTellsEachCrossingAsItArrives) {
  KissServer server;
  const std::string limits = dir.Write("limits.ini", "[Battery Volt]\nred_high = 8.105\n");
  const pid_t tool = Start({"--connect", Server(server), "--record", dir.Path("pass.kss"),
                            "--check-limits", "--limits=" + limits});
  server.Send(ServerStream(1, 5));  // 8.101 V to 8.105 V: within; modes 1, 2, 3, 0, 1
  // Limit lines have no header, so the 4 lines are the mode changes 1 to 2, 2 to 3, 3 to 0 and 0
  // to 1.
  ASSERT_TRUE(WaitUntil([&] { return Lines(Out()) == 4; })) << Err();
  EXPECT_EQ(Out().find("above red high"), std::string::npos);
  server.Send(ServerStream(6, 1));
  ASSERT_TRUE(WaitUntil([&] {
    return Out().find("8.106;above red high 8.105 V\n") != std::string::npos;
  })) << Out();
  ::kill(tool, SIGINT);
  // 3 because a red crossing was seen before the interrupt.
  EXPECT_EQ(testing::WaitForExit(tool), 3);
}

// Byte by byte: every frame, escape and timestamp split between reads.
TEST_F(LiveTool, RecordsRowsAsFramesArriveAndTheCaptureReadsBackTheSame) {
  KissServer server;
  const pid_t tool = Start({"--connect", Server(server), "--record", dir.Path("pass.kss")});
  // One byte per send, 30 µs apart.
  server.Send(ServerStream(1, 12), 1, std::chrono::microseconds(30));
  ASSERT_TRUE(WaitUntil([&] { return Lines(Out()) == 13; })) << Out() << Err();
  // Each row is out while the connection still stands.
  ::kill(tool, SIGINT);
  EXPECT_EQ(testing::WaitForExit(tool), 0);
  // The rows written live equal a later conversion of the recording.
  EXPECT_EQ(Out(), Converted({}));
  const std::string err = Err();
  EXPECT_NE(err.find("connected to " + Server(server) + ", recording to " + dir.Path("pass.kss")),
            std::string::npos)
      << err;
  EXPECT_NE(err.find("12 frames received, 12 records written"), std::string::npos) << err;
}

TEST_F(LiveTool, SigtermAndTheDurationEndItCleanlyWithTheFilesComplete) {
  for (const bool byDuration : {false, true}) {
    KissServer server;
    std::vector<std::string> arguments{"--connect=" + Server(server),
                                       "--record=" + dir.Path("pass.kss"), "--format=jsonl", "-o",
                                       dir.Path("rows.jsonl")};
    // The second round ends on its own after 1.5 s instead of by SIGTERM.
    if (byDuration) arguments.push_back("--duration=1.5");
    // Each round starts with no capture left from the round before.
    std::remove(dir.Path("pass.kss").c_str());
    const auto started = std::chrono::steady_clock::now();
    const pid_t tool = Start(arguments);
    server.Send(ServerStream(1, 5));
    ASSERT_TRUE(WaitUntil([&] { return Lines(ReadAll(dir.Path("rows.jsonl"))) == 5; }));
    if (!byDuration) ::kill(tool, SIGTERM);
    EXPECT_EQ(testing::WaitForExit(tool), 0);
    if (byDuration) {
      // The run lasts at least the 1.5 s asked for.
      EXPECT_GE(std::chrono::steady_clock::now() - started, std::chrono::milliseconds(1500));
    }
    // After either ending the files are complete: the rows match a conversion of the recording.
    EXPECT_EQ(ReadAll(dir.Path("rows.jsonl")), Converted({"--format=jsonl"}));
  }
}

TEST_F(LiveTool, ALostServerIsTriedAgainAndAnUnfinishedFrameDropped) {
  KissServer server;
  const pid_t tool = Start({"--connect", Server(server), "--record", dir.Path("pass.kss")});
  const std::string third = ServerStream(3, 1);
  // Frames 1 and 2 and the first 60 bytes of frame 3 are sent, then the connection is closed.
  server.Send(ServerStream(1, 2) + third.substr(0, 60));
  server.CloseClient();
  // On the new connection the rest of frame 3 comes first; it is not a whole frame and yields no
  // row, while frame 4 does.
  server.Send(third.substr(60) + ServerStream(4, 1));
  ASSERT_TRUE(WaitUntil([&] { return Lines(Out()) == 4; })) << Err();
  // The tool connected twice.
  EXPECT_EQ(server.Clients(), 2);
  ::kill(tool, SIGINT);
  EXPECT_EQ(testing::WaitForExit(tool), 0);
  EXPECT_NE(Err().find("connection to " + Server(server) +
                       " lost: the server closed the connection; retrying in 5 s"),
            std::string::npos)
      << Err();
  // The recording matches the rows, so the cut frame appears in neither.
  EXPECT_EQ(Out(), Converted({}));
}

TEST_F(LiveTool, NoServerIsToldAndTheHeaderStillWritten) {
  // A port with nothing listening, so each connect is refused.
  const std::string server = "127.0.0.1:" + std::to_string(testing::UnusedPort());
  const testing::ProgramRun run =
      RunProgram(kTool, {"--connect", server, "--record", dir.Path("pass.kss"), "--duration", "1"});
  // 1 because nothing was received during the 1 s duration.
  EXPECT_EQ(run.exitCode, 1);
  EXPECT_NE(run.err.find(server + " was never reached; nothing was received"), std::string::npos)
      << run.err;
  EXPECT_NE(run.err.find("cannot connect to " + server + ": Connection refused; retrying in 5 s"),
            std::string::npos)
      << run.err;
  EXPECT_EQ(Lines(run.out), 1u);
  // The header is written even with no rows, and the capture file is created empty.
  EXPECT_EQ(ReadAll(dir.Path("pass.kss")), "");
}

TEST_F(LiveTool, ACaptureThatCannotBeMadeOrIsTheOutputIsRefused) {
  // A regular file used as a folder in the --record path.
  const std::string plain = dir.Write("plain", "x");
  testing::ProgramRun run =
      RunProgram(kTool, {"--connect", "localhost:8001", "--record", plain + "/pass.kss"});
  EXPECT_EQ(run.exitCode, 1);
  EXPECT_NE(run.err.find("pass.kss: Not a directory"), std::string::npos) << run.err;

  dir.Write("pass.kss", "older");
  // The output names the capture through "./", a different spelling of the same path.
  run = RunProgram(kTool, {"--connect", "localhost:8001", "--record", dir.Path("pass.kss"), "-o",
                           dir.Path("./pass.kss")});
  // 2, refused before anything is written, so the older capture stays.
  EXPECT_EQ(run.exitCode, 2);
  EXPECT_NE(run.err.find("is the capture file; it is not replaced"), std::string::npos) << run.err;
  EXPECT_EQ(ReadAll(dir.Path("pass.kss")), "older");
}

TEST_F(LiveTool, AFullDiskIsToldOnceAndTheRowsStillCome) {
  const testing::SmallFilesystem disk;
  if (!disk.Available()) GTEST_SKIP() << disk.Why();
  KissServer server;
  const std::string capture = disk.Dir().Path("pass.kss");
  const pid_t tool = Start({"--connect", Server(server), "--record", capture});
  server.Send(ServerStream(1, 2));
  ASSERT_TRUE(WaitUntil([&] { return Lines(Out()) == 3; })) << Err();
  // The recording is written on a thread of its own: the disk fills after it.
  ASSERT_TRUE(WaitUntil([&] { return Lines(RunProgram(kTool, {capture}).out) == 3; }));
  disk.Fill();
  // Frames 3 to 122, in 3 sends of 40.
  for (int k = 0; k < 3; ++k) server.Send(ServerStream(3 + 40 * k, 40));
  // The header and 122 rows: output goes on while the recording fails.
  ASSERT_TRUE(WaitUntil([&] { return Lines(Out()) == 123; })) << Err();
  ::kill(tool, SIGTERM);
  // 1 because writing the recording failed.
  EXPECT_EQ(testing::WaitForExit(tool), 1);
  const std::string told =
      capture + ": No space left on device; the records still go to the output";
  const std::size_t first = Err().find(told);
  EXPECT_NE(first, std::string::npos) << Err();
  // A second search, from just after the first match, finds nothing, so the fault is told only
  // once.
  EXPECT_EQ(Err().find(told, first + 1), std::string::npos) << Err();
  // The capture holds whole frames: it converts to the first rows.
  const std::string converted = RunProgram(kTool, {capture}).out;
  ASSERT_GE(Lines(converted), 3u);
  // The capture's conversion is a prefix of the live output.
  EXPECT_EQ(Out().substr(0, converted.size()), converted);
}

}  // namespace
}  // namespace orvinel
