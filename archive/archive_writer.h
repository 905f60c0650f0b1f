#pragma once

#include <string>
#include <vector>

#include "archive.h"
#include "frame.h"

namespace orvinel {

// Takes decoded beacons one by one and adds them to an archive in
// transactions of many, so memory stays bounded and a crash loses at most
// the beacons not yet written, which reading the input again adds.
class ArchiveWriter {
 public:
  static constexpr std::size_t kBatch = 32768;

  ArchiveWriter(Archive& archive, std::string station);

  // The input the next beacons come from; those before it are written first.
  Failure SetInput(std::string input);
  Failure Take(const TlmRecord& record, Frame frame);
  // Writes what is held. A failure sticks: later calls give it again and
  // write nothing.
  Failure Flush();
  std::size_t Pending() const { return used_; }
  const AddCounts& Counts() const { return counts_; }
  const Archive& Target() const { return archive_; }

 private:
  Archive& archive_;
  ReceptionSource source_;
  std::vector<ArchiveEntry> pending_;
  std::size_t used_ = 0;  // entries of pending_ in use; the rest keep their buffers
  AddCounts counts_;
  Failure failure_;
};

}  // namespace orvinel
