// The archive's tables in SQLite, made by migrations from version 0 (an
// empty file) to the version this program writes.
#include <sqlite3.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <thread>

#include "archive_schema.h"
#include "sqlite_archive.h"

namespace orvinel {
namespace {

constexpr int kApplicationId = 0x4F52564E;  // "ORVN" in the file's header

// The view over the beacons of an archive of `channels` channels.
std::string RecordsView(int channels) {
  return "CREATE VIEW records AS SELECT s.name AS satellite, "
         "CASE WHEN typeof(b.time) = 'integer' "
         "THEN strftime('%Y-%m-%d %H:%M:%S', b.time / 1000, 'unixepoch') "
         "ELSE CAST(b.time AS TEXT) END AS time" +
         RecordsViewValues("b.", channels) +
         ", t.name AS station, b.receptions AS receptions "
         "FROM beacons b JOIN satellites s ON s.id = b.satellite "
         "JOIN stations t ON t.id = b.station;";
}

// Version 1: beacons once each, their receptions, the rollups and the view.
std::string VersionOne() {
  constexpr int kChannels = ChannelsOfVersion(1);
  const std::string values = ValueColumnDefinitions("REAL", false, kChannels);
  const std::string summaries = ValueColumnDefinitions("REAL", true, kChannels);
  return
      // Names are kept once; beacons and receptions refer to them.
      "CREATE TABLE satellites (id INTEGER PRIMARY KEY, name TEXT NOT NULL UNIQUE);"
      "CREATE TABLE stations (id INTEGER PRIMARY KEY, name TEXT NOT NULL UNIQUE);"
      "CREATE TABLE inputs (id INTEGER PRIMARY KEY, name BLOB NOT NULL UNIQUE);"
      // time: milliseconds since 1970 UTC of the first reception, or the
      // reception time's bytes where they are no time.
      "CREATE TABLE beacons (id INTEGER PRIMARY KEY, satellite INTEGER NOT NULL, "
      "time NOT NULL, station INTEGER NOT NULL, input INTEGER NOT NULL, "
      "receptions INTEGER NOT NULL" +
      values +
      ", frame BLOB NOT NULL);"
      // A hash of each beacon's telemetry text, which its frame holds; equal
      // texts are one beacon. A table of its own rather than an index, so a
      // batch can add its keys in their order rather than the beacons'.
      "CREATE TABLE beacon_keys (key INTEGER NOT NULL, beacon INTEGER NOT NULL, "
      "PRIMARY KEY (key, beacon)) WITHOUT ROWID;"
      "CREATE INDEX beacons_by_time ON beacons (satellite, time);"
      // The receptions after a beacon's first, which the beacon's row holds.
      "CREATE TABLE receptions (beacon INTEGER NOT NULL, station INTEGER NOT NULL, "
      "input INTEGER NOT NULL, time NOT NULL, "
      "PRIMARY KEY (beacon, station, input, time)) WITHOUT ROWID;"
      "CREATE TABLE rollups (satellite INTEGER NOT NULL, level INTEGER NOT NULL, "
      "start INTEGER NOT NULL, count INTEGER NOT NULL, first INTEGER NOT NULL, "
      "last INTEGER NOT NULL" +
      summaries + ", PRIMARY KEY (satellite, level, start)) WITHOUT ROWID;" +
      RecordsView(kChannels);
}

// From version `version` to the next: the next channel's columns, zero in
// the beacons before it, and the view with it.
std::string AfterVersion(int version) {
  return AddColumnsAfterVersion(version, "REAL") + "DROP VIEW records;" +
         RecordsView(ChannelsOfVersion(version + 1));
}

int IntegerOf(SQLite::Database& db, const char* query) {
  return db.execAndGet(query).getInt();
}

// The switch to the log needs the file to itself, and SQLite does not wait
// for that as it waits for a lock: a second program making the same new
// archive tries again for a while.
void UseWriteAheadLog(SQLite::Database& db) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
  for (;;) {
    try {
      db.exec("PRAGMA journal_mode = WAL");
      return;
    } catch (const SQLite::Exception& error) {
      if (error.getErrorCode() != SQLITE_BUSY || std::chrono::steady_clock::now() > deadline) throw;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
}

}  // namespace

Failure PrepareSqliteSchema(SQLite::Database& db, ArchiveAccess access, int& broughtUpFrom) {
  broughtUpFrom = 0;
  // Read first, in one snapshot (another program may be making the
  // archive): a file refused is never written to.
  db.exec("BEGIN");
  const int applicationId = IntegerOf(db, "PRAGMA application_id");
  const int objects = IntegerOf(db, "SELECT count(*) FROM sqlite_master");
  db.exec("COMMIT");
  if (applicationId != kApplicationId && (applicationId != 0 || objects != 0))
    return std::string("it is a SQLite database but no Orvinel archive; it was left as it is");
  const int found = IntegerOf(db, "PRAGMA user_version");
  if (const Failure newer = RefuseNewer(found)) return newer;
  if (access == ArchiveAccess::Read) {
    if (objects == 0) return Failure("it is an empty SQLite database: no archive");
    return RefuseOlderForReading(found);
  }

  UseWriteAheadLog(db);
  // Another program may be making the same archive: the version is read
  // again under the write lock.
  SQLite::Transaction transaction(db, SQLite::TransactionBehavior::IMMEDIATE);
  const int version = IntegerOf(db, "PRAGMA user_version");
  if (const Failure newer = RefuseNewer(version)) return newer;
  // One transaction: a step that fails leaves the older archive as it was.
  if (version < 1) db.exec(VersionOne());
  for (int step = std::max(version, 1); step < kArchiveVersion; ++step) db.exec(AfterVersion(step));
  if (version >= 1 && version < kArchiveVersion) broughtUpFrom = version;
  if (version < kArchiveVersion) {
    db.exec("PRAGMA application_id = " + std::to_string(kApplicationId));
    db.exec("PRAGMA user_version = " + std::to_string(kArchiveVersion));
  }
  transaction.commit();
  return std::nullopt;
}

}  // namespace orvinel
