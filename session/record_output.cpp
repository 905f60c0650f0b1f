/*
 * Writes records as CSV rows or JSON lines, or, with checkLimits, their findings instead, into a
 * string buffer. The buffer is drained to an OutputFile, to a file descriptor opened here, or to
 * standard output, whenever it reaches 256 KiB, and also on Flush and Finish. Begin must come
 * first: it opens the output and puts the CSV header into the buffer. Finish drains the buffer,
 * commits the file and closes a descriptor opened here. The first failure is kept in failure_, and
 * Drain and Buffered give it back from then on.
 */
#include "record_output.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "channel_schema.h"
#include "finding_lines.h"
#include "json_record.h"
#include "table_export.h"

namespace orvinel {
namespace {

constexpr std::size_t kBufferSize = 256 * 1024;

bool ToStandardOutput(const OutputSettings& settings) {
  return settings.path.empty() || settings.path == "-";
}

}  // namespace

RecordOutput::RecordOutput(OutputSettings settings, RecordCheck* check)
    : settings_(std::move(settings)), decimal_(settings_.decimal), check_(check) {
  // In direct mode directFd_ stays -1 here, which makes Begin open the path itself.
  if (ToStandardOutput(settings_))
    directFd_ = STDOUT_FILENO;
  else if (!settings_.direct)
    file_ = std::make_unique<OutputFile>(
        settings_.path, settings_.inPlace ? InPlaceRewrite::Allowed : InPlaceRewrite::Refused);
}

RecordOutput::~RecordOutput() {
  // Descriptors 0 to 2 are never closed, so standard output stays open.
  if (directFd_ > STDERR_FILENO) ::close(directFd_);
}

std::string RecordOutput::Name() const {
  return ToStandardOutput(settings_) ? "standard output" : settings_.path;
}

Failure RecordOutput::Fail(Failure failure) {
  if (!failure_) failure_ = std::move(failure);
  return failure_;
}

Failure RecordOutput::Begin() {
  if (file_)
    if (Failure failure = file_->Open()) return Fail(failure);
  // O_TRUNC empties an older file, so the file holds only this run's records, each one as soon as
  // it is drained.
  if (!file_ && directFd_ < 0) {
    directFd_ = ::open(settings_.path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    if (directFd_ < 0) return Fail(std::string(std::strerror(errno)));
  }
  if (settings_.format == OutputFormat::Csv && !settings_.checkLimits) {
    buffer_ = TableHeader();
    if (settings_.extended) {
      // The further columns, ";" after each like every other column.
      buffer_.resize(buffer_.size() - 2);
      buffer_ += std::string(Channel(kSatelliteChannel).caption) +
                 (settings_.fromArchive ? ";station;receptions;" : ";file;");
      // The limits column appears only with a check, which matches the cell WriteChecked adds to
      // each row.
      buffer_ += check_ ? "limits;\r\n" : "\r\n";
    }
  }
  return {};
}

Failure RecordOutput::Write(const TlmRecord& record, const ValueSources& sources,
                            std::string_view file) {
  if (settings_.checkLimits) {
    WriteChecked(record);
    return Buffered();
  }
  if (settings_.format == OutputFormat::JsonLines) {
    AppendJsonRecord(buffer_, record, sources, file);
  } else {
    AppendTableRow(buffer_, record, sources, decimal_);
    if (settings_.extended) {
      // Takes off the row's CR LF, as for the header, before the satellite and file fields.
      buffer_.resize(buffer_.size() - 2);
      AppendCsvField(buffer_, record.SatId);
      buffer_ += ';';
      AppendCsvField(buffer_, file);
      buffer_ += ";\r\n";
    }
  }
  // Runs after the extended fields, so the limits cell comes last, as in the header. Without a
  // check, WriteChecked returns at once.
  if (settings_.extended) WriteChecked(record);
  return Buffered();
}

void RecordOutput::WriteChecked(const TlmRecord& record) {
  if (!check_) return;
  const RecordFindings& findings = check_->Check(record);
  const bool json = settings_.format == OutputFormat::JsonLines;
  if (settings_.checkLimits) {
    // Only a check ends otherwise: a conversion's status stays what callers know.
    redCrossed_ = redCrossed_ || findings.RedCrossed();
    if (json)
      AppendFindingJsonLines(buffer_, record, findings);
    else
      AppendFindingLines(buffer_, record, findings, decimal_);
    return;
  }
  if (json) {
    AppendJsonLimits(buffer_, findings);
  } else {
    buffer_.resize(buffer_.size() - 2);  // the row's CR LF
    AppendLimitsCell(buffer_, findings, decimal_);
    buffer_ += ";\r\n";
  }
}

Failure RecordOutput::WriteArchived(const ArchivedBeacon& beacon, std::string_view archive) {
  if (settings_.checkLimits) {
    WriteChecked(beacon.record);
    return Buffered();
  }
  if (settings_.format == OutputFormat::JsonLines) {
    AppendJsonRecord(buffer_, beacon.record, archive);
    if (settings_.extended) AppendJsonReceptions(buffer_, beacon.station, beacon.receptions);
  } else {
    AppendTableRow(buffer_, beacon.record, decimal_);
    if (settings_.extended) {
      buffer_.resize(buffer_.size() - 2);
      AppendCsvField(buffer_, beacon.record.SatId);
      buffer_ += ';';
      AppendCsvField(buffer_, beacon.station);
      buffer_ += ';' + std::to_string(beacon.receptions) + ";\r\n";
    }
  }
  if (settings_.extended) WriteChecked(beacon.record);
  return Buffered();
}

Failure RecordOutput::Buffered() {
  // Below 256 KiB nothing is written, but a failure already kept is still given back.
  return buffer_.size() < kBufferSize ? failure_ : Drain();
}

Failure RecordOutput::Drain() {
  if (failure_) return failure_;
  if (file_) {
    if (Failure failure = file_->Write(buffer_)) return Fail(failure);
  } else {
    // A short write continues from done, and EINTR retries the same write.
    for (std::size_t done = 0; done < buffer_.size();) {
      const ssize_t written = ::write(directFd_, buffer_.data() + done, buffer_.size() - done);
      if (written < 0) {
        if (errno == EINTR) continue;
        return Fail(std::string(std::strerror(errno)));
      }
      done += static_cast<std::size_t>(written);
    }
  }
  // Cleared only after a complete write; after a failure, the check at the top stops any later
  // writing.
  buffer_.clear();
  return {};
}

Failure RecordOutput::Finish() {
  if (Failure failure = Drain()) return failure;
  if (file_)
    if (Failure failure = file_->Commit()) return Fail(failure);
  if (directFd_ > STDERR_FILENO) {
    const int fd = directFd_;
    // Reset before close, so the destructor cannot close the descriptor again, even when close
    // fails.
    directFd_ = -1;
    if (::close(fd) != 0) return Fail(std::string(std::strerror(errno)));
  }
  return {};
}

void RecordOutput::Abandon() {
  // A direct descriptor is not closed here; the destructor closes it.
  file_.reset();
}

}  // namespace orvinel
