#pragma once

#include <SQLiteCpp/SQLiteCpp.h>

#include <map>
#include <memory>
#include <string>

#include "archive.h"
#include "rollup.h"

namespace orvinel {

// The archive in one SQLite file: write-ahead logging and a busy timeout,
// so a window and tools can write to it at once.
class SqliteArchive : public Archive {
 public:
  // Opens the file, or makes it; refuses a file that is no archive or one
  // of a newer version, without writing to it.
  static Result<std::unique_ptr<Archive>> Open(const std::string& path);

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
  // The beacon with this frame's telemetry text, or 0.
  std::int64_t FindBeacon(const std::string& frame);
  void WriteRollups(const RollupBatch& rollups);

  std::string path_;
  std::unique_ptr<SQLite::Database> db_;
  SQLite::Statement findBeacon_;
  SQLite::Statement insertBeacon_;
  SQLite::Statement insertReception_;
  SQLite::Statement countReception_;
  SQLite::Statement upsertRollup_;
  // Ids of names by table, as this archive has seen them.
  std::map<std::string, std::map<std::string, std::int64_t>> ids_;
};

// The archive's tables, made or brought up to this version; refuses what is
// no archive or is newer. Leaves the file untouched when it refuses.
Failure PrepareSqliteSchema(SQLite::Database& db);

}  // namespace orvinel
