// orvinel-export: every telemetry record of any number of captures, without a window.
#include <langinfo.h>
#include <locale.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <string>
#include <vector>

#include "archive_commands.h"
#include "archive_shortfall.h"
#include "command_line.h"
#include "conversion.h"
#include "file_collisions.h"
#include "file_order.h"
#include "live_session.h"
#include "output_file.h"
#include "progress.h"
#include "record_output.h"
#include "tool_limits.h"

namespace {

using namespace orvinel;
using namespace orvinel::cli;

// Set only by the signal handler. Conversion and LiveSession read it through a reference.
volatile std::sig_atomic_t stopRequested = 0;

constexpr char kMayBeDamaged[] = "the older file was being rewritten in place and may be damaged";

void RequestStop(int) {
  stopRequested = 1;
}

void OnInterrupt() {
  struct sigaction action {};
  action.sa_handler = RequestStop;
  sigemptyset(&action.sa_mask);
  action.sa_flags = 0;  // no restart: a blocked read returns and sees the request
  sigaction(SIGINT, &action, nullptr);
  sigaction(SIGTERM, &action, nullptr);
}

// The decimal separator of the user's locale (LC_ALL, LC_NUMERIC, LANG), as
// the window writes it; "." where the locale is unknown here or its
// separator is not one byte.
char UserDecimalSeparator() {
  // A locale built from the environment only for this lookup, so the program's own locale stays as
  // it is. If it cannot be built, '.' is used.
  const locale_t user = newlocale(LC_NUMERIC_MASK, "", static_cast<locale_t>(nullptr));
  if (user == static_cast<locale_t>(nullptr)) return '.';
  const char* radix = nl_langinfo_l(RADIXCHAR, user);
  // The separator is taken only when it is exactly one byte. For example, ',' is used, while an
  // empty or multibyte radix gives '.'.
  const char separator = radix && radix[0] && !radix[1] ? radix[0] : '.';
  freelocale(user);
  return separator;
}

// The table's separator is the window's; what --check-limits finds is
// written locale-free unless asked.
char DecimalSeparator(const Options& options) {
  // An explicit --decimal wins. Otherwise --check-limits uses '.', and the table uses the locale's
  // separator.
  return options.decimal.value_or(options.checkLimits ? '.' : UserDecimalSeparator());
}

// The window's reading order: full paths, case folded.
void SortForReading(std::vector<InputFile>& files) {
  std::vector<std::pair<std::string, InputFile>> keyed;
  // Each path's order key is computed once, and the files are moved out and then back after
  // sorting. stable_sort keeps paths with equal keys in the order given.
  for (InputFile& file : files) keyed.emplace_back(OrderForm(file.path), std::move(file));
  std::stable_sort(keyed.begin(), keyed.end(),
                   [](const auto& a, const auto& b) { return FileOrderBefore(a.first, b.first); });
  for (std::size_t k = 0; k < files.size(); ++k) files[k] = std::move(keyed[k].second);
}

std::string Plural(long long count, const char* one, const char* many) {
  return std::to_string(count) + " " + (count == 1 ? one : many);
}

const char* WrittenWord(const Options& options, bool table) {
  // "checked" with --check-limits, "written" when a table is produced, "read" when records only go
  // to the archive.
  return options.checkLimits ? "checked" : table ? "written" : "read";
}

int Convert(Options options) {
  if (options.sort) SortForReading(options.files);

  const bool table = WritesTable(options);
  RunArchive run;
  if (!OpenRunArchive(options, 0, run)) return 1;
  const std::unique_ptr<Archive>& archive = run.archive;
  const std::unique_ptr<ArchiveWriter>& writer = run.writer;

  const ToolLimits limits = LoadToolLimits(options);
  if (!limits.ok) return 1;
  // Handlers are installed only after the archive and the limits are loaded, so an interrupt
  // before then ends the program in the default way.
  OnInterrupt();
  RecordOutput output(OutputOf(options, DecimalSeparator(options)), limits.check.get());
  // Begin runs only when a table is written; otherwise the empty Failure skips this block.
  if (const Failure failure = table ? output.Begin() : Failure()) {
    ReportFailure(output.Name(), *failure);
    if (output.InPlaceRefused())
      std::fputs(
          "orvinel-export: --in-place rewrites it in place, but an interrupted or failed "
          "run then leaves it damaged\n",
          stderr);
    return 1;
  }
  Progress progress(!options.quiet && ::isatty(STDERR_FILENO));
  Conversion conversion(options, table ? &output : nullptr, writer.get(), progress, stopRequested);
  const ConversionSummary summary = conversion.Run();
  // Read before Abandon or Finish, so the messages below know whether an older file was being
  // rewritten.
  const bool inPlace = output.InPlace();
  if (writer && !summary.archiveFailed && !options.quiet)
    ReportArchiveCounts(*archive, writer->Counts());
  // The reason is taken from one more Flush and shown with the counts so far.
  if (summary.archiveFailed)
    std::fprintf(stderr, "orvinel-export: %s\n",
                 ArchiveShortfallText(*writer->Flush(), writer->Counts(), std::nullopt).c_str());
  // An interrupt discards the table. 130 is the shell's status for a SIGINT death, 128 + 2.
  if (summary.interrupted) {
    output.Abandon();
    if (table)
      std::fprintf(stderr, "orvinel-export: interrupted; %s\n",
                   inPlace ? kMayBeDamaged : "no output was kept");
    else
      std::fputs("orvinel-export: interrupted\n", stderr);
    return 130;
  }
  // A failed write sticks: Finish gives it again.
  if (const Failure failure = table ? output.Finish() : Failure()) {
    ReportFailure(output.Name(), *failure);
    if (inPlace) std::fprintf(stderr, "orvinel-export: %s\n", kMayBeDamaged);
    output.Abandon();
    return 1;
  }
  // An archive failure also discards the table and fails the run.
  if (summary.archiveFailed) {
    output.Abandon();
    return 1;
  }
  if (!options.quiet)
    std::fprintf(
        stderr, "orvinel-export: %s read, %s %s, %s skipped, %s\n",
        Plural(summary.filesRead, "file", "files").c_str(),
        Plural(summary.records, "record", "records").c_str(), WrittenWord(options, table),
        Plural(summary.oversizeFrames, "frame over 512 bytes", "frames over 512 bytes").c_str(),
        Plural(summary.filesFailed, "file failed", "files failed").c_str());
  // A red limit is what a watching script must hear of first.
  if (output.RedCrossed()) return kRedCrossedStatus;
  // Without a red limit, the status is 1 when any file failed or no record came out at all. For
  // example, two files read with no records give 1.
  return summary.filesFailed > 0 || summary.records == 0 ? 1 : 0;
}

int Record(const Options& options) {
  const LiveOptions& live = *options.live;
  const bool table = WritesTable(options);
  // A pass goes on while the archive cannot be written: its records wait.
  RunArchive run;
  if (!OpenRunArchive(options, kPassHoldLimit, run)) return 1;
  const std::unique_ptr<Archive>& archive = run.archive;
  const std::unique_ptr<ArchiveWriter>& writer = run.writer;
  const ToolLimits limits = LoadToolLimits(options);
  if (!limits.ok) return 1;
  OnInterrupt();
  // A reader of standard output that goes away ends the session as a failed
  // output, with the capture file complete, not the program at once.
  std::signal(SIGPIPE, SIG_IGN);
  RecordOutput output(OutputOf(options, DecimalSeparator(options)), limits.check.get());
  LiveSession session(options, table ? &output : nullptr, writer.get(), stopRequested);
  // The capture file is made before the table is begun, so a failure here leaves no table started.
  if (const Failure failure = session.CreateRecording()) {
    ReportFailure(live.record, *failure);
    return 1;
  }
  Failure failure = table ? output.Begin() : Failure();
  // What Begin wrote is flushed at once, so a reader of the table sees it before the first frame
  // arrives.
  if (!failure && table) failure = output.Flush();
  if (failure) {
    ReportFailure(output.Name(), *failure);
    return 1;
  }
  const LiveSummary summary = session.Run();
  failure = table ? output.Finish() : Failure();
  const bool outputWritten = !failure;
  if (failure) ReportFailure(output.Name(), *failure);
  if (!options.quiet)
    std::fprintf(
        stderr, "orvinel-export: %s received, %s %s, %s skipped\n",
        Plural(summary.frames, "frame", "frames").c_str(),
        Plural(summary.records, "record", "records").c_str(), WrittenWord(options, table),
        Plural(summary.oversizeFrames, "frame over 512 bytes", "frames over 512 bytes").c_str());
  if (writer && !options.quiet) ReportArchiveCounts(*archive, writer->Counts());
  // Pending plus dropped records. For example, 3 pending and 2 dropped report 5, all of them still
  // in the capture file.
  if (summary.archiveFailed)
    std::fprintf(
        stderr, "orvinel-export: %s: %lld records could not be archived; they are in %s\n",
        archive->Name().c_str(),
        static_cast<long long>(writer->Pending()) + static_cast<long long>(writer->Dropped()),
        live.record.c_str());
  if (!summary.serverReached)
    std::fprintf(stderr, "orvinel-export: %s was never reached; nothing was received\n",
                 session.SourceName().c_str());
  // A source that was never reached fails the run even if everything else went well. Only a pass
  // with nothing failed can return the red-limit status.
  if (!outputWritten || summary.recordingFailed || summary.archiveFailed || !summary.serverReached)
    return 1;
  return output.RedCrossed() ? kRedCrossedStatus : 0;
}

}  // namespace

int main(int argc, char** argv) {
  // Only the arguments after the program name are passed.
  const CommandLine line = ParseCommandLine(std::vector<std::string>(argv + 1, argv + argc));
  switch (line.action) {
    case CommandLine::Action::Help:
      std::fputs(HelpText().c_str(), stdout);
      return 0;
    case CommandLine::Action::Version:
      std::fputs(VersionText().c_str(), stdout);
      return 0;
    case CommandLine::Action::UsageError:
      std::fprintf(stderr,
                   "orvinel-export: %s\nTry 'orvinel-export --help' for more information.\n",
                   line.error.c_str());
      // Usage errors exit with 2, as file collisions do, apart from the 1 of a failed run.
      return 2;
    case CommandLine::Action::Connect:
    case CommandLine::Action::FromArchive:
    case CommandLine::Action::Convert:
      break;
  }
  // Checked only for the actions that run, so --help and --version succeed whatever else is given.
  if (const std::optional<std::string> collision = CollidingFiles(line.options)) {
    std::fprintf(stderr, "orvinel-export: %s\n", collision->c_str());
    return 2;
  }
  switch (line.action) {
    case CommandLine::Action::Connect:
      return Record(line.options);
    // Reading from the archive needs the limits and the decimal separator, but no Conversion or
    // LiveSession.
    case CommandLine::Action::FromArchive: {
      const ToolLimits limits = LoadToolLimits(line.options);
      if (!limits.ok) return 1;
      return WriteFromArchive(line.options, DecimalSeparator(line.options), limits.check.get());
    }
    default:
      return Convert(line.options);
  }
}
