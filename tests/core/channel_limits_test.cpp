/*
 * Checks how channel limits are read from an INI-style text or file and how telemetry values are
 * judged against them. ReadLimitsText returns the limits together with a list of problems, each
 * prefixed by its line in the text, so a faulty line is reported while the rest still takes
 * effect. The limits are queried per satellite and channel through Check, For and ClockTolerance.
 * CrossingText turns a crossing into text. File reading is exercised with plain files, missing
 * paths, directories and named pipes, and the default path is derived from XDG_CONFIG_HOME or
 * HOME.
 */
#include "channel_limits.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <thread>

#include "temp_dir.h"

namespace orvinel {
namespace {

// Channel numbers passed to Check and Channel(); as the cases below show, kBatteryVolt is governed
// by the [Battery Volt] sections and kObcTemp by [OBC Temp].
constexpr int kBatteryVolt = 3;
constexpr int kObcTemp = 6;

// Comment lines start with ';' or '#', and blanks around '=' are optional. The TY-4 section sets
// only red_low, so TY-4 takes its other battery limits from the general [Battery Volt] section.
constexpr char kLimits[] = R"(; limits of the battery
[Battery Volt]
red_low = 7.2
yellow_low = 7.4
yellow_high = 8.3
red_high = 8.45

# TY-4's pack runs lower
[TY-4 Battery Volt]
red_low=6.9

[OBC Temp]
red_high = 60
)";

TEST(Limits, AValueIsCheckedAgainstTheWorstLimitItIsBeyond) {
  const LimitsReading reading = ReadLimitsText(kLimits);
  // ASSERT_TRUE streams its message only on failure, so front() is only reached when the list
  // holds at least one problem.
  ASSERT_TRUE(reading.problems.empty()) << reading.problems.front();
  struct Case {
    const char* satellite;
    int channel;
    double value;
    const char* told;  // "" when within
  };
  // A limit is crossed only when the value is strictly beyond it, and the worse limit wins. 7.2
  // equals red low, so only yellow low 7.4 is told, while 7.19 is past both and red low is told.
  const Case cases[] = {
      {"TY-2", kBatteryVolt, 7.8, ""},
      {"TY-2", kBatteryVolt, 7.4, ""},  // at a limit is within it
      {"TY-2", kBatteryVolt, 7.39, "below yellow low 7.4 V"},
      {"TY-2", kBatteryVolt, 7.2, "below yellow low 7.4 V"},
      {"TY-2", kBatteryVolt, 7.19, "below red low 7.2 V"},
      {"TY-2", kBatteryVolt, 8.3, ""},
      {"TY-2", kBatteryVolt, 8.31, "above yellow high 8.3 V"},
      {"TY-2", kBatteryVolt, 8.45, "above yellow high 8.3 V"},
      {"TY-2", kBatteryVolt, 8.46, "above red high 8.45 V"},
      // TY-4's own red low, the general others
      {"TY-4", kBatteryVolt, 7.1, "below yellow low 7.4 V"},
      {"TY-4", kBatteryVolt, 6.89, "below red low 6.9 V"},
      {"TY-4", kBatteryVolt, 8.5, "above red high 8.45 V"},
      // only a red high
      {"TY-4", kObcTemp, -40, ""},
      {"TY-4", kObcTemp, 60.5, "above red high 60 C"},
      // a channel without limits
      {"TY-4", 5, -3000, ""},
  };
  for (const Case& c : cases) {
    const std::optional<LimitCrossing> crossing =
        reading.limits.Check(c.satellite, c.channel, c.value);
    // No crossing is compared as an empty text; otherwise the unit comes from the channel table
    // and '.' is the decimal separator.
    EXPECT_EQ(crossing ? CrossingText(*crossing, Channel(c.channel).unit, '.') : "", c.told)
        << c.satellite << " " << c.channel << " " << c.value;
  }
  // The separator argument replaces the decimal point, so 7.2 becomes 7,2. An empty unit leaves no
  // trailing blank.
  EXPECT_EQ(CrossingText({LimitName::RedLow, 7.2}, "V", ','), "below red low 7,2 V");
  EXPECT_EQ(CrossingText({LimitName::RedHigh, 3}, "", '.'), "above red high 3");
}

TEST(Limits, AWrongLineIsToldWithItsNumberAndTheRestIsUsed) {
  // Each faulty line adds one problem and is skipped; the problems come out in the order of the
  // text.
  const LimitsReading reading = ReadLimitsText(
      "red_low = 1\n"        // 1
      "[Battery Volt]\n"     // 2
      "red_low = 7,2\n"      // 3: a comma
      "red_lo = 7.2\n"       // 4
      "yellow_low 7.4\n"     // 5
      "red_high = 8.45\n"    // 6
      "[Batery Volt]\n"      // 7
      "red_low = 3\n"        // 8: under a wrong section, not told again
      "[Sat ID]\n"           // 9
      "[EPS Temp\n"          // 10
      "[OBC Temp]\n"         // 11
      "red_low = 50\n"       // 12
      "red_high = -10\n"     // 13
      "[Uptime]\n"           // 14
      "max_offset = 5\n"     // 15
      "[OBC Time]\n"         // 16
      "max_offset = 30\n");  // 17
  // The red_low under a section whose header was rejected adds no second problem. The out-of-order
  // OBC Temp limits (red_low 50 above red_high -10) are told once, at the section header, not at
  // each key.
  const std::vector<std::string> told = {
      "line 1: a limit before any [channel] section",
      "line 3: '7,2' is not a number (written with '.')",
      "line 4: 'red_lo' is not a limit (red_low, yellow_low, yellow_high or red_high)",
      "line 5: neither a [section] nor a key = value line",
      "line 7: [Batery Volt] names no channel",
      "line 9: [Sat ID] is a text; it has no limits",
      "line 10: a section name ends with ]",
      "line 11: the limits of [OBC Temp] are not in the order red_low, yellow_low, "
      "yellow_high, red_high; they are not used",
      "line 15: max_offset belongs in the OBC Time section",
  };
  EXPECT_EQ(reading.problems, told);
  // What was right is used.
  EXPECT_EQ(reading.limits.For("TY-4", kBatteryVolt)[LimitName::RedHigh], 8.45);
  EXPECT_FALSE(reading.limits.For("TY-4", kBatteryVolt)[LimitName::RedLow]);
  EXPECT_FALSE(reading.limits.Check("TY-4", kObcTemp, 100));
  EXPECT_EQ(reading.limits.ClockTolerance("TY-4"), 30);
}

TEST(Limits, AByteOrderMarkIsNoPartOfTheFirstSection) {
  // The three leading bytes are the UTF-8 byte order mark; the expectations require it to be
  // dropped so the header and its red_low are read normally.
  const LimitsReading reading = ReadLimitsText("\xEF\xBB\xBF[Battery Volt]\nred_low = 7.2\n");
  EXPECT_TRUE(reading.problems.empty());
  EXPECT_EQ(reading.limits.For("TY-4", kBatteryVolt)[LimitName::RedLow], 7.2);
}

TEST(Limits, ASectionGivenAgainIsToldAndTheLaterOneUsedWhole) {
  // A repeated section replaces the earlier one whole rather than merging keys. The last [Battery
  // Volt] is empty, so TY-2 ends with neither red_low nor yellow_low. Each repeat names the
  // previous occurrence, and a satellite-specific section is no repeat of the general one.
  const LimitsReading reading = ReadLimitsText(
      "[Battery Volt]\n"       // 1
      "red_low = 7.2\n"        // 2
      "yellow_low = 7.4\n"     // 3
      "[TY-4 Battery Volt]\n"  // 4: another satellite's: no repeat
      "red_low = 6.5\n"        // 5
      "[Battery Volt]\n"       // 6
      "red_low = 7.0\n"        // 7
      "[Battery Volt]\n");     // 8
  const std::vector<std::string> told = {
      "line 6: [Battery Volt] is given again (first at line 1); the one at line 6 is used",
      "line 8: [Battery Volt] is given again (first at line 6); the one at line 8 is used",
  };
  EXPECT_EQ(reading.problems, told);
  EXPECT_FALSE(reading.limits.For("TY-2", kBatteryVolt)[LimitName::RedLow]);
  EXPECT_FALSE(reading.limits.For("TY-2", kBatteryVolt)[LimitName::YellowLow]);
  EXPECT_EQ(reading.limits.For("TY-4", kBatteryVolt)[LimitName::RedLow], 6.5);
}

TEST(Limits, ASectionNamesItsChannelByCaptionOrByKey) {
  // A channel may be named by caption or by lower-case key, with or without a satellite prefix.
  // Both forms resolve to the same channel, so [Battery Volt] repeats [battery_volt] and the later
  // 7.1 wins.
  const LimitsReading reading = ReadLimitsText(
      "[battery_volt]\nred_low = 7.2\n"
      "[TY-4 battery_volt]\nred_low = 6.5\n"
      "[TY-2 OBC Temp]\nred_high = 60\n"
      "[Battery Volt]\nred_low = 7.1\n");
  const std::vector<std::string> told = {
      "line 7: [Battery Volt] is given again (first at line 1); the one at line 7 is used"};
  EXPECT_EQ(reading.problems, told);
  EXPECT_EQ(reading.limits.For("TY-2", kBatteryVolt)[LimitName::RedLow], 7.1);
  EXPECT_EQ(reading.limits.For("TY-4", kBatteryVolt)[LimitName::RedLow], 6.5);
  EXPECT_EQ(reading.limits.For("TY-2", kObcTemp)[LimitName::RedHigh], 60);
}

TEST(Limits, ANamedPipeIsReadWhenWrittenAndRefusedWhenNobodyWrites) {
  testing::TempDir dir;
  const std::string pipe = dir.Path("limits.ini");
  // The FIFO exists but no writer opens it, so this first read must give up after its 5 s wait and
  // the call takes about that long.
  ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
  // Nobody writes: refused after a while, never a hang.
  EXPECT_EQ(ReadLimitsFile(pipe).failure(),
            "not a plain file, and nothing wrote the limits to it within 5 s");
  // The writer starts only after the refused read. Its open with O_WRONLY blocks until a reader
  // opens the pipe, so started earlier it could feed the read that is meant to fail.
  std::thread writer([&] {
    const int fd = ::open(pipe.c_str(), O_WRONLY);
    const std::string text = kLimits;
    EXPECT_EQ(::write(fd, text.data(), text.size()), static_cast<ssize_t>(text.size()));
    ::close(fd);
  });
  const Result<LimitsReading> read = ReadLimitsFile(pipe);
  writer.join();
  ASSERT_TRUE(read.ok()) << *read.failure();
  // 7 V is below red low 7.2, so a crossing shows the text written to the pipe was parsed.
  EXPECT_TRUE(read.value().limits.Check("TY-2", kBatteryVolt, 7));
}

TEST(Limits, NoFileNoLimits) {
  // An empty text gives no limits and no problems: any value passes, even -1e300, and the clock
  // tolerance falls back to kDefaultClockTolerance.
  const LimitsReading reading = ReadLimitsText("");
  EXPECT_TRUE(reading.limits.Empty());
  EXPECT_FALSE(reading.limits.Check("TY-4", kBatteryVolt, -1e300));
  EXPECT_EQ(reading.limits.ClockTolerance("TY-4"), kDefaultClockTolerance);
}

TEST(Limits, AFileIsReadOrItsFailureTold) {
  testing::TempDir dir;
  const Result<LimitsReading> read = ReadLimitsFile(dir.Write("limits.ini", kLimits));
  ASSERT_TRUE(read.ok());
  EXPECT_TRUE(read.value().limits.Check("TY-2", kBatteryVolt, 7));
  // Failures carry the system's error text for the path.
  EXPECT_EQ(ReadLimitsFile(dir.Path("none.ini")).failure(), "No such file or directory");
  EXPECT_EQ(ReadLimitsFile(dir.Path("")).failure(), "Is a directory");
}

TEST(Limits, TheUsersOwnFileMayBeMissingButNotAPipe) {
  testing::TempDir dir;
  const char* config = std::getenv("XDG_CONFIG_HOME");
  const std::string saved = config ? config : "";
  ::setenv("XDG_CONFIG_HOME", dir.Path("").c_str(), 1);
  // Unlike ReadLimitsFile, a missing user file is no failure but simply no limits.
  const Result<LimitsReading> none = ReadUserLimits();
  ASSERT_TRUE(none.ok());
  EXPECT_TRUE(none.value().limits.Empty());
  std::filesystem::create_directories(dir.Path("orvinel"));
  // A FIFO at the user's path is refused at once with a shorter message, without the 5 s wait
  // ReadLimitsFile applies.
  ASSERT_EQ(::mkfifo(dir.Path("orvinel/limits.ini").c_str(), 0600), 0);
  // A pipe nobody writes to is refused at once, not waited on.
  EXPECT_EQ(ReadUserLimits().failure(), "not a plain file");
  // Restores or unsets XDG_CONFIG_HOME so later tests see the caller's environment.
  if (config)
    ::setenv("XDG_CONFIG_HOME", saved.c_str(), 1);
  else
    ::unsetenv("XDG_CONFIG_HOME");
}

TEST(Limits, TheDefaultFileIsInTheUsersConfigurationFolder) {
  const std::string home = std::getenv("HOME") ? std::getenv("HOME") : "";
  const char* config = std::getenv("XDG_CONFIG_HOME");
  const std::string saved = config ? config : "";
  ::setenv("XDG_CONFIG_HOME", "/etc/xdg-user", 1);
  // An absolute XDG_CONFIG_HOME is the configuration folder, with orvinel/limits.ini appended.
  EXPECT_EQ(DefaultLimitsPath(), "/etc/xdg-user/orvinel/limits.ini");
  ::setenv("XDG_CONFIG_HOME", "relative", 1);  // not absolute: ignored, as the standard says
  // With the relative value ignored, the path falls back to HOME plus /.config; an unset HOME
  // gives an empty prefix in this expectation.
  EXPECT_EQ(DefaultLimitsPath(), home + "/.config/orvinel/limits.ini");
  if (config)
    ::setenv("XDG_CONFIG_HOME", saved.c_str(), 1);
  else
    ::unsetenv("XDG_CONFIG_HOME");
}

}  // namespace
}  // namespace orvinel
