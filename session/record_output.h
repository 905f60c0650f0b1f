#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "archive.h"
#include "output_file.h"
#include "record_check.h"
#include "store.h"

namespace orvinel {

enum class OutputFormat { Csv, JsonLines };

// What the records are written as, and where.
struct OutputSettings {
  std::string path;  // empty or "-": standard output
  OutputFormat format = OutputFormat::Csv;
  char decimal = '.';
  bool extended = false;     // further columns: the file, or the station and receptions
  bool checkLimits = false;  // the limits crossed and events instead of the records
  bool fromArchive = false;  // the records are the archive's beacons
  bool direct = false;       // a live pass: written straight to the file as it goes
  bool inPlace = false;      // an older file whose folder takes no new one is rewritten
};

// Every output format behind one writer, for the tool, and for the
// History window's export of the archive's beacons.
// Where the records go: a file, written through a temporary file and renamed
// once complete, or standard output. Records of a connection go to the file
// directly, so each one can be read there as soon as it is flushed. The
// first failure sticks: every later call gives it again. With a check, the
// records are checked against their limits: --check-limits writes what it
// finds instead of them, --extended beside them.
class RecordOutput {
 public:
  explicit RecordOutput(OutputSettings settings, RecordCheck* check = nullptr);
  ~RecordOutput();

  // Opens the output and writes the table's header.
  Failure Begin();
  // The record's numbers are written from the decimals they were read from.
  Failure Write(const TlmRecord& record, const ValueSources& sources, std::string_view file);
  // A beacon of the archive; the extended forms add its station and receptions.
  Failure WriteArchived(const ArchivedBeacon& beacon, std::string_view archive);
  // Hands what is buffered to the file or pipe now.
  Failure Flush() { return Drain(); }
  // Writes what is buffered and completes the file.
  Failure Finish();
  // Gives the run up: a file under way is removed.
  void Abandon();

  std::string Name() const;
  // With --check-limits: a value of a record checked was beyond a red limit.
  bool RedCrossed() const { return redCrossed_; }
  // The older output file is being rewritten in place (--in-place).
  bool InPlace() const { return file_ && file_->InPlace(); }
  // Only a rewrite in place was left, and --in-place was not given.
  bool InPlaceRefused() const { return file_ && file_->InPlaceRefused(); }

 private:
  Failure Drain();
  Failure Buffered();
  Failure Fail(Failure failure);
  // Writes the findings of a record (--check-limits), or adds them to the
  // row just written (--extended).
  void WriteChecked(const TlmRecord& record);

  const OutputSettings settings_;
  const char decimal_;
  RecordCheck* check_;
  bool redCrossed_ = false;
  std::unique_ptr<OutputFile> file_;  // none for standard output and a connection
  int directFd_ = -1;                 // standard output, or the file of a connection
  std::string buffer_;
  Failure failure_;
};

}  // namespace orvinel
