// orvinel-export's option parser over any arguments (NUL separates them).
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "command_line.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  // One argument exists before any byte, so an input with no NUL gives exactly one argument, and
  // each NUL starts the next.
  std::vector<std::string> arguments(1);
  for (std::size_t k = 0; k < size; ++k) {
    if (data[k] == 0)
      arguments.emplace_back();
    else
      arguments.back() += static_cast<char>(data[k]);
  }
  using Action = orvinel::cli::CommandLine::Action;
  const orvinel::cli::CommandLine line = orvinel::cli::ParseCommandLine(arguments);
  // A conversion must name files, a usage error must say why, and any decimal separator must be
  // "." or ",".
  if (line.action == Action::Convert && line.options.files.empty()) std::abort();
  if (line.action == Action::UsageError && line.error.empty()) std::abort();
  if (line.options.decimal && *line.options.decimal != '.' && *line.options.decimal != ',')
    std::abort();
  return 0;
}
