#pragma once

#include <libpq-fe.h>

#include <map>
#include <memory>
#include <string>

#include "archive.h"
#include "rollup.h"

namespace orvinel {

// The archive on a PostgreSQL server that several stations share. Beacons
// come in by COPY and are kept once by a unique telemetry text, so writers
// at once never double one; a transaction that is tried again after a lost
// connection adds nothing twice.
class PostgresArchive : public Archive {
 public:
  // Connects as libpq does (the URI, ~/.pgpass, PG* variables) and makes or
  // checks the archive's tables (a reading makes none); refuses a database
  // whose tables are not an archive's, or an archive of a newer version.
  // Connecting is given up after 10 s.
  static Result<std::unique_ptr<Archive>> Open(const std::string& uri,
                                               ArchiveAccess access = ArchiveAccess::Write);
  ~PostgresArchive() override;

  const std::string& Name() const override { return name_; }
  Result<AddCounts> Add(const std::vector<ArchiveEntry>& entries,
                        const ReceptionSource& source) override;
  Failure ReadBeacons(const BeaconFilter& filter,
                      const std::function<bool(const ArchivedBeacon&)>& each) override;
  Result<std::vector<std::string>> Satellites() override;
  Result<std::vector<SummaryBucket>> Summarise(const SummaryQuery& query) override;

 private:
  PostgresArchive(std::string name, PGconn* connection);
  // Connected, or connected again after the server went away.
  Failure Ready();
  Failure AddInTransaction(const std::vector<ArchiveEntry>& entries, const ReceptionSource& source,
                           AddCounts& counts);
  // Adds a batch's rollups to the archive's.
  Failure AddRollups(RollupBatch& rollups);

  std::string name_;
  PGconn* connection_;
};

}  // namespace orvinel
