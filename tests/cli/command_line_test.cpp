#include "command_line.h"

#include <gtest/gtest.h>

#include <ostream>

namespace orvinel::cli {
namespace {

using Action = CommandLine::Action;

struct LineCase {
  const char* name;
  std::vector<std::string> arguments;
  Action action;
  std::function<void(const Options&)> check;
  const char* error = "";
};

std::ostream& operator<<(std::ostream& out, const LineCase& c) {
  return out << c.name;
}

class CommandLineTest : public ::testing::TestWithParam<LineCase> {};

TEST_P(CommandLineTest, ReadsOptionsAsGnuToolsDo) {
  const CommandLine line = ParseCommandLine(GetParam().arguments);
  EXPECT_EQ(line.action, GetParam().action);
  EXPECT_EQ(line.error, GetParam().error);
  if (GetParam().check) GetParam().check(line.options);
}

const auto kNoCheck = std::function<void(const Options&)>();

INSTANTIATE_TEST_SUITE_P(
    Table, CommandLineTest,
    ::testing::Values(
        LineCase{"Defaults",
                 {"a.kss"},
                 Action::Convert,
                 [](const Options& o) {
                   EXPECT_EQ(o.files, std::vector<std::string>{"a.kss"});
                   EXPECT_EQ(o.format, OutputFormat::Csv);
                   EXPECT_EQ(o.kind, CaptureKind::Unknown);
                   EXPECT_FALSE(o.decimal || o.sort || o.extended || o.quiet);
                   EXPECT_EQ(o.output, "");
                 }},
        LineCase{"AllOptions",
                 {"--sort", "--kiss", "-o", "out.csv", "--format", "jsonl", "--extended",
                  "--decimal", ",", "-q", "b", "a"},
                 Action::Convert,
                 [](const Options& o) {
                   EXPECT_EQ(o.files, (std::vector<std::string>{"b", "a"}));
                   EXPECT_EQ(o.output, "out.csv");
                   EXPECT_EQ(o.format, OutputFormat::JsonLines);
                   EXPECT_EQ(o.kind, CaptureKind::Kiss);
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
                   EXPECT_EQ(o.files, std::vector<std::string>{"-"});
                   EXPECT_EQ(o.kind, CaptureKind::HexDump);
                 }},
        LineCase{"DoubleDashEndsOptions",
                 {"--", "--sort", "-o"},
                 Action::Convert,
                 [](const Options& o) {
                   EXPECT_EQ(o.files, (std::vector<std::string>{"--sort", "-o"}));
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
        LineCase{"BothKinds",
                 {"--kiss", "--hexdump", "a"},
                 Action::UsageError,
                 kNoCheck,
                 "--kiss and --hexdump exclude each other"}),
    [](const auto& test) { return std::string(test.param.name); });

}  // namespace
}  // namespace orvinel::cli
