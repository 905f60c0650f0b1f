#pragma once

#include <optional>
#include <string>
#include <vector>

#include "capture_stream.h"
#include "record_output.h"
#include "serial_fault.h"
#include "source_choice.h"

namespace orvinel::cli {

// The exit status of a run that found a value beyond a red limit.
inline constexpr int kRedCrossedStatus = 3;

// A KISS server or a serial TNC to take frames from as they arrive,
// instead of files.
// The source (--connect, --serial or --udp) and what a pass records to.
struct LiveOptions : SourceChoice {
  std::string record;              // the capture file every frame is appended to
  std::optional<double> duration;  // seconds; else until interrupted
};

// A file to read ("-" is standard input) and the kind it is read as.
struct InputFile {
  std::string path;
  CaptureKind kind = CaptureKind::Unknown;  // taken from the file's content
  bool operator==(const InputFile& other) const { return path == other.path && kind == other.kind; }
};

// The archive's beacons to write out (--from-archive), instead of files.
struct ArchiveReading {
  std::string archive;
  std::optional<std::string> satellite;
  std::string since;  // as given; empty when not
  std::string until;
};

struct Options {
  std::vector<InputFile> files;
  std::string archive;  // --archive: where every record is added too
  std::string station;  // the receiving station the archive names; empty: this host
  std::optional<ArchiveReading> fromArchive;
  std::optional<LiveOptions> live;
  bool sort = false;
  std::string output;    // empty or "-": standard output
  bool inPlace = false;  // an older output whose folder takes no new file is rewritten
  OutputFormat format = OutputFormat::Csv;
  bool extended = false;
  bool checkLimits = false;     // lines of the limits crossed and the events, not records
  std::string limits;           // --limits; empty: the user's limits file where there is one
  std::optional<char> decimal;  // else the user's locale
  bool quiet = false;
};

struct CommandLine {
  enum class Action { Convert, Connect, FromArchive, Help, Version, UsageError };
  Action action = Action::Convert;
  Options options;
  std::string error;  // for a usage error
};

// "HOST:PORT", "[IPv6]:PORT"; false when it is neither.
bool ParseServer(const std::string& text, std::string& host, int& port);

// Reads the arguments after the program name, as GNU tools do: long options
// with "=" or a separate value, short options with an attached or separate
// value, "-" for standard input and "--" before names that start with "-".
CommandLine ParseCommandLine(const std::vector<std::string>& arguments);

// What the options ask the records to be written as, with this decimal separator.
OutputSettings OutputOf(const Options& options, char decimalSeparator);

std::string HelpText();
std::string VersionText();

}  // namespace orvinel::cli
