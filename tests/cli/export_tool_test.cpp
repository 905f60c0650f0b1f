/*
 * Runs the export tool as a separate program and checks its exit code, standard error and the
 * table it writes. Each test builds its captures in a fresh temporary folder with the frame
 * helpers and compares the results with fixed text. Together the tests cover bad arguments,
 * failing files, oversized frames, detecting the input kind from content, file order, the extended
 * columns, locale decimals, JSON escaping and interrupted runs. The last two tests feed the tool
 * through a named pipe from a forked child, so they decide when data arrives and when the run is
 * interrupted or watched.
 */
#include <gtest/gtest.h>
#include <pty.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <ostream>
#include <thread>

#include "frames.h"
#include "program_version.h"
#include "run_program.h"
#include "temp_dir.h"

namespace orvinel {
namespace {

using testing::CaptureOf;
using testing::Kiss;
using testing::Lines;
using testing::ReadAll;
using testing::RunProgram;
using testing::TempDir;

// Path of the tool under test, given by the build as a macro; every run here starts that program.
const std::string kTool = ORVINEL_EXPORT_TOOL;
const std::string kSamples = ORVINEL_SAMPLES_DIR;
// The CSV header as the tool writes it: each field ends in ';' and the line ends in "\r\n", so
// comparisons must include both.
const std::string kHeader =
    "timestamp;OBC Time;Uptime;Battery Volt;Solar Curr;Battery Curr;OBC Temp;EPS Temp;runnig "
    "Mode;\r\n";

// One row of the exit status table: the arguments, the exit code expected, and text that must
// appear somewhere in standard error.
struct StatusCase {
  const char* name;
  std::vector<std::string> arguments;  // "DIR" stands for the test folder
  int exitCode;
  const char* inStderr;
};

// Prints only the case name, so gtest shows a failing parameter by its name rather than as raw
// bytes.
std::ostream& operator<<(std::ostream& out, const StatusCase& c) {
  return out << c.name;
}

class ExitStatus : public ::testing::TestWithParam<StatusCase> {};

TEST_P(ExitStatus, TellsHowTheRunWent) {
  const TempDir dir;
  // Each case gets its own folder, holding a three-record capture named good.kss.
  dir.Write("good.kss", CaptureOf(3));
  std::vector<std::string> arguments;
  for (std::string argument : GetParam().arguments) {
    // Only a leading "DIR" is replaced, so "DIR/good.kss" becomes the folder root plus
    // "/good.kss", and a bare "DIR" names the folder itself, as the AFolder case needs.
    if (argument.rfind("DIR", 0) == 0) argument.replace(0, 3, dir.Root().string());
    arguments.push_back(argument);
  }
  const testing::ProgramRun run = RunProgram(kTool, arguments);
  EXPECT_EQ(run.exitCode, GetParam().exitCode);
  EXPECT_NE(run.err.find(GetParam().inStderr), std::string::npos) << run.err;
}

// Exit 0 is a good run, 1 a file that cannot be read or written, and 2 a usage error such as no
// input, an unknown option or an output that names an input.
INSTANTIATE_TEST_SUITE_P(
    Table, ExitStatus,
    ::testing::Values(
        StatusCase{"Converted", {"DIR/good.kss"}, 0, "1 file read, 3 records written"},
        StatusCase{"NoFile", {}, 2, "orvinel-export: no input file\nTry 'orvinel-export --help'"},
        StatusCase{"UnknownOption", {"--bogus", "DIR/good.kss"}, 2, "unrecognized option"},
        StatusCase{"MissingFile", {"DIR/none.kss"}, 1, "none.kss: No such file or directory"},
        StatusCase{"AFolder", {"DIR"}, 1, ": Is a directory"},
        StatusCase{
            "OutputOverTheInput", {"-o", "DIR/good.kss", "DIR/good.kss"}, 2, "is an input file"},
        StatusCase{"OutputFolderMissing",
                   {"-o", "DIR/no/out.csv", "DIR/good.kss"},
                   1,
                   "out.csv: No such file or directory"},
        StatusCase{"Quiet", {"-q", "DIR/good.kss"}, 0, ""}),
    [](const auto& test) { return std::string(test.param.name); });

TEST(ExportTool, HelpAndVersionPrintAndExit) {
  const testing::ProgramRun help = RunProgram(kTool, {"--help"});
  EXPECT_EQ(help.exitCode, 0);
  // rfind at position 0 only tests whether the output starts with this text, so the lines after
  // the usage line are free to change.
  EXPECT_EQ(help.out.rfind("Usage: orvinel-export [OPTION]... FILE...\n", 0), 0u);
  const testing::ProgramRun version = RunProgram(kTool, {"--version"});
  EXPECT_EQ(version.exitCode, 0);
  EXPECT_EQ(version.out.rfind("orvinel-export (Orvinel) " + std::string(kVersion) + "\n", 0), 0u);
}

TEST(ExportTool, AFailingFileInTheMiddleIsToldAndTheOthersConverted) {
  const TempDir dir;
  // b.kss is never written, so it is the failing file between two good ones; -o comes after the
  // files, so options may follow them.
  const testing::ProgramRun run =
      RunProgram(kTool, {dir.Write("a.kss", CaptureOf(4)), dir.Path("b.kss"),
                         dir.Write("c.kss", CaptureOf(5, 100)), "-o", dir.Path("out.csv")});
  EXPECT_EQ(run.exitCode, 1);
  // 4 records from a.kss and 5 from c.kss make 9 written; the absent file counts as failed, not
  // read, and sets exit code 1 even though output was made.
  EXPECT_EQ(run.err, "orvinel-export: " + dir.Path("b.kss") +
                         ": No such file or directory\n"
                         "orvinel-export: 2 files read, 9 records written, 0 frames over 512 "
                         "bytes skipped, 1 file failed\n");
  const std::string table = ReadAll(dir.Path("out.csv"));
  EXPECT_EQ(Lines(table), 10u);
  EXPECT_NE(table.find(";1100;"), std::string::npos);  // uptime of beacon 100, from c.kss
}

TEST(ExportTool, EveryRecordOfABigBatchIsWritten) {
  const TempDir dir;
  // 3000 beacons, then one frame of 600 bytes; it is over the 512-byte limit, so it must be
  // skipped without stopping the run.
  const std::string capture = dir.Write("big.kss", CaptureOf(3000) + Kiss(std::string(600, 'z')));
  const testing::ProgramRun run = RunProgram(kTool, {capture});
  EXPECT_EQ(run.exitCode, 0);
  // Without -o the table goes to standard output: the header and 3000 rows, with no line for the
  // oversized frame.
  EXPECT_EQ(Lines(run.out), 3001u);
  EXPECT_EQ(run.out.substr(0, kHeader.size()), kHeader);
  EXPECT_NE(run.err.find("3000 records written, 1 frame over 512 bytes skipped"),
            std::string::npos);
}

TEST(ExportTool, StandardInputAndTheKindFromTheContent) {
  // The hex-dump sample under a capture's name, and through standard input.
  const TempDir dir;
  // A hex-dump text saved under a .kss name; the kind is judged by content, so it still gives the
  // header and 12 records, while --kiss forces the KISS reader and gives only the header.
  const std::string log = dir.Write("log.kss", ReadAll(kSamples + "/pass-2026-10-15.txt"));
  EXPECT_EQ(Lines(RunProgram(kTool, {log}).out), 13u);
  EXPECT_EQ(Lines(RunProgram(kTool, {"--kiss", log}).out), 1u);
  EXPECT_EQ(Lines(RunProgram(kTool, {"-"}, ReadAll(log)).out), 13u);
  const std::string capture = ReadAll(kSamples + "/pass-2026-10-14a.kss");
  // Options may follow "-"; forcing --hexdump on a KISS capture gives only the header, and
  // detection gives 24 records.
  EXPECT_EQ(Lines(RunProgram(kTool, {"-", "--hexdump"}, capture).out), 1u);
  EXPECT_EQ(Lines(RunProgram(kTool, {"-"}, capture).out), 25u);
}

TEST(ExportTool, SortReadsInTheOrderOfTheOpenCommand) {
  const TempDir dir;
  dir.Write("pass2.kss", CaptureOf(1, 2));
  dir.Write("Pass10.kss", CaptureOf(1, 10));
  dir.Write("pass1.kss", CaptureOf(1, 1));
  // The uptime column, 1000 + the beacon's number, row by row.
  const auto uptimes = [&](std::vector<std::string> arguments) {
    const std::string out = RunProgram(kTool, arguments).out;
    std::string result;
    // Starts after the header line and steps from one newline to the next; the loop stops when a
    // step lands on out.size(), which relies on the output ending in a newline.
    for (std::size_t row = out.find('\n') + 1; row < out.size(); row = out.find('\n', row) + 1) {
      // Skips the timestamp and OBC Time fields to reach Uptime, the third column.
      const std::size_t uptime = out.find(';', out.find(';', row) + 1) + 1;
      result += out.substr(uptime, out.find(';', uptime) - uptime) + " ";
    }
    return result;
  };
  const std::vector<std::string> files = {dir.Path("pass2.kss"), dir.Path("Pass10.kss"),
                                          dir.Path("pass1.kss")};
  EXPECT_EQ(uptimes(files), "1002 1010 1001 ");
  std::vector<std::string> sorted = files;
  sorted.insert(sorted.begin(), "--sort");
  // With --sort the order becomes pass1, Pass10, pass2. The capital P does not put Pass10 first,
  // as a plain byte compare would. "pass1." comes before "pass10" because '.' sorts below '0'.
  EXPECT_EQ(uptimes(sorted), "1001 1010 1002 ");
}

TEST(ExportTool, ExtendedAddsTheSatelliteAndTheFile) {
  const TempDir dir;
  // The ';' in the file name forces the file cell into double quotes, since ';' separates cells.
  const std::string capture = dir.Write("a;b.kss", CaptureOf(1));
  const testing::ProgramRun run = RunProgram(kTool, {"--extended", capture});
  EXPECT_EQ(run.out,
            "timestamp;OBC Time;Uptime;Battery Volt;Solar Curr;Battery Curr;OBC "
            "Temp;EPS Temp;runnig Mode;Sat ID;file;limits;\r\n"
            "2018-11-05 08:00:30;1541406926;1001;8.101;100.1;-200.1;21.5;11.25;1;TY-4;\"" +
                capture + "\";;\r\n");
}

TEST(ExportTool, DecimalSeparatorOfTheLocaleUnlessGiven) {
  const TempDir dir;
  const std::string capture = dir.Write("a.kss", CaptureOf(1));
  // Under a German locale every decimal cell uses a comma.
  const std::string german = RunProgram(kTool, {capture}, {}, {"LC_ALL=de_DE.UTF-8"}).out;
  EXPECT_NE(german.find(";8,101;100,1;-200,1;21,5;11,25;"), std::string::npos) << german;
  const std::string point =
      RunProgram(kTool, {"--decimal", ".", capture}, {}, {"LC_ALL=de_DE.UTF-8"}).out;
  EXPECT_NE(point.find(";8.101;100.1;"), std::string::npos);
  const std::string comma = RunProgram(kTool, {"--decimal=,", capture}, {}, {"LC_ALL=C"}).out;
  EXPECT_NE(comma.find(";8,101;"), std::string::npos);
  // JSON numbers always carry ".".
  const std::string json =
      RunProgram(kTool, {"--format", "jsonl", capture}, {}, {"LC_ALL=de_DE.UTF-8"}).out;
  EXPECT_NE(json.find("\"battery_volt\":8.101,"), std::string::npos) << json;
}

TEST(ExportTool, JsonLinesReadBackByAJsonParser) {
  const TempDir dir;
  // Missing fields, an empty field, an exponent, a byte of 233, and quotes,
  // a backslash and a control character in the reception time.
  std::string text = "T\xE9-7,UTC 1.5E3,UP 2,,0.1A";
  // The 25 bytes above are padded with 52 spaces to 77 bytes, that is 90 less 13.
  text += std::string(90 - 13 - text.size(), ' ');
  const std::string capture =
      dir.Write("odd \xC3\xA4.kss", Kiss(testing::TimestampFrame("say \"hi\" \\ \x01")) +
                                        Kiss(testing::SatelliteFrame(text)));
  const testing::ProgramRun run =
      RunProgram(kTool, {"--format", "jsonl", "-o", dir.Path("out.jsonl"), capture});
  ASSERT_EQ(run.exitCode, 0) << run.err;
  // The Python script prints, for each parsed line, the file name's last 9 characters, chosen
  // fields and the key order, so a parser other than the tool's checks the JSON.
  const std::string check = dir.Write("check.py", R"(
import json, sys
for line in open(sys.argv[1], encoding="utf-8"):
    r = json.loads(line)
    print(repr([r["file"][-9:], r["rx_time"], r["sat_id"], r["obc_time"], r["uptime"],
                r["battery_volt"], r["solar_curr"], r["battery_curr"], r["running_mode"],
                list(r)]))
)");
  const testing::ProgramRun parsed = RunProgram("/usr/bin/python3", {check, dir.Path("out.jsonl")});
  ASSERT_EQ(parsed.exitCode, 0) << parsed.err;
  // Expected: 1.5E3 read as 1500; the empty and missing fields as 0, with every key still present;
  // 0.1A as solar_curr 100; byte 233 back as two bytes; the quote, backslash and control byte
  // restored exactly; and exactly these eleven keys, in this order.
  EXPECT_EQ(parsed.out,
            "['odd \xC3\xA4.kss', 'say \"hi\" \\\\ \\x01', 'T\xC3\xA9-7', 1500, 2, 0, 100, 0, 0, "
            "['file', 'rx_time', 'sat_id', 'obc_time', 'uptime', 'battery_volt', 'solar_curr', "
            "'battery_curr', 'obc_temp', 'eps_temp', 'running_mode']]\n");
}

// Starts the tool reading a named pipe that the test writes; gives its pid.
pid_t StartOnPipe(const std::vector<std::string>& arguments, const std::string& pipe, int errFd) {
  // The child puts errFd on its standard error and execs the tool with the pipe as its last
  // argument; the parent gets the child's pid.
  const pid_t child = ::fork();
  if (child == 0) {
    ::dup2(errFd, 2);
    std::vector<std::string> withPipe = arguments;
    withPipe.push_back(pipe);
    testing::ExecProgram(kTool, withPipe);
  }
  return child;
}

TEST(ExportTool, AnInterruptedRunLeavesTheOlderOutputAndNoOther) {
  const TempDir dir;
  const std::string pipe = dir.Path("pipe.kss");
  ::mkfifo(pipe.c_str(), 0600);
  dir.Write("out.csv", "older");
  const int err = ::open(dir.Path("err").c_str(), O_WRONLY | O_CREAT, 0600);
  const pid_t tool = StartOnPipe({"-o", dir.Path("out.csv")}, pipe, err);
  // A negative result means the tool never opened the pipe.
  const int writer = testing::OpenPipeForWriting(pipe, tool);
  ASSERT_GE(writer, 0) << "the tool did not open the pipe";
  const std::string capture = CaptureOf(100);
  ASSERT_EQ(::write(writer, capture.data(), capture.size()), static_cast<ssize_t>(capture.size()));
  // Gives the tool time to convert part of the data while its input is still open, so the signal
  // lands in the middle of the run.
  std::this_thread::sleep_for(std::chrono::milliseconds(200));
  ::kill(tool, SIGINT);
  // 130 is 128 plus SIGINT's number 2, the usual status of a run ended by that signal.
  EXPECT_EQ(testing::WaitForExit(tool), 130);
  ::close(writer);
  ::close(err);
  EXPECT_EQ(ReadAll(dir.Path("out.csv")), "older");
  // Only the pipe, out.csv and err remain in the folder, so no partial or temporary output is left
  // behind.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.Root()), {}), 3);
  EXPECT_NE(ReadAll(dir.Path("err")).find("interrupted"), std::string::npos);
}

TEST(ExportTool, ProgressShowsOnATerminalOnlyWhileARunTakesLong) {
  const TempDir dir;
  for (const bool terminal : {true, false}) {
    const std::string pipe = dir.Path(terminal ? "tty.kss" : "file.kss");
    ::mkfifo(pipe.c_str(), 0600);
    int master = -1;
    int errFd = -1;
    if (terminal) {
      // The test reads master; errFd, the terminal's other end, becomes the tool's standard error.
      ASSERT_EQ(::openpty(&master, &errFd, nullptr, nullptr, nullptr), 0);
    } else {
      errFd = ::open(dir.Path("err").c_str(), O_WRONLY | O_CREAT, 0600);
    }
    const pid_t tool = StartOnPipe({"-o", dir.Path("out.csv")}, pipe, errFd);
    ::close(errFd);
    const int writer = testing::OpenPipeForWriting(pipe, tool);
    ASSERT_GE(writer, 0) << "the tool did not open the pipe";
    const std::string capture = CaptureOf(50);
    // 7 parts of 50 records, 250 ms apart: the run lasts about 1.75 s, long enough to show
    // progress, and writes 350 records in all.
    for (int part = 0; part < 7; ++part) {
      ASSERT_GT(::write(writer, capture.data(), capture.size()), 0);
      std::this_thread::sleep_for(std::chrono::milliseconds(250));
    }
    ::close(writer);
    std::string shown;
    if (terminal) {
      // Read until the tool closes the terminal, so that it never blocks on it.
      char buffer[4096];
      for (ssize_t got; (got = ::read(master, buffer, sizeof buffer)) > 0;)
        shown.append(buffer, static_cast<std::size_t>(got));
      ::close(master);
    }
    EXPECT_EQ(testing::WaitForExit(tool), 0);
    if (!terminal) shown = ReadAll(dir.Path("err"));
    // Progress appears on the terminal and never in the plain file; the summary below appears in
    // both.
    EXPECT_EQ(shown.find("file 1 of 1, ") != std::string::npos, terminal) << shown;
    EXPECT_NE(shown.find("350 records written"), std::string::npos) << shown;
  }
}

}  // namespace
}  // namespace orvinel
