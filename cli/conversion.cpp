/*
 * Drives a batch conversion. Run walks the input files in order and hands each to ReadFile, which
 * feeds it through the one shared decoder. For every decoded beacon the decoder calls back Take,
 * which writes it to the table, the archive or both. A failed table or archive write, or a stop
 * request, makes the progress callback return false so the current read ends early, and Run stops
 * after that file. Byte counts add up across files, so the progress line shows a running total.
 * Per-file problems go to standard error after the progress line is cleared.
 */
#include "conversion.h"

#include <cstdio>

#include "capture_file.h"

namespace orvinel::cli {

void ReportFailure(const std::string& path, const std::string& reason) {
  std::fprintf(stderr, "orvinel-export: %s: %s\n", path.c_str(), reason.c_str());
}

// Prints one message for each over-long line number the reader kept, then one for the rest. For
// example, a count of 12 with 10 numbers kept gives ten lines and then "2 more lines…". The
// progress line is cleared first so the messages do not overwrite it.
void Conversion::TellLongLines(const std::string& name, const SkippedLines& lines) {
  if (lines.count == 0) return;
  progress_.Clear();
  for (const std::int64_t number : lines.numbers)
    ReportFailure(name, "line " + std::to_string(number) + " " + kLongLineText);
  const std::int64_t more = lines.count - static_cast<std::int64_t>(lines.numbers.size());
  if (more > 0)
    ReportFailure(name, std::to_string(more) +
                            " more lines are longer than 16 MiB; they were "
                            "skipped");
}

Conversion::Conversion(const Options& options, RecordOutput* output, ArchiveWriter* archive,
                       Progress& progress, const volatile std::sig_atomic_t& stopRequested)
    : options_(options),
      output_(output),
      archive_(archive),
      progress_(progress),
      stopRequested_(stopRequested) {}

ConversionSummary Conversion::Run() {
  for (std::size_t k = 0; k < options_.files.size(); ++k) {
    const InputFile& input = options_.files[k];
    const std::string& path = input.path;
    const std::int64_t recordsBefore = summary_.records;
    const Failure failure = ReadFile(input, static_cast<int>(k));
    // A table or archive failure, or a stop request, ends the whole batch, and the file being read
    // is then counted neither as read nor as failed.
    if (Failed() || stopRequested_) break;
    if (!failure) {
      ++summary_.filesRead;
      // A file that read without error but added no record still counts as read, and it is warned
      // about.
      if (summary_.records == recordsBefore) {
        progress_.Clear();
        ReportFailure(path == "-" ? "standard input" : path, "no telemetry frame was found");
      }
    } else {
      ++summary_.filesFailed;
      progress_.Clear();
      ReportFailure(path == "-" ? "standard input" : path, *failure);
    }
  }
  summary_.interrupted = stopRequested_ != 0;
  // What was decoded before an interruption is archived too.
  if (archive_ && archive_->Flush()) summary_.archiveFailed = true;
  progress_.Clear();
  return summary_;
}

void Conversion::Take(const Beacon& beacon) {
  // A truthy result from Write or Take marks the summary failed, and Wants then tells the decoder
  // to stop. A record is counted only while nothing has failed.
  if (output_ && output_->Write(beacon.record, beacon.sources, file_)) summary_.outputFailed = true;
  if (archive_ && archive_->Take(beacon.record, beacon.frame)) summary_.archiveFailed = true;
  if (!Failed()) ++summary_.records;
}

Failure Conversion::ReadFile(const InputFile& input, int index) {
  file_ = input.path;
  // The archive is told which input its records come from. If that fails, the file is not read,
  // and the empty result keeps it from counting as a failed file; Run then stops because Failed is
  // true.
  if (archive_ && archive_->SetInput(input.path == "-" ? "standard input" : input.path)) {
    summary_.archiveFailed = true;
    return std::nullopt;
  }
  std::uint64_t fileBytes = 0;
  const ReadOutcome outcome = ReadCaptureFile(
      input.path, input.kind, decoder_, InputAccess::AnyStream, [&](std::uint64_t bytes) {
        fileBytes = bytes;
        progress_.Update(index + 1, static_cast<int>(options_.files.size()), bytesBefore_ + bytes,
                         summary_.records);
        return !stopRequested_ && !Failed();
      });
  // Adds this file's final byte count, so the next file's progress continues from it.
  bytesBefore_ += fileBytes;
  summary_.oversizeFrames += outcome.oversizeFrames;
  TellLongLines(input.path == "-" ? "standard input" : input.path, outcome.longLines);
  return outcome.failure;
}

}  // namespace orvinel::cli
