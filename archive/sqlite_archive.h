#pragma once

#include <SQLiteCpp/SQLiteCpp.h>

#include <map>
#include <memory>
#include <optional>
#include <string>

#include "archive.h"
#include "rollup.h"
#include "sqlite_beacon_keys.h"
#include "sqlite_beacon_rows.h"

namespace orvinel {

// The archive in one SQLite file: write-ahead logging and a busy timeout,
// so a window and tools can write to it at once. One thread at a time uses
// an archive object.
class SqliteArchive : public Archive {
 public:
  // Opens the file, or makes it; refuses a file that is no archive or one
  // of a newer version, without writing to it. A reading opens it read-only
  // (as it stands, in a folder nobody may write to) and makes nothing.
  static Result<std::unique_ptr<Archive>> Open(const std::string& path,
                                               ArchiveAccess access = ArchiveAccess::Write);

  const std::string& Name() const override { return path_; }
  Result<AddCounts> Add(const std::vector<ArchiveEntry>& entries,
                        const ReceptionSource& source) override;
  Failure ReadBeacons(const BeaconFilter& filter,
                      const std::function<bool(const ArchivedBeacon&)>& each) override;
  Result<std::vector<std::string>> Satellites() override;
  Result<std::vector<SummaryBucket>> Summarise(const SummaryQuery& query) override;

 private:
  SqliteArchive(std::string path, std::unique_ptr<SQLite::Database> database);
  std::int64_t IdOf(const char* table, const std::string& name, bool isBlob);
  AddCounts AddInTransaction(const std::vector<ArchiveEntry>& entries,
                             const ReceptionSource& source);
  // The beacon with this frame's telemetry text (0: none), and whether this
  // reception is the first one its row holds.
  struct Found {
    std::int64_t beacon = 0;
    bool isFirstReception = false;
  };
  // A batch's entries against the stored beacons that share their keys.
  static constexpr std::size_t kNoEntry = static_cast<std::size_t>(-1);
  struct BatchMatches {
    std::vector<std::uint32_t> order;  // the entries in the order of their keys
    std::vector<std::pair<std::size_t, std::int64_t>> candidates;  // entry, beacon; by entry
    std::vector<std::size_t> sameKeyBefore;  // per entry, the one before with its key
  };
  BatchMatches MatchStored(const std::vector<std::int64_t>& keys);
  Found Compare(std::int64_t beacon, std::string_view text, const Reception& reception);
  void AddReception(std::int64_t beacon, const Reception& reception);
  void WriteRollups(RollupBatch& rollups);
  std::int64_t SatelliteId(const std::string& satId);

  std::string path_;
  std::unique_ptr<SQLite::Database> db_;
  SqliteBeaconKeys keys_;
  SQLite::Statement readBeacon_;
  SqliteBeaconRows rows_;
  SQLite::Statement insertReception_;
  SQLite::Statement countReception_;
  SQLite::Statement upsertRollup_;
  // Ids of names by table, as this archive has seen them.
  std::map<std::string, std::map<std::string, std::int64_t>> ids_;
  std::string lastSatId_;  // the satellite of the beacon before, as most are of one
  std::int64_t lastSatellite_ = 0;
};

// The archive's tables, made or brought up to this version; refuses what is
// no archive or is newer. Leaves the file untouched when it refuses.
// `broughtUpFrom`: the version an older archive had, else 0.
Failure PrepareSqliteSchema(SQLite::Database& db, ArchiveAccess access, int& broughtUpFrom);

}  // namespace orvinel
