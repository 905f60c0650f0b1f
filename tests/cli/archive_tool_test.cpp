// orvinel-export with an archive: what goes in comes back as the table the
// tool writes, once, whatever is read again, killed or written beside it.
#include <SQLiteCpp/SQLiteCpp.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>

#include <chrono>
#include <filesystem>
#include <thread>

#include "frames.h"
#include "reachable_copy.h"
#include "run_program.h"
#include "small_filesystem.h"
#include "temp_dir.h"

namespace orvinel {
namespace {

using testing::ReadAll;
using testing::RunProgram;
using testing::TempDir;

// The tool and the samples folder are paths the build supplies as macros; every test runs the
// built tool as a separate process and inspects its exit code, standard output, standard error and
// the archive file.
const std::string kTool = ORVINEL_EXPORT_TOOL;
const std::string kSamples = ORVINEL_SAMPLES_DIR;

// Opens its own connection on each call, so it sees only what the tool has committed by then.
// SQLiteCpp opens read-only by default, so a missing file is never created here. It throws
// SQLite::Exception when the file is no database or the table is absent, and WaitForBeacons relies
// on that.
std::int64_t Count(const std::string& archive, const char* query) {
  SQLite::Database db(archive);
  return db.execAndGet(query).getInt64();
}

// The four sample captures are three KISS files and one text log, in a fixed order. Each full path
// is the samples folder, a '/', and the name.
std::vector<std::string> Samples() {
  std::vector<std::string> files;
  for (const char* name : {"pass-2026-10-14a.kss", "pass-2026-10-14b.kss", "pass-2026-10-15.txt",
                           "passes-2026-10-16.kss"})
    files.push_back(kSamples + "/" + name);
  return files;
}

// Where two outputs first differ, line by line; empty when they are equal.
std::string FirstDifference(const std::string& got, const std::string& expected) {
  // After the loop, `at` is the length of the common prefix.
  std::size_t at = 0;
  while (at < got.size() && at < expected.size() && got[at] == expected[at]) ++at;
  // Both strings were consumed to the end, so they are equal and the empty result tells EXPECT_EQ
  // there is nothing to show.
  if (at == got.size() && at == expected.size()) return {};
  // The excerpt starts at the beginning of the line holding the first difference. For got "a\nbc"
  // and expected "a\nbd", at is 3, rfind('\n', 2) is 1, start is 2, and the message shows "bc"
  // against "bd".
  const std::size_t line = got.rfind('\n', at == 0 ? 0 : at - 1);
  const std::size_t start = line == std::string::npos ? 0 : line + 1;
  // Both excerpts start at the same offset and substr clamps them to at most 120 characters. If
  // one string is a prefix of the other, its excerpt may be empty.
  return "got \"" + got.substr(start, 120) + "\", expected \"" + expected.substr(start, 120) + "\"";
}

// `first` is taken by value and returned with `more` appended, so the order is `first` then
// `more`. Options put first therefore come before the file names.
std::vector<std::string> Joined(std::vector<std::string> first,
                                const std::vector<std::string>& more) {
  first.insert(first.end(), more.begin(), more.end());
  return first;
}

TEST(ArchiveTool, TheArchiveGivesBackTheTableTheToolWritesAndReadingAgainAddsNothing) {
  const TempDir dir;
  const std::string archive = dir.Path("archive.sqlite");
  // 3,000 beacons with binary timestamps as gr-satellites serves them (of
  // 2018, so first in time as in reading order), then the samples.
  std::vector<std::string> inputs =
      Joined({dir.Write("flood.kss", testing::ServerStream(1, 3000))}, Samples());
  // Both formats write to the same archive. The csv pass therefore adds every record, and the
  // jsonl pass finds all of them already there, which is why the two branches expect opposite
  // counts.
  for (const char* format : {"csv", "jsonl"}) {
    SCOPED_TRACE(format);
    const auto direct = RunProgram(kTool, Joined({"--format", format, "--decimal=."}, inputs));
    ASSERT_EQ(direct.exitCode, 0) << direct.err;
    // One line per record, less the header line that only csv has. With 10 csv lines this gives
    // "9", the text then looked for in the archiving run's message.
    const auto records = std::to_string(std::count(direct.out.begin(), direct.out.end(), '\n') -
                                        (std::string(format) == "csv" ? 1 : 0));
    // With an archive and no -o the tool only stores the records, so standard output stays empty.
    const auto archived = RunProgram(kTool, Joined({"--archive=" + archive}, inputs));
    ASSERT_EQ(archived.exitCode, 0) << archived.err;
    EXPECT_EQ(archived.out, "");  // no table without -o
    const auto back =
        RunProgram(kTool, {"--from-archive", archive, "--format", format, "--decimal=."});
    ASSERT_EQ(back.exitCode, 0) << back.err;
    if (std::string(format) == "csv") {
      // Read back from the archive, the csv must equal the direct conversion byte for byte.
      EXPECT_EQ(FirstDifference(back.out, direct.out), "");
      EXPECT_NE(
          archived.err.find(archive + ": " + records + " records added, 0 were already there\n"),
          std::string::npos)
          << archived.err;
    } else {
      // The same records; "file" names the archive instead of each input.
      std::size_t lines = 0;
      // Counts each `{"file":` opening. The ++at steps past the match so the same position is not
      // found again.
      for (std::size_t at = 0; (at = back.out.find("{\"file\":", at)) != std::string::npos; ++at)
        ++lines;
      EXPECT_EQ(std::to_string(lines), records);
      EXPECT_NE(archived.err.find(": 0 records added, " + records + " were already there\n"),
                std::string::npos)
          << archived.err;
    }
  }
  // The 3,000 generated beacons plus the samples' records, stored once although every input was
  // read twice.
  EXPECT_EQ(Count(archive, "SELECT count(*) FROM records"), 4056);
  // The second reading of the same inputs was not counted as another reception.
  EXPECT_EQ(Count(archive, "SELECT max(receptions) FROM records"), 1);
}

TEST(ArchiveTool, TheSameBeaconsFromTwoStationsAreOneRecordWithTwoReceptions) {
  const TempDir dir;
  const std::string archive = dir.Path("archive.sqlite");
  const std::string pass = dir.Write("pass.kss", testing::CaptureOf(20));
  const std::string copy = dir.Write("other station's pass.kss", testing::CaptureOf(25));
  // The second capture is larger by five beacons. The expected message shows that its first 20
  // beacons equal the whole first capture.
  ASSERT_EQ(RunProgram(kTool, {"--archive", archive, "--station=DK0ORV", pass}).exitCode, 0);
  const auto second = RunProgram(kTool, {"--archive", archive, "--station=OH2ORV", copy});
  ASSERT_EQ(second.exitCode, 0);
  EXPECT_NE(second.err.find(": 5 records added, 20 were already there\n"), std::string::npos)
      << second.err;
  // Shared beacons keep the station of the first ingest and count two receptions.
  EXPECT_EQ(Count(archive, "SELECT count(*) FROM records"), 25);
  EXPECT_EQ(Count(archive,
                  "SELECT count(*) FROM records WHERE receptions = 2 AND "
                  "station = 'DK0ORV'"),
            20);
  // --until keeps a single row. --extended adds the station, receptions and limits columns, and
  // the expected text shows ';' separators and CRLF line ends.
  const auto extended = RunProgram(
      kTool, {"--from-archive", archive, "--extended", "--decimal=.", "--until=2018-11-05T08:01"});
  EXPECT_EQ(extended.out,
            "timestamp;OBC Time;Uptime;Battery Volt;Solar Curr;Battery Curr;OBC Temp;EPS Temp;"
            "runnig Mode;Sat ID;station;receptions;limits;\r\n"
            "2018-11-05 08:00:30;1541406926;1001;8.101;100.1;-200.1;21.5;11.25;1;TY-4;DK0ORV;2;;"
            "\r\n")
      << extended.err;
}

TEST(ArchiveTool, SelectsBySatelliteAndTime) {
  const TempDir dir;
  const std::string archive = dir.Path("archive.sqlite");
  ASSERT_EQ(RunProgram(kTool, Joined({"--archive", archive}, Samples())).exitCode, 0);
  // The samples hold TY-4 records only, so this selection is every record in the archive.
  const auto all = RunProgram(kTool, {"--from-archive", archive, "--satellite=TY-4"});
  const auto day = RunProgram(kTool, {"--from-archive", archive, "--since=2026-10-16",
                                      "--until=2026-10-17T00:00:00Z", "-q"});
  const auto none = RunProgram(kTool, {"--from-archive", archive, "--satellite=TY-9"});
  ASSERT_EQ(all.exitCode, 0) << all.err;
  ASSERT_EQ(day.exitCode, 0) << day.err;
  // The header and 1056 records.
  EXPECT_EQ(std::count(all.out.begin(), all.out.end(), '\n'), 1057);
  // The day's bounds exclude both the day before and the day after, while rows near its start and
  // its end are kept.
  EXPECT_EQ(day.out.find("2026-10-15"), std::string::npos);
  EXPECT_EQ(day.out.find("2026-10-17"), std::string::npos);
  EXPECT_NE(day.out.find("\n2026-10-16 00:05:02;"), std::string::npos);
  EXPECT_NE(day.out.find("\n2026-10-16 22:55:02;"), std::string::npos);
  // -q leaves standard error empty. Without it the run reports a count, as the `none` run shows.
  EXPECT_EQ(day.err, "");
  // The only line end is the last character, so the output is the header alone.
  EXPECT_EQ(none.out.find('\n'), none.out.size() - 1);  // the header alone
  EXPECT_EQ(none.err, "orvinel-export: 0 records written\n");
}

TEST(ArchiveTool, WhatIsNoArchiveIsRefusedAndLeftAsItWas) {
  const TempDir dir;
  // The file is given the .sqlite name but holds plain text. The tool must report SQLite's message
  // and must not turn the file into an archive.
  const std::string notes = dir.Write("notes.sqlite", "these are my notes, not a database");
  const auto run = RunProgram(kTool, {"--archive", notes, kSamples + "/pass-2026-10-14a.kss"});
  EXPECT_EQ(run.exitCode, 1);
  EXPECT_EQ(run.err, "orvinel-export: " + notes + ": file is not a database\n");
  EXPECT_EQ(ReadAll(notes), "these are my notes, not a database");
}

// Waits until the archive holds a beacon, however long the machine takes
// (a minute at most, so that a tool that never writes fails the test).
bool WaitForBeacons(const std::string& archive) {
  // 3000 tries of 20 ms each is the one-minute limit.
  for (int tries = 0; tries < 3000; ++tries) {
    try {
      // A missing file is skipped without opening it. Any SQLite::Exception, such as a beacons
      // table not yet created, only means "not yet".
      if (std::filesystem::exists(archive) && Count(archive, "SELECT count(*) FROM beacons") > 0)
        return true;
    } catch (const SQLite::Exception&) {
      // made but not yet an archive
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  return false;
}

TEST(ArchiveTool, AKilledIngestLeavesASoundArchiveThatTheSameIngestCompletes) {
  const TempDir dir;
  const std::string archive = dir.Path("archive.sqlite");
  // 100,000 beacons, which is far more than the tool stores before it is killed.
  const std::string capture = testing::ServerStream(1, 100000);
  const std::string input = dir.Path("pass.kss");
  // A FIFO lets the test decide how much input the tool has seen and keeps the tool blocked
  // waiting for more.
  ASSERT_EQ(::mkfifo(input.c_str(), 0600), 0);
  const pid_t tool = testing::StartProgram(kTool, {"--archive", archive, input}, dir.Path("stdout"),
                                           dir.Path("stderr"));
  // Half the capture, and the pipe kept open: the tool is inside its input
  // when it is killed.
  const int writer = testing::OpenPipeForWriting(input, tool);
  ASSERT_GE(writer, 0) << "the tool did not open the pipe";
  const std::size_t half = capture.size() / 2;
  // Writes are repeated until half is delivered, because a write on a pipe can be partial. It
  // blocks while the pipe is full until the tool reads.
  for (std::size_t at = 0; at < half;) {
    const ssize_t n = ::write(writer, capture.data() + at, half - at);
    ASSERT_GT(n, 0);
    at += static_cast<std::size_t>(n);
  }
  // The test waits for committed beacons before the kill, so the rerun has something already there
  // to skip.
  const bool written = WaitForBeacons(archive);
  ::kill(tool, SIGKILL);
  // A child killed by SIGKILL is reported as 128 + 9.
  EXPECT_EQ(testing::WaitForExit(tool), 128 + SIGKILL);
  ::close(writer);
  ASSERT_TRUE(written) << "the tool wrote nothing to the archive";
  {
    SQLite::Database db(archive);
    // An `integrity_check` on a sound database returns the single row "ok".
    EXPECT_EQ(db.execAndGet("PRAGMA integrity_check").getString(), "ok");
  }
  const std::int64_t before = Count(archive, "SELECT count(*) FROM beacons");
  EXPECT_LT(before, 100000);

  // The FIFO is replaced by a regular file holding the whole capture under the same name, so the
  // rerun uses the very same command line.
  std::filesystem::remove(input);
  dir.Write("pass.kss", capture);
  const auto again = RunProgram(kTool, {"--archive", archive, input});
  ASSERT_EQ(again.exitCode, 0) << again.err;
  // If 40000 beacons were stored before the kill, the rerun must say "60000 records added, 40000
  // were already there".
  EXPECT_NE(again.err.find(": " + std::to_string(100000 - before) + " records added, " +
                           std::to_string(before) + " were already there\n"),
            std::string::npos)
      << again.err;
  // No beacon is doubled by the rerun. The level-0 rollups also count each beacon exactly once, so
  // they agree with the records.
  EXPECT_EQ(Count(archive, "SELECT count(*) FROM records"), 100000);
  EXPECT_EQ(Count(archive, "SELECT sum(receptions) FROM records"), 100000);
  EXPECT_EQ(Count(archive, "SELECT sum(count) FROM rollups WHERE level = 0"), 100000);
}

TEST(ArchiveTool, TwoWritersAtOnceBothComplete) {
  const TempDir dir;
  const std::string archive = dir.Path("archive.sqlite");
  // The second stream starts at beacon 20001, so its first 10,000 beacons are the last 10,000 of
  // the first stream.
  const std::string first = dir.Write("first.kss", testing::ServerStream(1, 30000));
  const std::string second = dir.Write("second.kss", testing::ServerStream(20001, 30000));
  const pid_t one = testing::StartProgram(kTool, {"--archive", archive, "--station=A", first},
                                          dir.Path("out1"), dir.Path("err1"));
  const pid_t two = testing::StartProgram(kTool, {"--archive", archive, "--station=B", second},
                                          dir.Path("out2"), dir.Path("err2"));
  EXPECT_EQ(testing::WaitForExit(one), 0) << ReadAll(dir.Path("err1"));
  EXPECT_EQ(testing::WaitForExit(two), 0) << ReadAll(dir.Path("err2"));
  // 50,000 beacons, 10,000 of them received by both.
  EXPECT_EQ(Count(archive, "SELECT count(*) FROM records"), 50000);
  EXPECT_EQ(Count(archive, "SELECT count(*) FROM records WHERE receptions = 2"), 10000);
  // 50,000 records plus a second reception for each of the 10,000 shared ones.
  EXPECT_EQ(Count(archive, "SELECT sum(receptions) FROM records"), 60000);
}

TEST(ArchiveTool, AnArchiveWhoseDiskFillsNamesItsDiskAndWhatWasCommitted) {
  // A 1 MiB file system. The test is skipped where one cannot be made.
  const testing::SmallFilesystem disk(1 << 20);
  if (!disk.Available()) GTEST_SKIP() << disk.Why();
  const TempDir dir;
  const std::string archive = disk.Dir().Path("archive.sqlite");
  // The capture stays on the normal temporary folder, and 40,000 beacons are more than the small
  // disk holds.
  const std::string capture = dir.Write("flood.kss", testing::ServerStream(1, 40000));
  const auto run = RunProgram(kTool, {"--archive=" + archive, capture});
  EXPECT_EQ(run.exitCode, 1);
  const std::string start = "orvinel-export: " + archive +
                            ": no room left on the disk that holds the archive (database or disk "
                            "is full). ";
  // rfind with position 0 is a starts-with test.
  ASSERT_EQ(run.err.rfind(start, 0), 0u) << run.err;
  // stoll reads the leading number after the prefix. The next check requires the rest of the
  // message to follow its digits exactly.
  const std::int64_t committed = std::stoll(run.err.substr(start.size()));
  EXPECT_EQ(run.err.substr(start.size() + std::to_string(committed).size()),
            " records were added to the archive before that (0 were already there); the rest "
            "of the input was not archived. Read the files again once the archive can be "
            "written: records it already holds are not added twice.\n");
  // The number the tool reports is exactly what the archive holds after the failure.
  EXPECT_EQ(Count(archive, "SELECT count(*) FROM records"), committed);
}

TEST(ArchiveTool, ReadingAMissingOrEmptyFileMakesNoArchive) {
  const TempDir dir;
  const std::string missing = dir.Path("missing.sqlite");
  const std::string empty = dir.Write("empty.sqlite", "");
  const struct {
    std::string archive;
    std::string told;
  } cases[] = {
      {missing, missing + ": there is no such file, so no archive\n"},
      {empty, empty + ": the file is empty: no archive\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.archive);
    // Only reading is asked for, so neither case may create or change a file.
    const auto run = RunProgram(kTool, {"--from-archive=" + c.archive});
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_EQ(run.err, "orvinel-export: " + c.told);
    EXPECT_EQ(run.out, "");
  }
  // The missing archive is still missing and the empty file is still empty.
  EXPECT_FALSE(std::filesystem::exists(missing));
  EXPECT_EQ(std::filesystem::file_size(empty), 0u);
}

TEST(ArchiveTool, AReadOnlyArchiveInAReadOnlyFolderIsRead) {
  const TempDir dir;
  ::chmod(dir.Root().c_str(), 0755);
  const std::string folder = dir.Path("ro");
  ::mkdir(folder.c_str(), 0755);
  const std::string archive = folder + "/archive.sqlite";
  const std::string capture = dir.Write("pass.kss", testing::ServerStream(1, 50));
  ASSERT_EQ(RunProgram(kTool, {"--archive=" + archive, capture}).exitCode, 0);
  // The direct conversion of the same capture is what reading the archive must give back.
  const std::string expected = RunProgram(kTool, {"--decimal=.", capture}).out;
  ::chmod(archive.c_str(), 0444);
  ::chmod(folder.c_str(), 0555);
  // Root may write anywhere: the reader is nobody where the tests run as root.
  const bool asNobody = ::geteuid() == 0;
  const std::string tool = asNobody ? testing::ReachableCopy(kTool) : kTool;
  const std::string out = dir.Path("out");
  const std::string err = dir.Path("err");
  // In the child, standard output and standard error go to files. The group is dropped before the
  // user, since after setuid to nobody setgid would be refused. Exit 126 reports that privileges
  // could not be dropped.
  const pid_t child = ::fork();
  if (child == 0) {
    const int outFd = ::open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0666);
    const int errFd = ::open(err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0666);
    ::dup2(outFd, 1);
    ::dup2(errFd, 2);
    if (asNobody && (::setgid(testing::kNobody) != 0 || ::setuid(testing::kNobody) != 0))
      ::_exit(126);
    testing::ExecProgram(tool, {"--from-archive=" + archive, "--decimal=."});
  }
  const int status = testing::WaitForExit(child);
  if (status == 126) GTEST_SKIP() << "could not become nobody here";
  ::chmod(folder.c_str(), 0755);
  EXPECT_EQ(status, 0) << ReadAll(err);
  EXPECT_EQ(ReadAll(out), expected);
  EXPECT_EQ(ReadAll(err), "orvinel-export: 50 records written\n");
}

TEST(ArchiveTool, TheFramesNameOfTheSatelliteSelectsWhatItIsKeptAs) {
  const TempDir dir;
  const std::string archive = dir.Path("archive.sqlite");
  ASSERT_EQ(
      RunProgram(kTool, {"--archive=" + archive, kSamples + "/pass-2026-10-14a.kss"}).exitCode, 0);
  const auto asKept = RunProgram(kTool, {"--from-archive=" + archive, "--satellite=TY-4"});
  // TY-7 is not what the archive holds, yet the run succeeds and writes the TY-4 rows.
  const auto asFramed = RunProgram(kTool, {"--from-archive=" + archive, "--satellite=TY-7"});
  EXPECT_EQ(asFramed.exitCode, 0);
  EXPECT_GT(std::count(asKept.out.begin(), asKept.out.end(), '\n'), 1);
  EXPECT_EQ(asFramed.out, asKept.out);
  // Only the first line of standard error is compared; it says which name was used.
  EXPECT_EQ(asFramed.err.substr(0, asFramed.err.find('\n') + 1),
            "orvinel-export: TY-7 is kept as TY-4; the records of TY-4 are written\n");
}

TEST(ArchiveTool, ANewAccountsArchiveIsMadeWithItsFolders) {
  const TempDir home;
  const std::string archive = home.Path(".local/share/orvinel/archive.sqlite");
  // With XDG_DATA_HOME empty, the XDG base directory rules fall back to $HOME/.local/share, so the
  // archive path given is the default place.
  const auto run = RunProgram(kTool, {"--archive=" + archive, kSamples + "/pass-2026-10-14a.kss"},
                              {}, {"HOME=" + home.Root().string(), "XDG_DATA_HOME="});
  EXPECT_EQ(run.exitCode, 0) << run.err;
  EXPECT_GT(Count(archive, "SELECT count(*) FROM records"), 0);
  // The default place is the user's alone; a folder named otherwise is made as any other.
  EXPECT_EQ(std::filesystem::status(home.Path(".local/share/orvinel")).permissions(),
            std::filesystem::perms::owner_all);
  const std::string elsewhere = home.Path("station/archives/a.sqlite");
  EXPECT_EQ(
      RunProgram(kTool, {"--archive=" + elsewhere, kSamples + "/pass-2026-10-14a.kss"}).exitCode,
      0);
  EXPECT_TRUE(std::filesystem::exists(elsewhere));
}

}  // namespace
}  // namespace orvinel
