#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "failure.h"
#include "store.h"

namespace orvinel {

// A beacon as it reaches the archive: its record and the frame it was
// decoded from (KISS command byte first), kept so that records can be
// derived again when the decoding improves.
struct ArchiveEntry {
  TlmRecord record;
  std::string frame;
};

// Who received a run of beacons, and from what: a capture file's path or
// the "host:port" of a live pass.
struct ReceptionSource {
  std::string station;
  std::string input;
};

struct AddCounts {
  std::int64_t added = 0;         // beacons the archive did not have
  std::int64_t alreadyThere = 0;  // beacons it had; their reception is added when new
};

// One beacon as archived: its record with the reception time of its first
// reception, the station of that reception and how many there are.
struct ArchivedBeacon {
  TlmRecord record;
  std::string station;
  std::int64_t receptions = 0;
};

// The beacons of a satellite (or of all) received in [since, until), in
// milliseconds since 1970 UTC; beacons whose reception time is no time
// are read only when neither bound is set, after the others.
struct BeaconFilter {
  std::optional<std::string> satellite;
  std::optional<std::int64_t> since;
  std::optional<std::int64_t> until;
};

// Per bucket of equal time, per channel asked for: the least, the greatest
// and the mean value of the beacons in it.
struct SummaryQuery {
  std::string satellite;
  std::vector<int> channels;
  std::int64_t from = 0;  // milliseconds since 1970 UTC
  std::int64_t until = 0;
  int buckets = 1;
};
struct ChannelSummary {
  double minimum = 0;
  double maximum = 0;
  double mean = 0;
};
struct SummaryBucket {
  std::int64_t count = 0;  // 0: no beacon in the bucket, the rest is unset
  std::int64_t first = 0;  // the first and last reception time in it
  std::int64_t last = 0;
  std::vector<ChannelSummary> channels;  // in the order asked for
};

// Every beacon of every pass and station, kept once: beacons with the same
// telemetry text are one beacon, each further reception of it a reception.
class Archive {
 public:
  virtual ~Archive() = default;

  // The archive as a person names it: the file, or the server without a password.
  virtual const std::string& Name() const = 0;
  // How opening it brought an older archive up to this version; empty when it did not.
  const std::string& BroughtUp() const { return broughtUp_; }
  void SetBroughtUp(std::string text) { broughtUp_ = std::move(text); }
  // Adds the beacons as one transaction: all or none.
  virtual Result<AddCounts> Add(const std::vector<ArchiveEntry>& entries,
                                const ReceptionSource& source) = 0;
  // Beacons in the order of their reception time; `each` returns false to stop.
  virtual Failure ReadBeacons(const BeaconFilter& filter,
                              const std::function<bool(const ArchivedBeacon&)>& each) = 0;
  // The satellites the archive holds beacons of, as the records name them.
  virtual Result<std::vector<std::string>> Satellites() = 0;
  virtual Result<std::vector<SummaryBucket>> Summarise(const SummaryQuery& query) = 0;

 private:
  std::string broughtUp_;
};

// Whether a location names a server ("postgresql://", "postgres://") rather
// than a file.
bool IsServerLocation(const std::string& location);

// The archive at a location as a person names it (Archive::Name): the file,
// or the server without a password.
std::string ArchiveName(const std::string& location);

// What an archive is opened for: a reading never makes or changes one.
enum class ArchiveAccess { Write, Read };

// The archive a location names: a "postgresql://" or "postgres://" URI, or
// else the path of a SQLite file, made when missing for writing. A file that
// is no archive, or an archive of a newer version, is refused and left as it
// is; for reading, so is a missing or empty file or a database without one.
Result<std::unique_ptr<Archive>> OpenArchive(const std::string& location,
                                             ArchiveAccess access = ArchiveAccess::Write);

// $XDG_DATA_HOME/orvinel/archive.sqlite, or ~/.local/share/… without it.
std::string DefaultArchivePath();

}  // namespace orvinel
