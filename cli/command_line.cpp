#include "command_line.h"

#include "program_info.h"
#include "program_version.h"

namespace orvinel::cli {
namespace {

CommandLine UsageError(std::string error) {
  CommandLine line;
  line.action = CommandLine::Action::UsageError;
  line.error = std::move(error);
  return line;
}

// Options that take a value, by their long name; a short name maps onto one.
bool TakesValue(const std::string& name) {
  return name == "output" || name == "format" || name == "decimal";
}

std::string LongName(char shortName) {
  switch (shortName) {
    case 'o':
      return "output";
    case 'q':
      return "quiet";
    case 'h':
      return "help";
    default:
      return {};
  }
}

}  // namespace

CommandLine ParseCommandLine(const std::vector<std::string>& arguments) {
  CommandLine line;
  Options& options = line.options;
  bool onlyFiles = false;
  for (std::size_t k = 0; k < arguments.size(); ++k) {
    const std::string& argument = arguments[k];
    if (onlyFiles || argument == "-" || argument.empty() || argument[0] != '-') {
      options.files.push_back(argument);
      continue;
    }
    if (argument == "--") {
      onlyFiles = true;
      continue;
    }

    std::string name;
    std::optional<std::string> value;
    if (argument.compare(0, 2, "--") == 0) {
      const std::size_t equals = argument.find('=');
      name = argument.substr(2, equals == std::string::npos ? equals : equals - 2);
      if (equals != std::string::npos) value = argument.substr(equals + 1);
    } else {
      name = LongName(argument[1]);
      if (name.empty()) return UsageError("invalid option -- '" + argument.substr(1, 1) + "'");
      if (argument.size() > 2) {
        if (!TakesValue(name))
          return UsageError("invalid option -- '" + argument.substr(2, 1) + "'");
        value = argument.substr(2);
      }
    }

    if (TakesValue(name)) {
      if (!value) {
        if (k + 1 >= arguments.size())
          return UsageError("option '" + argument + "' requires an argument");
        value = arguments[++k];
      }
    } else if (value) {
      return UsageError("option '--" + name + "' doesn't allow an argument");
    }

    if (name == "output") {
      options.output = *value;
    } else if (name == "format") {
      if (*value == "csv")
        options.format = OutputFormat::Csv;
      else if (*value == "jsonl")
        options.format = OutputFormat::JsonLines;
      else
        return UsageError("invalid format '" + *value + "' (csv or jsonl)");
    } else if (name == "decimal") {
      if (*value != "." && *value != ",")
        return UsageError("invalid decimal separator '" + *value + "' (. or ,)");
      options.decimal = (*value)[0];
    } else if (name == "extended") {
      options.extended = true;
    } else if (name == "sort") {
      options.sort = true;
    } else if (name == "kiss" || name == "hexdump") {
      const CaptureKind kind = name == "kiss" ? CaptureKind::Kiss : CaptureKind::HexDump;
      if (options.kind != CaptureKind::Unknown && options.kind != kind)
        return UsageError("--kiss and --hexdump exclude each other");
      options.kind = kind;
    } else if (name == "quiet") {
      options.quiet = true;
    } else if (name == "help") {
      line.action = CommandLine::Action::Help;
    } else if (name == "version") {
      line.action = CommandLine::Action::Version;
    } else {
      return UsageError("unrecognized option '" + argument + "'");
    }
  }
  if (line.action == CommandLine::Action::Convert && options.files.empty())
    return UsageError("no input file");
  return line;
}

std::string HelpText() {
  return R"(Usage: orvinel-export [OPTION]... FILE...
Convert TY-series telemetry captures (KISS captures and hex-dump logs) into a
table of every telemetry record, written as the records are decoded.
With FILE -, read standard input.

  -o, --output=FILE    write to FILE (through a temporary file, renamed when
                       complete); default standard output
      --format=FORMAT  csv (default): the table of the window's Write CSV File;
                       jsonl: one JSON object per record
      --extended       csv: add the satellite identifier and the input file
      --decimal=SEP    decimal separator of the csv, . or , (default: the
                       locale's, as in the window)
      --sort           read the files in the order of the window's open
                       command (alphabetical, case ignored)
      --kiss           read every file as a KISS capture
      --hexdump        read every file as a hex-dump log
                       (default: a file whose first non-blank line is a
                       pdu_length or reception-time line is a hex-dump log)
  -q, --quiet          no progress and no summary
  -h, --help           display this help and exit
      --version        output version information and exit

Exit status: 0 if every file was converted, 1 if a file could not be read or
the output not written, 2 for a usage error, 130 when interrupted.

Example: convert a folder of captures into one table
  orvinel-export --sort -o passes.csv captures/*.kss
)";
}

std::string VersionText() {
  return "orvinel-export (" + std::string(kProgramName) + ") " + std::string(kVersion) +
         "\nWritten by " + std::string(kAuthor) + ", " + std::string(kCallSign) + ".\n";
}

}  // namespace orvinel::cli
