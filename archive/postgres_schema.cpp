// The archive's tables on a PostgreSQL server, made by migrations from an
// empty database to the version this program writes. One program at a time
// makes them: the others wait on an advisory lock.
#include <string>

#include "archive.h"
#include "archive_schema.h"
#include "pg_result.h"
#include "postgres_archive.h"

namespace orvinel {
namespace {

// Version 1: as in a SQLite archive, with times in milliseconds since 1970
// (NULL where the reception time is no time) and a unique telemetry text.
std::string RecordsView(int channels) {
  return "CREATE VIEW records AS SELECT s.name AS satellite, "
         "to_timestamp(b.time_ms / 1000.0) AS time" +
         RecordsViewValues("b.", channels) +
         ", t.name AS station, b.receptions AS receptions "
         "FROM beacons b JOIN satellites s ON s.id = b.satellite "
         "JOIN stations t ON t.id = b.station;";
}

std::string VersionOne() {
  constexpr int kChannels = ChannelsOfVersion(1);
  const std::string values = ValueColumnDefinitions("double precision", false, kChannels);
  const std::string summaries = ValueColumnDefinitions("double precision", true, kChannels);
  return "CREATE TABLE satellites (id bigserial PRIMARY KEY, name text NOT NULL UNIQUE);"
         "CREATE TABLE stations (id bigserial PRIMARY KEY, name text NOT NULL UNIQUE);"
         "CREATE TABLE inputs (id bigserial PRIMARY KEY, name bytea NOT NULL UNIQUE);"
         "CREATE TABLE beacons (id bigserial PRIMARY KEY, satellite bigint NOT NULL, "
         "time_ms bigint, rx_time bytea NOT NULL, station bigint NOT NULL, "
         "input bigint NOT NULL, receptions integer NOT NULL" +
         values +
         ", text bytea NOT NULL UNIQUE, frame bytea NOT NULL);"
         "CREATE INDEX beacons_by_time ON beacons (satellite, time_ms);"
         "CREATE TABLE receptions (beacon bigint NOT NULL, station bigint NOT NULL, "
         "input bigint NOT NULL, rx_time bytea NOT NULL, "
         "PRIMARY KEY (beacon, station, input, rx_time));"
         "CREATE TABLE rollups (satellite bigint NOT NULL, level integer NOT NULL, "
         "start bigint NOT NULL, count bigint NOT NULL, first bigint NOT NULL, "
         "last bigint NOT NULL" +
         summaries + ", PRIMARY KEY (satellite, level, start));" + RecordsView(kChannels) +
         "CREATE TABLE orvinel_archive (version integer NOT NULL);"
         "INSERT INTO orvinel_archive VALUES (1);";
}

// From version `version` to the next: the next channel's columns, zero in
// the beacons before it, the view made again with it, the version.
std::string AfterVersion(int version) {
  return AddColumnsAfterVersion(version, "double precision") + "DROP VIEW records;" +
         RecordsView(ChannelsOfVersion(version + 1)) +
         "UPDATE orvinel_archive SET version = " + std::to_string(version + 1) + ";";
}

// The archive's tables and view: one of them in a database without an
// archive belongs to something else.
constexpr const char* kArchiveTables[] = {"satellites", "stations", "inputs", "beacons",
                                          "receptions", "rollups",  "records"};

}  // namespace

Failure PreparePostgresSchema(PGconn* connection, ArchiveAccess access, int& broughtUpFrom) {
  broughtUpFrom = 0;
  if (const Failure failure = PgRun(connection, "BEGIN")) return failure;
  const auto check = [connection, access, &broughtUpFrom]() -> Failure {
    if (const Failure failure = PgRun(connection, "SELECT pg_advisory_xact_lock(1330796110)"))
      return failure;
    std::string names = "'orvinel_archive'";
    for (const char* table : kArchiveTables) names += std::string(", '") + table + "'";
    const auto found =
        PgQuery(connection, "SELECT name FROM unnest(ARRAY[" + names +
                                "]) AS name WHERE to_regclass(quote_ident(name)) IS NOT NULL");
    if (!found.ok()) return found.failure();
    bool archive = false;
    std::string foreign;
    for (int row = 0; row < PQntuples(found.value().get()); ++row) {
      const std::string name = PQgetvalue(found.value().get(), row, 0);
      if (name == "orvinel_archive")
        archive = true;
      else
        foreign += (foreign.empty() ? "" : ", ") + name;
    }
    if (!archive) {
      if (!foreign.empty())
        return "the database holds tables that are not an Orvinel archive's (" + foreign +
               "); it was left as it is";
      if (access == ArchiveAccess::Read)
        return std::string("the database holds no Orvinel archive");
      return PgRun(connection, VersionOne());
    }
    const auto version = PgQuery(connection, "SELECT max(version) FROM orvinel_archive");
    if (!version.ok()) return version.failure();
    const int had = std::atoi(PQgetvalue(version.value().get(), 0, 0));
    if (const Failure newer = RefuseNewer(had)) return newer;
    if (access == ArchiveAccess::Read) return RefuseOlderForReading(had);
    // In the transaction: a step that fails leaves the older archive as it was.
    for (int step = had; step < kArchiveVersion; ++step)
      if (const Failure failure = PgRun(connection, AfterVersion(step))) return failure;
    if (had < kArchiveVersion) broughtUpFrom = had;
    return std::nullopt;
  };
  if (const Failure failure = check()) {
    PgRun(connection, "ROLLBACK");
    return failure;
  }
  return PgRun(connection, "COMMIT");
}

}  // namespace orvinel
