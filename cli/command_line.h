#pragma once

#include <optional>
#include <string>
#include <vector>

#include "capture_stream.h"

namespace orvinel::cli {

enum class OutputFormat { Csv, JsonLines };

struct Options {
  std::vector<std::string> files;  // "-" is standard input
  bool sort = false;
  CaptureKind kind = CaptureKind::Unknown;  // taken from each file's content
  std::string output;                       // empty or "-": standard output
  OutputFormat format = OutputFormat::Csv;
  bool extended = false;
  std::optional<char> decimal;  // else the user's locale
  bool quiet = false;
};

struct CommandLine {
  enum class Action { Convert, Help, Version, UsageError };
  Action action = Action::Convert;
  Options options;
  std::string error;  // for a usage error
};

// Reads the arguments after the program name, as GNU tools do: long options
// with "=" or a separate value, short options with an attached or separate
// value, "-" for standard input and "--" before names that start with "-".
CommandLine ParseCommandLine(const std::vector<std::string>& arguments);

std::string HelpText();
std::string VersionText();

}  // namespace orvinel::cli
