#pragma once

#include <string>
#include <vector>

#include "archive.h"
#include "frame.h"

namespace orvinel {

// Takes decoded beacons one by one and adds them to an archive in
// transactions of many, so memory stays bounded and a crash loses at most
// the beacons not yet written, which reading the input again adds.
//
// Reading files, a failure sticks: later calls give it again and write
// nothing. Receiving a pass, the writer may hold beacons instead while the
// archive cannot be written (a server gone away) and write them once it can:
// an archive adds a beacon it has already got as nothing, so a transaction
// whose end was not heard of is simply written again.
// The records a pass holds while its archive cannot be written, in the
// window and the tool alike: about 64 MiB.
inline constexpr std::size_t kPassHoldLimit = 262144;

class ArchiveWriter {
 public:
  static constexpr std::size_t kBatch = 32768;

  // `holdLimit`: how many beacons to hold while the archive fails; 0: none,
  // a failure sticks.
  ArchiveWriter(Archive& archive, std::string station, std::size_t holdLimit = 0);

  // The input the next beacons come from; those before it are written first.
  Failure SetInput(std::string input);
  Failure Take(const TlmRecord& record, Frame frame);
  // Writes what is held.
  Failure Flush();
  std::size_t Pending() const { return used_; }
  // Beacons that came while the hold was full: they are not archived.
  std::int64_t Dropped() const { return dropped_; }
  // The last write failed and beacons are held for the next try.
  bool Holding() const { return holding_; }
  const AddCounts& Counts() const { return counts_; }
  const Archive& Target() const { return archive_; }

 private:
  Archive& archive_;
  ReceptionSource source_;
  std::size_t holdLimit_;
  std::vector<ArchiveEntry> pending_;
  std::size_t used_ = 0;  // entries of pending_ in use; the rest keep their buffers
  AddCounts counts_;
  Failure failure_;  // sticks without a hold
  bool holding_ = false;
  std::int64_t dropped_ = 0;
};

}  // namespace orvinel
