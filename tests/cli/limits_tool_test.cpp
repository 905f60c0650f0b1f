/*
 * Checks --check-limits and the limits columns of --extended by running the export tool on
 * captures built from beacons with chosen values. Limits come from an INI file with one section
 * per channel, which a satellite name can prefix, holding red and yellow bounds. Each crossing and
 * each event, a reset or a mode change, becomes one line, and a red crossing makes the run end
 * with 3. Further tests cover reading an archive in reception order, a bad line in the limits
 * file, the default file under XDG_CONFIG_HOME, and the limits file installed with the program.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "frames.h"
#include "run_program.h"
#include "temp_dir.h"

namespace orvinel {
namespace {

using testing::Kiss;
using testing::RunProgram;
using testing::SatelliteFrameOfLength;
using testing::TempDir;
using testing::TimestampFrame;

const std::string kTool = ORVINEL_EXPORT_TOOL;

// General limits per channel, plus a TY-4 section that lowers red_low to 6.5 for that satellite
// only; TY-4 keeps the general yellow_low of 7.4.
constexpr char kLimits[] =
    "[Battery Volt]\n"
    "red_low = 7.2\n"
    "yellow_low = 7.4\n"
    "[TY-4 Battery Volt]\n"
    "red_low = 6.5\n"
    "[OBC Temp]\n"
    "yellow_high = 30\n";

// Splits on '\n' and drops it; a trailing newline adds no empty line, and '\r' stays at the line's
// end, so "a\r\nb\n" gives "a\r" and "b".
std::vector<std::string> LinesOf(const std::string& text) {
  std::vector<std::string> lines;
  for (std::size_t start = 0; start < text.size();) {
    const std::size_t end = text.find('\n', start);
    lines.push_back(text.substr(start, end - start));
    start = end == std::string::npos ? text.size() : end + 1;
  }
  return lines;
}

// A beacon received `second` seconds after 08:34:56, its on-board clock right.
std::string Beacon(int second, const std::string& satellite, int uptime, const char* volts,
                   const char* obcTemp, int mode) {
  // The on-board clock and the time of day both move by `second`, so the OBC time and the
  // reception time agree.
  const int clock = 1541406896 + second;
  const int ofDay = 8 * 3600 + 34 * 60 + 56 + second;
  char time[32];
  // Example: second 30 gives 30926 seconds of the day, printed as 08:35:26.
  std::snprintf(time, sizeof time, "2018-11-05 %02d:%02d:%02d", ofDay / 3600, ofDay / 60 % 60,
                ofDay % 60);
  return Kiss(TimestampFrame(time)) +
         Kiss(SatelliteFrameOfLength(
             satellite + ",UTC " + std::to_string(clock) + ",UP " + std::to_string(uptime) + "," +
                 volts + "V,0.1A,-0.2A,OBC " + obcTemp + "C,EPS 21.25C," + std::to_string(mode),
             95));
}

// Within limits, then TY-2 below red low, TY-4 only below yellow (its own
// red low is lower), then a reset and a mode change of TY-2.
std::string PassWithARedCrossing() {
  // In the last beacon, TY-2's uptime falls from 1030 to 12 and its mode goes from 1 to 2.
  return Beacon(0, "TY-2", 1000, "8.0", "20.5", 1) + Beacon(30, "TY-2", 1030, "7.1", "31", 1) +
         Beacon(40, "TY-4", 5000, "6.9", "20", 1) + Beacon(60, "TY-2", 12, "7.3", "20.5", 2);
}

TEST(LimitsTool, EachCrossingAndEventIsALineAndARedOneEndsWith3) {
  const TempDir dir;
  const std::string limits = dir.Write("limits.ini", kLimits);
  const std::string capture = dir.Write("pass.kss", PassWithARedCrossing());
  const testing::ProgramRun run =
      RunProgram(kTool, {"--check-limits", "--limits=" + limits, capture});
  // 3 because TY-2's 7.1 V is below red low 7.2.
  EXPECT_EQ(run.exitCode, 3) << run.err;
  // TY-4's 6.9 V is above its own red low 6.5 but below the general yellow low 7.4; the reset and
  // the mode change carry the time of the beacon that shows them.
  EXPECT_EQ(run.out,
            "2018-11-05 08:35:26;TY-2;Battery Volt;7.1;below red low 7.2 V\n"
            "2018-11-05 08:35:26;TY-2;OBC Temp;31;above yellow high 30 C\n"
            "2018-11-05 08:35:36;TY-4;Battery Volt;6.9;below yellow low 7.4 V\n"
            "2018-11-05 08:35:56;TY-2;Battery Volt;7.3;below yellow low 7.4 V\n"
            "2018-11-05 08:35:56;TY-2;Uptime;12;reset\n"
            "2018-11-05 08:35:56;TY-2;runnig Mode;2;mode change\n");
  // Without -q a summary goes to standard error.
  EXPECT_NE(run.err.find("1 file read, 4 records checked"), std::string::npos) << run.err;

  const testing::ProgramRun json =
      RunProgram(kTool, {"-q", "--check-limits", "--format=jsonl", "--limits", limits, capture});
  EXPECT_EQ(json.exitCode, 3);
  // A crossing in JSON names its level, the limit crossed and that limit's bound.
  EXPECT_EQ(json.out.substr(0, json.out.find('\n') + 1),
            "{\"rx_time\":\"2018-11-05 08:35:26\",\"sat_id\":\"TY-2\",\"channel\":\"battery_volt\","
            "\"value\":7.1,\"level\":\"red\",\"limit\":\"red_low\",\"bound\":7.2}\n");
  // An event carries an event key in place of level, limit and bound.
  EXPECT_NE(json.out.find("\"channel\":\"uptime\",\"value\":12,\"event\":\"reset\"}\n"),
            std::string::npos);
}

TEST(LimitsTool, WithinLimitsNothingIsWrittenAndTheRunEndsWith0) {
  const TempDir dir;
  const std::string limits = dir.Write("limits.ini", kLimits);
  const std::string capture = dir.Write("calm.kss", Beacon(0, "TY-2", 1000, "8.0", "20.5", 1) +
                                                        Beacon(30, "TY-2", 1030, "8.1", "21", 1));
  const testing::ProgramRun run =
      RunProgram(kTool, {"-q", "--check-limits", "--limits=" + limits, capture});
  EXPECT_EQ(run.exitCode, 0) << run.err;
  EXPECT_EQ(run.out, "");
  // -q silences the summary, so standard error stays empty.
  EXPECT_EQ(run.err, "");
}

TEST(LimitsTool, TheArchiveIsCheckedInTheOrderOfReception) {
  const TempDir dir;
  const std::string limits = dir.Write("limits.ini", kLimits);
  const std::string archive = dir.Path("archive.sqlite");
  // The later file first: the archive gives the beacons back in time order.
  const std::string late = dir.Write("b.kss", Beacon(60, "TY-2", 12, "7.3", "20.5", 2));
  const std::string early = dir.Write("a.kss", Beacon(0, "TY-2", 1000, "8.0", "20.5", 1) +
                                                   Beacon(30, "TY-2", 1030, "7.1", "31", 1) +
                                                   Beacon(40, "TY-4", 5000, "6.9", "20", 1));
  // The archive is filled with the later file first.
  ASSERT_EQ(RunProgram(kTool, {"-q", "--archive=" + archive, late, early}).exitCode, 0);
  const testing::ProgramRun fromFiles =
      RunProgram(kTool, {"-q", "--check-limits", "--limits=" + limits, early, late});
  const testing::ProgramRun fromArchive = RunProgram(
      kTool, {"-q", "--check-limits", "--limits=" + limits, "--from-archive=" + archive});
  EXPECT_EQ(fromArchive.exitCode, 3) << fromArchive.err;
  // The same lines from the archive show that it hands back beacons by reception time, not in the
  // order they were added.
  EXPECT_EQ(fromArchive.out, fromFiles.out);
  EXPECT_NE(fromArchive.out.find(";Uptime;12;reset\n"), std::string::npos);
}

TEST(LimitsTool, AWrongLineIsToldAndTheRestOfTheFileUsed) {
  const TempDir dir;
  const std::string limits =
      dir.Write("limits.ini", "[Battery Volt]\nred_low = 7,2\nred_high = 7.5\n");
  const std::string capture = dir.Write("pass.kss", PassWithARedCrossing());
  const testing::ProgramRun run =
      RunProgram(kTool, {"-q", "--check-limits", "--limits=" + limits, capture});
  EXPECT_EQ(run.exitCode, 3);
  // The fault names the file and its line, is told even under -q, and does not stop the run.
  EXPECT_EQ(run.err,
            "orvinel-export: " + limits + ": line 2: '7,2' is not a number (written with '.')\n");
  // The first beacon's 8.0 V crosses red_high 7.5 and prints as 8.
  EXPECT_EQ(run.out.substr(0, run.out.find('\n')),
            "2018-11-05 08:34:56;TY-2;Battery Volt;8;above red high 7.5 V");
}

TEST(LimitsTool, TheUsersLimitsFileIsTheDefaultAndAMissingOneGivenIsAnError) {
  const TempDir dir;
  std::filesystem::create_directories(dir.Path("config/orvinel"));
  dir.Write("config/orvinel/limits.ini", kLimits);
  const std::string capture = dir.Write("pass.kss", PassWithARedCrossing());
  // Without --limits, orvinel/limits.ini under XDG_CONFIG_HOME is read.
  const testing::ProgramRun byDefault = RunProgram(kTool, {"-q", "--check-limits", capture}, {},
                                                   {"XDG_CONFIG_HOME=" + dir.Path("config")});
  EXPECT_EQ(byDefault.exitCode, 3) << byDefault.err;
  EXPECT_NE(byDefault.out.find("below red low 7.2 V"), std::string::npos);

  // Without a limits file only the events are found.
  const testing::ProgramRun none = RunProgram(kTool, {"-q", "--check-limits", capture}, {},
                                              {"XDG_CONFIG_HOME=" + dir.Path("nothing")});
  // With no red crossing the run ends with 0, even though events are told.
  EXPECT_EQ(none.exitCode, 0) << none.err;
  EXPECT_EQ(none.out,
            "2018-11-05 08:35:56;TY-2;Uptime;12;reset\n"
            "2018-11-05 08:35:56;TY-2;runnig Mode;2;mode change\n");

  const testing::ProgramRun missing =
      RunProgram(kTool, {"--check-limits", "--limits=" + dir.Path("none.ini"), capture});
  // A limits file given but absent is an error of 1, and nothing is checked.
  EXPECT_EQ(missing.exitCode, 1);
  EXPECT_EQ(missing.err,
            "orvinel-export: " + dir.Path("none.ini") + ": No such file or directory\n");
  EXPECT_EQ(missing.out, "");

  const testing::ProgramRun alone = RunProgram(kTool, {"--limits=" + dir.Path("x"), capture});
  // --limits without either mode is a usage error, 2.
  EXPECT_EQ(alone.exitCode, 2);
  EXPECT_NE(alone.err.find("--limits needs --check-limits or --extended"), std::string::npos);
}

TEST(LimitsTool, TheExtendedRecordsGainALimitsColumnAndKey) {
  const TempDir dir;
  const std::string limits = dir.Write("limits.ini", kLimits);
  const std::string capture = dir.Write("pass.kss", PassWithARedCrossing());
  const testing::ProgramRun csv =
      RunProgram(kTool, {"-q", "--extended", "--decimal=,", "--limits=" + limits, capture});
  EXPECT_EQ(csv.exitCode, 0);  // a conversion, not a check
  const std::vector<std::string> rows = LinesOf(csv.out);
  // The header and 4 rows.
  ASSERT_EQ(rows.size(), 5u);
  const std::string header = "Sat ID;file;limits;\r";
  EXPECT_EQ(rows[0].substr(rows[0].size() - header.size()), header);
  EXPECT_EQ(rows[1].substr(rows[1].size() - 3), ";;\r");  // within: an empty cell
  // The crossings of one record share one cell, joined by ", ", and their bounds follow the
  // --decimal comma; this file name has no ';', so it stays unquoted.
  EXPECT_EQ(rows[2].substr(rows[2].find("TY-2;")),
            "TY-2;" + capture +
                ";Battery Volt below red low 7,2 V, OBC Temp above yellow high "
                "30 C;\r");

  const testing::ProgramRun json =
      RunProgram(kTool, {"-q", "--extended", "--format=jsonl", "--limits=" + limits, capture});
  const std::vector<std::string> lines = LinesOf(json.out);
  ASSERT_EQ(lines.size(), 4u);
  // JSON lines have no header, so there are 4 lines, and a record within limits gets an empty
  // object.
  EXPECT_EQ(lines[0].substr(lines[0].size() - 13), ",\"limits\":{}}");
  const std::string limitsKey =
      ",\"limits\":{\"battery_volt\":\"red_low\",\"obc_temp\":\"yellow_high\"}}";
  // A crossing maps its channel key to the name of the limit it crossed.
  EXPECT_EQ(lines[1].substr(lines[1].size() - limitsKey.size()), limitsKey);
}

// The limits file installed with the program reads without a fault, and in
// the samples finds what a newcomer should see: the second pass's brown-out
// below red low and the reset after it, and the mode changes.
TEST(LimitsTool, TheInstalledLimitsFindTheSamplesBrownOut) {
  const std::string samples = ORVINEL_SAMPLES_DIR;
  const testing::ProgramRun run =
      RunProgram(kTool, {"-q", "--check-limits", "--limits=" + samples + "/../docs/limits.ini",
                         samples + "/pass-2026-10-14a.kss", samples + "/pass-2026-10-14b.kss",
                         samples + "/pass-2026-10-15.txt", samples + "/passes-2026-10-16.kss"});
  // The red low here is 7 V, so the sample's 6.912 V is red and the run ends with 3.
  EXPECT_EQ(run.exitCode, 3);
  EXPECT_EQ(run.err, "");
  EXPECT_EQ(run.out,
            "2026-10-14 10:13:31;TY-4;runnig Mode;2;mode change\n"
            "2026-10-14 10:15:00;TY-4;Battery Volt;6.912;below red low 7 V\n"
            "2026-10-14 10:15:31;TY-4;Uptime;9;reset\n"
            "2026-10-15 09:12:00;TY-4;runnig Mode;1;mode change\n");
}

}  // namespace
}  // namespace orvinel
