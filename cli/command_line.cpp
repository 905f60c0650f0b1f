/*
 * Turns the tool's arguments into a CommandLine, which holds the action to take, the Options, or a
 * usage error message. ParseCommandLine walks the arguments once. It splits long options at "="
 * and short options at their attached value, and fills Options directly. Some values only make
 * sense once every argument is seen: record, duration, the serial device, baud, RTS/CTS, the
 * capture kind and the archive selection. These are held in locals, and after the loop the parser
 * builds the live source, spreads the first capture kind back, and checks the order of the time
 * bounds. Checked then rejects options that do not fit the chosen mode.
 */
#include "command_line.h"

#include <charconv>
#include <chrono>
#include <cmath>

#include "program_info.h"
#include "program_version.h"
#include "time_bound.h"

namespace orvinel::cli {
namespace {

// Every error path returns through this, so a usage error carries only its message and drops the
// options read so far.
CommandLine UsageError(std::string error) {
  CommandLine line;
  line.action = CommandLine::Action::UsageError;
  line.error = std::move(error);
  return line;
}

// Options that take a value, by their long name; a short name maps onto one.
bool TakesValue(const std::string& name) {
  // Any option not listed here is a flag, and giving one a value with "=" is a usage error. Of the
  // short names, only -o takes a value.
  return name == "output" || name == "format" || name == "decimal" || name == "connect" ||
         name == "record" || name == "duration" || name == "archive" || name == "station" ||
         name == "from-archive" || name == "satellite" || name == "since" || name == "until" ||
         name == "serial" || name == "baud" || name == "limits" || name == "udp";
}

// Positive seconds, written with "." whatever the locale.
std::optional<double> ParseSeconds(const std::string& text) {
  // from_chars reads the C format whatever the locale. The whole text must be used, and the result
  // must be finite and above zero. "1.5" gives 1.5, while "1,5", "10s", "inf", "0" and "-5" give
  // nothing.
  double seconds = 0;
  const char* end = text.data() + text.size();
  const auto [stop, error] = std::from_chars(text.data(), end, seconds);
  if (error != std::errc() || stop != end || !std::isfinite(seconds) || seconds <= 0) return {};
  return seconds;
}

// The options that apply to files, a connection or the archive only,
// checked once all are read.
CommandLine Checked(CommandLine line, bool recordGiven, bool durationGiven, bool kindGiven,
                    bool selectionGiven) {
  // The reference points into line, which is taken by value, so it stays valid until line is
  // returned.
  const Options& options = line.options;
  // Help, Version and usage errors pass through unchecked; --help --record=x shows the help.
  // Otherwise the checks run in order and the first one that fails gives the message.
  if (line.action != CommandLine::Action::Convert) return line;
  if (!options.limits.empty() && !options.checkLimits && !options.extended)
    return UsageError("--limits needs --check-limits or --extended");
  if (!options.station.empty() && options.archive.empty())
    return UsageError("--station needs --archive");
  if (options.fromArchive) {
    if (!options.files.empty() || options.live)
      return UsageError("--from-archive reads no input files and no server");
    if (!options.archive.empty()) return UsageError("--from-archive and --archive are two runs");
    if (recordGiven || durationGiven || options.sort || kindGiven)
      return UsageError("--record, --duration, --sort, --kiss and --hexdump apply to inputs");
    // Only here does the action become FromArchive; archive reading allows no files, no live
    // source and no input options.
    line.action = CommandLine::Action::FromArchive;
    return line;
  }
  // This comes after the archive branch, so --satellite, --since and --until are accepted only
  // with --from-archive.
  if (selectionGiven) return UsageError("--satellite, --since and --until need --from-archive");
  // File mode: with no live source, record and duration are refused and at least one file is
  // required.
  if (!options.live) {
    if (recordGiven || durationGiven)
      return UsageError("--record and --duration need --connect, --serial or --udp");
    if (options.files.empty()) return UsageError("no input file");
    return line;
  }
  // The messages below name the option the user actually gave for the source.
  const std::string source = options.live->kind == SourceKind::SerialTnc ? "--serial"
                             : options.live->kind == SourceKind::KissUdp ? "--udp"
                                                                         : "--connect";
  if (!options.files.empty()) return UsageError(source + " reads no input files");
  if (options.live->record.empty()) return UsageError(source + " needs --record FILE");
  if (options.sort || kindGiven)
    return UsageError("--sort, --kiss and --hexdump apply to input files");
  // A live source with a record file and no files becomes Connect, whichever of the three sources
  // it is.
  line.action = CommandLine::Action::Connect;
  return line;
}

// Only -o, -q and -h exist; any other letter gives an empty name, which the caller reports as an
// invalid option.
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

bool ParseServer(const std::string& text, std::string& host, int& port) {
  // The split is at the last colon so that a bracketed IPv6 host works: "[::1]:8001" gives the
  // host "::1" and the port 8001. ":8001" is refused because the colon is at the start.
  const std::size_t colon = text.rfind(':');
  if (colon == std::string::npos || colon == 0) return false;
  // host is written before the checks, so it can change even when false is returned.
  host = text.substr(0, colon);
  if (host.front() == '[' && host.back() == ']') host = host.substr(1, host.size() - 2);
  // "[]:80" leaves an empty host. A bracket left inside, as in "a]b:80", is refused.
  if (host.empty() || host.find_first_of("[]") != std::string::npos) return false;
  // A host holding a colon needs brackets: "::1:8001" is refused, "[::1]:8001" is not.
  if (host.find(':') != std::string::npos && text.front() != '[') return false;
  const char* first = text.data() + colon + 1;
  const char* end = text.data() + text.size();
  const auto [stop, error] = std::from_chars(first, end, port);
  // The port must be digits up to the end and lie in 1 to 65535. "host:" fails because no digits
  // are left, and "host:-1" fails the range check.
  return first != end && error == std::errc() && stop == end && port >= 1 && port <= 65535;
}

CommandLine ParseCommandLine(const std::vector<std::string>& arguments) {
  CommandLine line;
  Options& options = line.options;
  // Set by "--": every argument after it is a file, even one that starts with "-".
  bool onlyFiles = false;
  std::string record;
  std::optional<double> duration;
  std::string serial;
  std::optional<int> baud;
  bool rtsCts = false;
  // --kiss and --hexdump apply to the files after them; files before the
  // first of them take its kind, so one given anywhere applies to all.
  CaptureKind kind = CaptureKind::Unknown;
  // Remembers the first --kiss or --hexdump seen, so the files before it can be given that kind
  // after the loop.
  std::optional<CaptureKind> firstKind;
  ArchiveReading selection;
  bool selectionGiven = false;
  for (std::size_t k = 0; k < arguments.size(); ++k) {
    const std::string& argument = arguments[k];
    // "-" means standard input. "-" itself, an empty argument and any argument without a leading
    // dash are files, tagged with the kind in force at that point.
    if (onlyFiles || argument == "-" || argument.empty() || argument[0] != '-') {
      options.files.push_back({argument, kind});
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
      // For "--format=csv", "=" is at index 8, so the name is substr(2, 6), "format". find returns
      // the first "=", so "--output=a=b" gets the value "a=b".
      name = argument.substr(2, equals == std::string::npos ? equals : equals - 2);
      if (equals != std::string::npos) value = argument.substr(equals + 1);
    } else {
      name = LongName(argument[1]);
      // For "-x" the message names the letter as typed.
      if (name.empty()) return UsageError("invalid option -- '" + argument.substr(1, 1) + "'");
      // "-ofile.csv" gives -o the value "file.csv". Short flags cannot be grouped: "-qh" is
      // refused, naming 'h', because quiet takes no value.
      if (argument.size() > 2) {
        if (!TakesValue(name))
          return UsageError("invalid option -- '" + argument.substr(2, 1) + "'");
        value = argument.substr(2);
      }
    }

    if (TakesValue(name)) {
      if (!value) {
        // A missing value is taken from the next argument even if that starts with a dash, so "-o
        // --quiet" writes to a file named "--quiet". At the last argument this is an error naming
        // the option as typed.
        if (k + 1 >= arguments.size())
          return UsageError("option '" + argument + "' requires an argument");
        value = arguments[++k];
      }
    } else if (value) {
      return UsageError("option '--" + name + "' doesn't allow an argument");
    }

    // Repeating an option keeps the last value; each branch reads *value only where TakesValue
    // made sure one is there.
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
      // Only "." and "," get through, so the first character is the whole value.
      options.decimal = (*value)[0];
    } else if (name == "connect" || name == "udp") {
      // A second --connect or --udp is refused here. --serial is checked after the loop, because
      // its source is only built there.
      if (options.live) return UsageError("--connect, --serial and --udp are sources; give one");
      LiveOptions live;
      live.kind = name == "udp" ? SourceKind::KissUdp : SourceKind::KissServer;
      // The message says "address" for --udp and "server" for --connect.
      if (!ParseServer(*value, live.host, live.port))
        return UsageError("invalid " + std::string(name == "udp" ? "address" : "server") + " '" +
                          *value + "' (HOST:PORT)");
      options.live = live;
    } else if (name == "serial") {
      if (value->empty()) return UsageError("--serial needs a device");
      // The device is only remembered, so --baud and --rtscts can come before or after --serial.
      serial = *value;
    } else if (name == "baud") {
      int speed = 0;
      const char* end = value->data() + value->size();
      const auto [stop, error] = std::from_chars(value->data(), end, speed);
      // The whole text must be digits, and IsSerialSpeed decides which speeds pass; "9600x" is
      // refused.
      if (error != std::errc() || stop != end || !IsSerialSpeed(speed))
        return UsageError("invalid speed '" + *value +
                          "' (1200, 2400, 4800, 9600, 19200, 38400, 57600 or 115200)");
      baud = speed;
    } else if (name == "rtscts") {
      rtsCts = true;
    } else if (name == "record") {
      if (value->empty()) return UsageError("--record needs a file name");
      record = *value;
    } else if (name == "duration") {
      duration = ParseSeconds(*value);
      if (!duration) return UsageError("invalid duration '" + *value + "' (seconds)");
    } else if (name == "archive") {
      if (value->empty()) return UsageError("--archive needs a file or a postgresql:// URI");
      options.archive = *value;
    } else if (name == "station") {
      if (value->empty()) return UsageError("--station needs a name");
      options.station = *value;
    } else if (name == "from-archive") {
      if (value->empty()) return UsageError("--from-archive needs a file or a postgresql:// URI");
      // This sets only the archive location. The selection is collected apart and merged after the
      // loop, so --satellite, --since and --until may come before --from-archive.
      options.fromArchive = ArchiveReading{};
      options.fromArchive->archive = *value;
    } else if (name == "satellite") {
      if (value->empty()) return UsageError("--satellite needs a satellite identifier");
      selection.satellite = *value;
      selectionGiven = true;
    } else if (name == "since" || name == "until") {
      // With now set to 0 this only checks the form of the value. The actual moment is taken when
      // the bounds are used.
      if (!ParseTimeBound(*value, 0))
        return UsageError("invalid time '" + *value +
                          "' (an ISO 8601 date or date-time in UTC, or a span such as 24h or 30d)");
      (name == "since" ? selection.since : selection.until) = *value;
      selectionGiven = true;
    } else if (name == "in-place") {
      options.inPlace = true;
    } else if (name == "extended") {
      options.extended = true;
    } else if (name == "check-limits") {
      options.checkLimits = true;
    } else if (name == "limits") {
      if (value->empty()) return UsageError("--limits needs a file name");
      options.limits = *value;
    } else if (name == "sort") {
      options.sort = true;
    } else if (name == "kiss" || name == "hexdump") {
      // The kind applies to the files after it. For "a.kss --hexdump b.log --kiss c.kss", b.log is
      // a hex dump and c.kss is KISS, and a.kss is filled in later as a hex dump from firstKind.
      kind = name == "kiss" ? CaptureKind::Kiss : CaptureKind::HexDump;
      if (!firstKind) firstKind = kind;
    } else if (name == "quiet") {
      options.quiet = true;
    } else if (name == "help") {
      // The loop goes on, so a later bad option still turns the result into a usage error.
      line.action = CommandLine::Action::Help;
    } else if (name == "version") {
      line.action = CommandLine::Action::Version;
    } else {
      return UsageError("unrecognized option '" + argument + "'");
    }
  }
  // The serial source is built only after every argument is read. The speed defaults to
  // kDefaultSerialSpeed when --baud is not given.
  if (!serial.empty()) {
    if (options.live) return UsageError("--connect, --serial and --udp are sources; give one");
    options.live = LiveOptions{};
    options.live->kind = SourceKind::SerialTnc;
    options.live->serialDevice = serial;
    options.live->bitsPerSecond = baud.value_or(kDefaultSerialSpeed);
    options.live->rtsCts = rtsCts;
  } else if (baud || rtsCts) {
    return UsageError("--baud and --rtscts need --serial");
  }
  if (options.live) {
    // record and duration are attached to whichever source was given. Without one, Checked refuses
    // them using the flags passed to it.
    options.live->record = record;
    options.live->duration = duration;
  }
  // Only files that were still untyped, meaning those before the first kind option, take the first
  // kind.
  if (firstKind)
    for (InputFile& file : options.files)
      if (file.kind == CaptureKind::Unknown) file.kind = *firstKind;
  if (options.fromArchive) {
    // The merged selection keeps the location from --from-archive together with the satellite and
    // bounds collected apart.
    selection.archive = options.fromArchive->archive;
    options.fromArchive = selection;
  }
  if (!selection.since.empty() && !selection.until.empty()) {
    // Spans count back from one moment, so both bounds are taken at once.
    const std::int64_t now = std::chrono::duration_cast<std::chrono::milliseconds>(
                                 std::chrono::system_clock::now().time_since_epoch())
                                 .count();
    // The dereferences are safe because each bound passed ParseTimeBound during the loop. since
    // must be strictly earlier: "--since=24h --until=30d" sets until a month back and is refused,
    // and equal bounds are refused too.
    if (*ParseTimeBound(selection.since, now) >= *ParseTimeBound(selection.until, now))
      return UsageError("--since (" + selection.since + ") is not before --until (" +
                        selection.until + ")");
  }
  return Checked(std::move(line), !record.empty(), duration.has_value(), firstKind.has_value(),
                 selectionGiven);
}

// The separator comes from the argument, not from options.decimal. direct is true for any live
// source.
OutputSettings OutputOf(const Options& options, char decimalSeparator) {
  OutputSettings settings;
  settings.path = options.output;
  settings.format = options.format;
  settings.decimal = decimalSeparator;
  settings.extended = options.extended;
  settings.checkLimits = options.checkLimits;
  settings.fromArchive = options.fromArchive.has_value();
  settings.direct = options.live.has_value();
  settings.inPlace = options.inPlace;
  return settings;
}

std::string HelpText() {
  return R"(Usage: orvinel-export [OPTION]... FILE...
  or:  orvinel-export --connect=HOST:PORT --record=CAPTURE [OPTION]...
  or:  orvinel-export --serial=DEVICE [--baud=N] [--rtscts] --record=CAPTURE
                      [OPTION]...
  or:  orvinel-export --udp=HOST:PORT --record=CAPTURE [OPTION]...
  or:  orvinel-export --from-archive=ARCHIVE [--satellite=ID] [--since=TIME]
                      [--until=TIME] [OPTION]...
Convert TY-series telemetry captures (KISS captures and hex-dump logs) into a
table of every telemetry record, written as the records are decoded.
With FILE -, read standard input. With --connect, take the frames from a KISS
server as they arrive instead (gr-satellites --kiss_server, direwolf); with
--serial, from a TNC that speaks KISS on a serial port or a pseudo-terminal;
with --udp, from KISS frames sent as UDP datagrams to HOST:PORT here.

  -o, --output=FILE    write to FILE (through a temporary file, renamed when
                       complete); default standard output
      --in-place       where the folder of FILE takes no new file, rewrite the
                       older FILE in place (an interrupted or failed run then
                       leaves it damaged); refused without this option
      --format=FORMAT  csv (default): the table of the window's Write CSV File;
                       jsonl: one JSON object per record
      --extended       csv: add the satellite identifier and the input file
                       (from the archive: the satellite, the first receiving
                       station and the number of receptions; jsonl: the
                       station and the receptions); both: the limits the
                       values are beyond (see --limits)
      --decimal=SEP    decimal separator of the csv, . or , (default: the
                       locale's, as in the window; "." for --check-limits)
      --check-limits   instead of the records, write one line per value
                       beyond its limits (time;satellite;channel;value;limit
                       crossed) and per event (reset, clock jump, mode
                       change); with --format=jsonl as JSON lines
      --limits=FILE    the limits file (default:
                       $XDG_CONFIG_HOME/orvinel/limits.ini where it exists);
                       with --extended, a limits column or key is added
      --sort           read the files in the order of the window's open
                       command (alphabetical, case ignored)
      --kiss           read the files after it as KISS captures (before the
                       first --kiss or --hexdump: the files before it too)
      --hexdump        read the files after it as hex-dump logs
                       (default: a file with an FEND byte in its first 64 KiB
                       is a KISS capture; else one whose first few non-blank
                       lines hold a pdu_length or reception-time line is a
                       hex-dump log; else a KISS capture)
      --connect=HOST:PORT
                       receive from the KISS server there; a lost connection
                       is tried again every 5 s; ends on Ctrl+C, SIGTERM or
                       after --duration, the files complete
      --serial=DEVICE  receive from the KISS TNC on this serial device
                       (/dev/ttyUSB0, /dev/rfcomm0, a pseudo-terminal), 8N1;
                       a lost or missing device is tried again every 5 s;
                       ends as --connect does
      --baud=N         the serial speed: 1200, 2400, 4800, 9600 (default),
                       19200, 38400, 57600 or 115200
      --rtscts         RTS/CTS flow control on the serial line (default none)
      --udp=HOST:PORT  receive the KISS frames a soft modem or decoder sends
                       as UDP datagrams to this address and port of this
                       machine (0.0.0.0 for any); ends as --connect does
      --record=CAPTURE append every frame received to this KISS capture
                       (read back by the program to the same records)
      --duration=SECONDS
                       end the connection after this time
      --archive=ARCHIVE
                       add every record to the archive, a SQLite file (made
                       when missing) or a postgresql:// URI; a beacon already
                       there gains a reception, not a record. Writes no table
                       unless -o is given
      --station=NAME   the receiving station the archive names (default:
                       this computer's host name)
      --from-archive=ARCHIVE
                       write the archive's records in the order of their
                       reception time instead of reading files
      --satellite=ID   only the records of this satellite
      --since=TIME     only records received at TIME or later: an ISO 8601
                       date or date-time in UTC (2026-10-16, 2026-10-16T08:30)
                       or a span back from now (90m, 24h, 30d, 2w)
      --until=TIME     only records received before TIME
  -q, --quiet          no progress and no summary
  -h, --help           display this help and exit
      --version        output version information and exit

With --connect and --serial, each record is written and flushed as its frame
arrives, and an output file is written directly, not through a temporary
file. A TNC sends no time with its frames: each record gets the time its
frame arrived.

Exit status: 0 if every file was converted, 1 if a file could not be read,
no file held a telemetry record or the output was not written, 2 for a usage
error, 3 when a value was beyond a red limit (with --check-limits), 130 when
interrupted (a connection ends with 0 when interrupted, 1 when the server or
device was never reached or a frame could not be recorded).

Examples: convert a folder of captures into one table
  orvinel-export --sort -o passes.csv captures/*.kss
Archive them, then write the last 30 days of TY-4
  orvinel-export --archive=archive.sqlite captures/*.kss
  orvinel-export --from-archive=archive.sqlite --satellite=TY-4 --since=30d
Tell a cron job's mail of every red limit crossed in the last day
  orvinel-export --from-archive=archive.sqlite --since=24h --check-limits
Record a pass from gr-satellites' KISS server, one JSON line per record
  orvinel-export --connect=localhost:8001 --record=pass.kss --format=jsonl
Record a pass from a TNC on a USB serial adapter at 1200 baud
  orvinel-export --serial=/dev/ttyUSB0 --baud=1200 --record=pass.kss -o pass.csv
)";
}

// The version text is built from the program's constants, with the author line on a line of its
// own.
std::string VersionText() {
  return "orvinel-export (" + std::string(kProgramName) + ") " + std::string(kVersion) +
         "\nWritten by " + std::string(kAuthor) + ", " + std::string(kCallSign) + ".\n";
}

}  // namespace orvinel::cli
