#include "archive_writer.h"

namespace orvinel {

ArchiveWriter::ArchiveWriter(Archive& archive, std::string station) : archive_(archive) {
  source_.station = std::move(station);
}

Failure ArchiveWriter::SetInput(std::string input) {
  if (input == source_.input) return failure_;
  const Failure failure = Flush();
  source_.input = std::move(input);
  return failure;
}

Failure ArchiveWriter::Take(const TlmRecord& record, Frame frame) {
  if (failure_) return failure_;
  if (used_ == pending_.size()) pending_.emplace_back();
  ArchiveEntry& entry = pending_[used_++];
  entry.record = record;
  entry.frame.assign(reinterpret_cast<const char*>(frame.data),
                     static_cast<std::size_t>(frame.length));
  return used_ == kBatch ? Flush() : std::nullopt;
}

Failure ArchiveWriter::Flush() {
  if (failure_ || used_ == 0) return failure_;
  pending_.resize(used_);
  const Result<AddCounts> added = archive_.Add(pending_, source_);
  used_ = 0;
  if (!added.ok()) {
    failure_ = added.failure();
    return failure_;
  }
  counts_.added += added.value().added;
  counts_.alreadyThere += added.value().alreadyThere;
  return std::nullopt;
}

}  // namespace orvinel
