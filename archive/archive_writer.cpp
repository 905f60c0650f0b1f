/*
 * Collects beacons in reusable entries and adds them to the archive one transaction at a time,
 * each tagged with the current station and input. Take writes when kBatch entries wait, SetInput
 * writes the previous input's entries before switching, and Flush writes the rest.
 */
#include "archive_writer.h"

#include <algorithm>

namespace orvinel {

ArchiveWriter::ArchiveWriter(Archive& archive, std::string station, std::size_t holdLimit)
    : archive_(archive), holdLimit_(holdLimit) {
  source_.station = std::move(station);
}

Failure ArchiveWriter::SetInput(std::string input) {
  // For the same input nothing is written; only a stuck failure is given again.
  if (input == source_.input) return failure_;
  const Failure failure = Flush();
  source_.input = std::move(input);
  return failure;
}

Failure ArchiveWriter::Take(const TlmRecord& record, Frame frame) {
  if (failure_) return failure_;
  // The hold never counts fewer than one batch, so a holding pass keeps at least kBatch beacons
  // before it drops any.
  if (holding_ && used_ >= std::max(holdLimit_, kBatch)) {
    ++dropped_;
    return std::nullopt;
  }
  if (used_ == pending_.size()) pending_.emplace_back();
  ArchiveEntry& entry = pending_[used_++];
  entry.record = record;
  entry.frame.assign(reinterpret_cast<const char*>(frame.data),
                     static_cast<std::size_t>(frame.length));
  // While held, the next try is the caller's to time.
  return used_ >= kBatch && !holding_ ? Flush() : std::nullopt;
}

Failure ArchiveWriter::Flush() {
  if (failure_ || used_ == 0) return failure_;
  // Add takes the whole vector, so it is trimmed to the entries in use.
  pending_.resize(used_);
  const Result<AddCounts> added = archive_.Add(pending_, source_);
  if (!added.ok()) {
    if (holdLimit_ > 0) {
      holding_ = true;  // kept for the next try
      return added.failure();
    }
    used_ = 0;
    failure_ = added.failure();
    return failure_;
  }
  used_ = 0;
  holding_ = false;
  counts_.added += added.value().added;
  counts_.alreadyThere += added.value().alreadyThere;
  return std::nullopt;
}

}  // namespace orvinel
