/*
 * Table-driven tests of ParseCommandLine and ParseServer. Each LineCase gives the arguments
 * without a program name, the Action expected, an optional check of the parsed Options, and the
 * exact error text. One parameterized test runs ParseCommandLine on each case and compares the
 * action and error before calling the check. The suite names each test after its case, and
 * operator<< shows that name in failure messages. ParseServer is checked apart on a list of texts,
 * with host and port compared only where the text is accepted.
 */
#include "command_line.h"

#include <gtest/gtest.h>

#include <ostream>

namespace orvinel::cli {
namespace {

using Action = CommandLine::Action;

// One row of the table. `name` becomes the test name, so it must be unique and a valid identifier.
struct LineCase {
  const char* name;
  std::vector<std::string> arguments;
  Action action;
  // When it is empty, only the action and the error are compared.
  std::function<void(const Options&)> check;
  // Cases that leave out the error expect the parse to report none.
  const char* error = "";
};

// Lets gtest print the case by its name rather than as raw bytes.
std::ostream& operator<<(std::ostream& out, const LineCase& c) {
  return out << c.name;
}

class CommandLineTest : public ::testing::TestWithParam<LineCase> {};

TEST_P(CommandLineTest, ReadsOptionsAsGnuToolsDo) {
  const CommandLine line = ParseCommandLine(GetParam().arguments);
  EXPECT_EQ(line.action, GetParam().action);
  EXPECT_EQ(line.error, GetParam().error);
  // A std::function is called only when it holds a target, which kNoCheck does not.
  if (GetParam().check) GetParam().check(line.options);
}

// An empty check, for cases judged by action and error alone.
const auto kNoCheck = std::function<void(const Options&)>();

INSTANTIATE_TEST_SUITE_P(
    Table, CommandLineTest,
    ::testing::Values(
        LineCase{"Defaults",
                 {"a.kss"},
                 Action::Convert,
                 [](const Options& o) {
                   // A file named with neither --kiss nor --hexdump has kind Unknown. Sorting,
                   // extended columns and quiet are all off, and output goes nowhere named.
                   EXPECT_EQ(o.files, (std::vector<InputFile>{{"a.kss", CaptureKind::Unknown}}));
                   EXPECT_EQ(o.format, OutputFormat::Csv);
                   EXPECT_FALSE(o.decimal || o.sort || o.extended || o.quiet);
                   EXPECT_EQ(o.output, "");
                 }},
        LineCase{"AllOptions",
                 {"--sort", "--kiss", "-o", "out.csv", "--format", "jsonl", "--extended",
                  "--decimal", ",", "-q", "b", "a"},
                 Action::Convert,
                 [](const Options& o) {
                   // Options and file names may be mixed in any order, as GNU getopt permutes
                   // them. The file order is kept, and --kiss given before both files applies to
                   // each.
                   EXPECT_EQ(o.files, (std::vector<InputFile>{{"b", CaptureKind::Kiss},
                                                              {"a", CaptureKind::Kiss}}));
                   EXPECT_EQ(o.output, "out.csv");
                   EXPECT_EQ(o.format, OutputFormat::JsonLines);
                   EXPECT_EQ(o.decimal, ',');
                   EXPECT_TRUE(o.sort && o.extended && o.quiet);
                 }},
        LineCase{"ValuesAfterEquals",
                 {"--output=x.csv", "--format=csv", "--decimal=.", "a"},
                 Action::Convert,
                 [](const Options& o) {
                   EXPECT_EQ(o.output, "x.csv");
                   EXPECT_EQ(o.decimal, '.');
                 }},
        LineCase{"AttachedShortValue",
                 {"-ox.csv", "a"},
                 Action::Convert,
                 [](const Options& o) { EXPECT_EQ(o.output, "x.csv"); }},
        LineCase{"DashIsStandardInput",
                 {"-", "--hexdump"},
                 Action::Convert,
                 [](const Options& o) {
                   // "-" is a file name, not an option. A kind given after it still applies, as
                   // KindsPerFile shows more fully.
                   EXPECT_EQ(o.files, (std::vector<InputFile>{{"-", CaptureKind::HexDump}}));
                 }},
        LineCase{"DoubleDashEndsOptions",
                 {"--", "--sort", "-o"},
                 Action::Convert,
                 [](const Options& o) {
                   // After "--" every argument is a file with its kind left at the default, even
                   // one that looks like an option.
                   EXPECT_EQ(o.files, (std::vector<InputFile>{{"--sort"}, {"-o"}}));
                   EXPECT_FALSE(o.sort);
                 }},
        LineCase{"Help", {"--help"}, Action::Help, kNoCheck},
        LineCase{"ShortHelpAmongOthers", {"a", "-h"}, Action::Help, kNoCheck},
        LineCase{"Version", {"--version"}, Action::Version, kNoCheck},
        LineCase{"NoFile", {}, Action::UsageError, kNoCheck, "no input file"},
        LineCase{"OnlyOptions", {"--sort"}, Action::UsageError, kNoCheck, "no input file"},
        LineCase{"UnknownLong",
                 {"--colour", "a"},
                 Action::UsageError,
                 kNoCheck,
                 "unrecognized option '--colour'"},
        LineCase{
            "UnknownShort", {"-x", "a"}, Action::UsageError, kNoCheck, "invalid option -- 'x'"},
        LineCase{"MissingValue",
                 {"a", "-o"},
                 Action::UsageError,
                 kNoCheck,
                 "option '-o' requires an argument"},
        LineCase{"ValueNotAllowed",
                 {"--sort=yes", "a"},
                 Action::UsageError,
                 kNoCheck,
                 "option '--sort' doesn't allow an argument"},
        LineCase{"BadFormat",
                 {"--format", "xml", "a"},
                 Action::UsageError,
                 kNoCheck,
                 "invalid format 'xml' (csv or jsonl)"},
        LineCase{"BadDecimal",
                 {"--decimal=;", "a"},
                 Action::UsageError,
                 kNoCheck,
                 "invalid decimal separator ';' (. or ,)"},
        LineCase{"EmptySatellite",
                 {"--from-archive=a.sqlite", "--satellite="},
                 Action::UsageError,
                 kNoCheck,
                 "--satellite needs a satellite identifier"},
        LineCase{"SinceAfterUntil",
                 {"--from-archive=a.sqlite", "--since=2026-10-17", "--until=2026-10-16"},
                 Action::UsageError,
                 kNoCheck,
                 "--since (2026-10-17) is not before --until (2026-10-16)"},
        LineCase{"SpanSinceAfterDateUntil",
                 {"--from-archive=a.sqlite", "--since=1d", "--until=2020-01-01"},
                 Action::UsageError,
                 kNoCheck,
                 "--since (1d) is not before --until (2020-01-01)"},
        LineCase{"KindsPerFile",
                 {"x", "--hexdump", "a.log", "--kiss", "b", "c", "--hexdump", "d"},
                 Action::Convert,
                 [](const Options& o) {
                   // A kind applies to the files after it up to the next kind. "x", which comes
                   // before any kind, takes the first one given, --hexdump.
                   EXPECT_EQ(o.files, (std::vector<InputFile>{{"x", CaptureKind::HexDump},
                                                              {"a.log", CaptureKind::HexDump},
                                                              {"b", CaptureKind::Kiss},
                                                              {"c", CaptureKind::Kiss},
                                                              {"d", CaptureKind::HexDump}}));
                 }},
        LineCase{"InPlaceAskedFor",
                 {"--in-place", "-o", "out.csv", "a"},
                 Action::Convert,
                 [](const Options& o) { EXPECT_TRUE(o.inPlace); }},
        LineCase{"Connect",
                 {"--connect", "localhost:8001", "--record=pass.kss", "--duration", "90.5", "-o",
                  "rows.csv"},
                 Action::Connect,
                 [](const Options& o) {
                   // ASSERT in the lambda returns from the lambda only, which keeps the
                   // dereferences below from running on an empty `live`.
                   ASSERT_TRUE(o.live);
                   EXPECT_EQ(o.live->host, "localhost");
                   EXPECT_EQ(o.live->port, 8001);
                   EXPECT_EQ(o.live->record, "pass.kss");
                   // The duration is in seconds and may have a fraction written with '.'.
                   // BadDuration shows that ',' is refused.
                   EXPECT_EQ(o.live->duration, 90.5);
                   EXPECT_EQ(o.output, "rows.csv");
                 }},
        LineCase{"ConnectIpv6UntilInterrupted",
                 {"--record", "pass.kss", "--connect=[::1]:8100"},
                 Action::Connect,
                 [](const Options& o) {
                   // The brackets around an IPv6 host are removed and the port follows the closing
                   // bracket.
                   ASSERT_TRUE(o.live);
                   EXPECT_EQ(o.live->host, "::1");
                   EXPECT_EQ(o.live->port, 8100);
                   // Without --duration the duration is left unset.
                   EXPECT_FALSE(o.live->duration);
                 }},
        LineCase{"ConnectWithoutRecord",
                 {"--connect", "localhost:8001"},
                 Action::UsageError,
                 kNoCheck,
                 "--connect needs --record FILE"},
        LineCase{"ConnectAndFiles",
                 {"--connect", "localhost:8001", "--record", "p.kss", "a.kss"},
                 Action::UsageError,
                 kNoCheck,
                 "--connect reads no input files"},
        LineCase{"ConnectAndSort",
                 {"--connect", "localhost:8001", "--record", "p.kss", "--sort"},
                 Action::UsageError,
                 kNoCheck,
                 "--sort, --kiss and --hexdump apply to input files"},
        LineCase{"RecordWithoutConnect",
                 {"--record", "p.kss", "a.kss"},
                 Action::UsageError,
                 kNoCheck,
                 "--record and --duration need --connect, --serial or --udp"},
        LineCase{"Serial",
                 {"--serial=/dev/ttyUSB0", "--baud", "1200", "--rtscts", "--record", "p.kss"},
                 Action::Connect,
                 [](const Options& o) {
                   ASSERT_TRUE(o.live);
                   EXPECT_EQ(o.live->serialDevice, "/dev/ttyUSB0");
                   EXPECT_EQ(o.live->bitsPerSecond, 1200);
                   EXPECT_TRUE(o.live->rtsCts);
                   EXPECT_EQ(o.live->record, "p.kss");
                 }},
        LineCase{"SerialAtTheDefaultSpeed",
                 {"--record=p.kss", "--serial", "/dev/rfcomm0"},
                 Action::Connect,
                 [](const Options& o) {
                   ASSERT_TRUE(o.live);
                   // Without --baud the speed is 9600. RTS/CTS is off and no host is set for a
                   // serial source.
                   EXPECT_EQ(o.live->bitsPerSecond, 9600);
                   EXPECT_FALSE(o.live->rtsCts);
                   EXPECT_TRUE(o.live->host.empty());
                 }},
        LineCase{"SerialWithoutRecord",
                 {"--serial", "/dev/ttyUSB0"},
                 Action::UsageError,
                 kNoCheck,
                 "--serial needs --record FILE"},
        LineCase{"SerialAndServer",
                 {"--serial", "/dev/ttyUSB0", "--connect", "h:1", "--record", "p"},
                 Action::UsageError,
                 kNoCheck,
                 "--connect, --serial and --udp are sources; give one"},
        LineCase{"SpeedWithoutSerial",
                 {"--baud", "9600", "a.kss"},
                 Action::UsageError,
                 kNoCheck,
                 "--baud and --rtscts need --serial"},
        LineCase{"SpeedNotOfATnc",
                 {"--serial", "/dev/ttyUSB0", "--baud", "9601", "--record", "p"},
                 Action::UsageError,
                 kNoCheck,
                 "invalid speed '9601' (1200, 2400, 4800, 9600, 19200, 38400, 57600 or 115200)"},
        LineCase{"BadServers",
                 {"--connect", "localhost"},
                 Action::UsageError,
                 kNoCheck,
                 "invalid server 'localhost' (HOST:PORT)"},
        LineCase{"BadDuration",
                 {"--connect", "h:1", "--record", "p", "--duration", "1,5"},
                 Action::UsageError,
                 kNoCheck,
                 "invalid duration '1,5' (seconds)"}),
    [](const auto& test) { return std::string(test.param.name); });

TEST(ParseServer, HostAndPortOrRefused) {
  struct Case {
    const char* text;
    bool ok;
    const char* host;
    int port;
  };
  // Accepted are name, IPv4 and bracketed IPv6 hosts with ports 1 to 65535. Refused are a missing
  // colon, host or port, port 0, port 65536, trailing characters, a negative port, empty brackets,
  // and an unbracketed IPv6 host.
  const Case cases[] = {
      {"localhost:8001", true, "localhost", 8001},
      {"10.0.0.2:1", true, "10.0.0.2", 1},
      {"[fe80::1]:65535", true, "fe80::1", 65535},
      {"localhost", false, "", 0},
      {":8001", false, "", 0},
      {"host:", false, "", 0},
      {"host:0", false, "", 0},
      {"host:65536", false, "", 0},
      {"host:80x", false, "", 0},
      {"::1:8001", false, "", 0},
      {"[]:8001", false, "", 0},
      {"host:-1", false, "", 0},
  };
  for (const Case& c : cases) {
    std::string host;
    int port = 0;
    // Host and port are output parameters. Their values after a refusal are not checked.
    EXPECT_EQ(ParseServer(c.text, host, port), c.ok) << c.text;
    if (c.ok) {
      EXPECT_EQ(host, c.host) << c.text;
      EXPECT_EQ(port, c.port) << c.text;
    }
  }
}

}  // namespace
}  // namespace orvinel::cli
