#pragma once

#include <csignal>
#include <cstdint>
#include <string>

#include "archive_writer.h"
#include "command_line.h"
#include "frame_decoder.h"
#include "frame_log_sink.h"
#include "progress.h"
#include "record_output.h"
#include "record_sink.h"

namespace orvinel::cli {

struct ConversionSummary {
  int filesRead = 0;
  int filesFailed = 0;
  std::int64_t records = 0;
  std::int64_t oversizeFrames = 0;
  bool outputFailed = false;
  bool archiveFailed = false;
  bool interrupted = false;
};

// Reads the files one after another through one decoder, as a batch of the
// window does (the reception time carries from file to file), and writes
// each telemetry record as soon as it is decoded to the table, the archive
// or both: there is no record limit and memory stays the same.
class Conversion : private RecordSink {
 public:
  // `output` or `archive` may be missing, not both.
  Conversion(const Options& options, RecordOutput* output, ArchiveWriter* archive,
             Progress& progress, const volatile std::sig_atomic_t& stopRequested);

  ConversionSummary Run();

 private:
  bool Wants() override { return !Failed(); }
  void Take(const Beacon& beacon) override;
  Failure ReadFile(const InputFile& input, int index);
  void TellLongLines(const std::string& name, const SkippedLines& lines);

  bool Failed() const { return summary_.outputFailed || summary_.archiveFailed; }

  const Options& options_;
  RecordOutput* output_;
  ArchiveWriter* archive_;
  Progress& progress_;
  const volatile std::sig_atomic_t& stopRequested_;
  NoFrameLog noWindow_;
  FrameDecoder decoder_{*this, noWindow_};
  std::string file_;  // the file being read, as the extended table names it
  ConversionSummary summary_;
  std::uint64_t bytesBefore_ = 0;  // of the files read before this one
};

// "<program>: <path>: <reason>" on standard error.
void ReportFailure(const std::string& path, const std::string& reason);

}  // namespace orvinel::cli
