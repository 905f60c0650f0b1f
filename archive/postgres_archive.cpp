/*
 * Keeps beacons in a PostgreSQL archive shared by several stations, over one libpq connection. Add
 * runs AddInTransaction up to kTries times, rolling back between attempts. Each attempt finds or
 * makes the ids of names, copies the batch into a temporary table, inserts the beacons whose text
 * is new, merges rollups of just those into the archive's and counts further receptions of known
 * beacons. Reads first call Ready; ReadBeacons streams rows to a callback, and Summarise folds
 * rollups, or beacons for fine buckets, into buckets.
 */
#include "postgres_archive.h"

#include <charconv>

#include "archive_schema.h"
#include "beacon_text.h"
#include "latin1.h"
#include "pg_connection.h"
#include "pg_result.h"
#include "rollup.h"
#include "server_secrets.h"
#include "utc_time.h"

namespace orvinel {

Failure PreparePostgresSchema(PGconn* connection, ArchiveAccess access, int& broughtUpFrom);

namespace {

// Add gives up after the third failed attempt, and at once on any failure that Retryable does not
// match.
constexpr int kTries = 3;  // a transaction two writers deadlocked in is tried again
// A reading (the History window, --from-archive) never waits on a server for ever.
constexpr int kReadingTimeoutMilliseconds = 60000;

// to_chars gives the shortest text that reads back as the same double, and 32 characters hold the
// longest such text.
void AppendNumber(std::string& line, double value) {
  char text[32];
  const auto end = std::to_chars(text, text + sizeof text, value).ptr;  // shortest, exact
  line.append(text, end);
}

void AppendInteger(std::string& line, std::int64_t value) {
  line += std::to_string(value);
}

// Leaves 0 for text holding no number, such as the empty text libpq gives for NULL.
double NumberOf(const char* text) {
  double value = 0;
  std::from_chars(text, text + std::char_traits<char>::length(text), value);
  return value;
}

// bytea comes in its escaped text form; PQunescapeBytea decodes it into a libpq buffer, which is
// copied out and then freed.
std::string BytesOf(const PGresult* result, int row, int column) {
  std::size_t length = 0;
  unsigned char* bytes = PQunescapeBytea(
      reinterpret_cast<const unsigned char*>(PQgetvalue(result, row, column)), &length);
  std::string out(reinterpret_cast<const char*>(bytes), length);
  PQfreemem(bytes);
  return out;
}

// Valid UTF-8 is kept as it is; anything else is read as Latin-1 and converted.
std::string Utf8Name(const std::string& name) {
  return IsUtf8(name) ? name : Latin1ToUtf8(name);
}

// The id of a name in one of the name tables, made when missing.
Result<std::int64_t> IdOf(PGconn* connection, const std::string& table, const PgParam& name) {
  // RETURNING answers a row only when this insert made the name; a name already there gives none,
  // and the SELECT reads its id. The table name is written into the statement, and the calls here
  // give stations, inputs or satellites.
  const auto added = PgQuery(
      connection,
      "INSERT INTO " + table + " (name) VALUES ($1) ON CONFLICT (name) DO NOTHING RETURNING id",
      {name});
  if (!added.ok()) return Result<std::int64_t>::Failed(*added.failure());
  if (PQntuples(added.value().get()) == 1)
    return std::int64_t{std::atoll(PQgetvalue(added.value().get(), 0, 0))};
  const auto found = PgQuery(connection, "SELECT id FROM " + table + " WHERE name = $1", {name});
  if (!found.ok()) return Result<std::int64_t>::Failed(*found.failure());
  return std::int64_t{std::atoll(PQgetvalue(found.value().get(), 0, 0))};
}

// COPY ... FROM STDIN of rows in the text format.
Failure Copy(PGconn* connection, const std::string& sql, const std::string& rows) {
  const PgResult started(PQexec(connection, sql.c_str()), PQclear);
  // Anything but COPY_IN means the server refused the COPY, so no data is sent.
  if (!started || PQresultStatus(started.get()) != PGRES_COPY_IN) return PgWords(connection);
  // Pieces of at most 1 MiB keep each length inside the int that PQputCopyData takes: 2.5 MiB of
  // rows go as 1, 1 and 0.5 MiB.
  constexpr std::size_t kPiece = 1 << 20;
  for (std::size_t at = 0; at < rows.size(); at += kPiece) {
    const std::size_t size = std::min(kPiece, rows.size() - at);
    if (PQputCopyData(connection, rows.data() + at, static_cast<int>(size)) != 1)
      return PgWords(connection);
  }
  if (PQputCopyEnd(connection, nullptr) != 1) return PgWords(connection);
  Failure failure;
  // Results are read until null, which ends the COPY and leaves the connection free for the next
  // statement; only the first error is kept.
  while (PGresult* result = PQgetResult(connection)) {
    if (PQresultStatus(result) != PGRES_COMMAND_OK && !failure)
      failure = std::string(PQresultErrorMessage(result));
    PQclear(result);
  }
  return failure;
}

// Adds the batch's new beacons (station $1, input $2) in the order of their
// texts, so two writers meet the same beacons in the same order and never
// wait for each other in a circle; answers each added beacon's satellite,
// time and values.
std::string AddSql() {
  // Of a text repeated in the batch, DISTINCT ON keeps the row with the lowest seq, which is the
  // earliest entry. AddInTransaction reads the answer by position: satellite, then time_ms, then
  // channels from 1.
  return "INSERT INTO beacons (satellite, time_ms, rx_time, station, input, receptions, " +
         ValueColumns() + ", text, frame) SELECT satellite, time_ms, rx_time, $1, $2, 1, " +
         ValueColumns() +
         ", text, frame FROM (SELECT DISTINCT ON (text) * FROM incoming ORDER BY text, seq) "
         "AS first ORDER BY text ON CONFLICT (text) DO NOTHING RETURNING satellite, time_ms, " +
         ValueColumns();
}

// Adds a batch's rollups (in the table incoming_rollups) to the archive's.
std::string AddRollupsSql() {
  // On a key already there, counts and sums add, first and last widen, and each least and greatest
  // is kept, as Rollup::Merge does. SELECT * needs incoming_rollups to have the rollups' columns
  // in their order.
  std::string updates =
      "count = rollups.count + excluded.count, first = least(rollups.first, excluded.first), "
      "last = greatest(rollups.last, excluded.last)";
  for (int k = 1; k < kChannelCount; ++k) {
    const std::string key(Channel(k).jsonKey);
    updates += ", min_" + key + " = least(rollups.min_" + key + ", excluded.min_" + key +
               "), max_" + key + " = greatest(rollups.max_" + key + ", excluded.max_" + key +
               "), sum_" + key + " = rollups.sum_" + key + " + excluded.sum_" + key;
  }
  return "INSERT INTO rollups SELECT * FROM incoming_rollups ORDER BY satellite, level, start "
         "ON CONFLICT (satellite, level, start) DO UPDATE SET " +
         updates;
}

// Matches the server's words for a deadlock or a serialisation failure, which a fresh attempt of
// the same transaction can get past.
bool Retryable(const std::string& words) {
  return words.find("deadlock detected") != std::string::npos ||
         words.find("could not serialize") != std::string::npos;
}

}  // namespace

Result<std::unique_ptr<Archive>> PostgresArchive::Open(const std::string& uri,
                                                       ArchiveAccess access) {
  const std::string name = ArchiveName(uri);
  const Result<PGconn*> connected = PgConnect(uri);
  if (!connected.ok())
    return Result<std::unique_ptr<Archive>>::Failed(name + ": " + *connected.failure());
  PGconn* connection = connected.value();
  // The archive owns the connection from here, so each failure return below closes it.
  std::unique_ptr<Archive> archive(new PostgresArchive(name, connection));
  if (access == ArchiveAccess::Read)
    PgRun(connection, "SET statement_timeout = " + std::to_string(kReadingTimeoutMilliseconds));
  int broughtUpFrom = 0;
  if (const Failure refused = PreparePostgresSchema(connection, access, broughtUpFrom))
    return Result<std::unique_ptr<Archive>>::Failed(name + ": " + WithoutSecrets(*refused, uri));
  if (broughtUpFrom > 0) archive->SetBroughtUp(BroughtUpText(broughtUpFrom));
  return Result<std::unique_ptr<Archive>>(std::move(archive));
}

PostgresArchive::PostgresArchive(std::string name, PGconn* connection)
    : name_(std::move(name)), connection_(connection) {}

PostgresArchive::~PostgresArchive() {
  PQfinish(connection_);
}

// An open connection is used as it is; otherwise PQreset reconnects once with the same parameters,
// and the new session asks for UTF8 again.
Failure PostgresArchive::Ready() {
  if (PQstatus(connection_) == CONNECTION_OK) return std::nullopt;
  PQreset(connection_);
  if (PQstatus(connection_) != CONNECTION_OK) return PgWords(connection_);
  PQsetClientEncoding(connection_, "UTF8");
  return std::nullopt;
}

Failure PostgresArchive::AddRollups(RollupBatch& rollups) {
  // One COPY and one statement: a batch touches thousands of rollups.
  std::string rows;
  // Rows files the stretches still open, which is why the batch is not const. Each row holds
  // satellite, level, start, count, first and last, then per channel least, greatest and sum, the
  // order Summarise reads by position: two value channels give 12 fields.
  for (const auto& [key, rollup] : rollups.Rows()) {
    const auto& [satellite, level, start] = key;
    for (const std::int64_t value :
         {satellite, std::int64_t{level}, start, rollup.count, rollup.first, rollup.last}) {
      AppendInteger(rows, value);
      rows += '\t';
    }
    for (std::size_t k = 0; k < rollup.sum.size(); ++k)
      for (const double value : {rollup.minimum[k], rollup.maximum[k], rollup.sum[k]}) {
        AppendNumber(rows, value);
        rows += '\t';
      }
    // Every field was followed by a tab, so the last tab becomes the line's end.
    rows.back() = '\n';
  }
  if (rows.empty()) return std::nullopt;
  // ON COMMIT DROP ties the table to the transaction AddInTransaction began, so each attempt makes
  // its own.
  if (const Failure failure =
          PgRun(connection_, "CREATE TEMP TABLE incoming_rollups (LIKE rollups) ON COMMIT DROP"))
    return failure;
  if (const Failure failure = Copy(connection_, "COPY incoming_rollups FROM STDIN", rows))
    return failure;
  return PgRun(connection_, AddRollupsSql());
}

Result<AddCounts> PostgresArchive::Add(const std::vector<ArchiveEntry>& entries,
                                       const ReceptionSource& source) {
  Failure failure;
  AddCounts counts;
  // Each attempt starts from a ready connection and zero counts; a connection that cannot be made
  // ready ends Add without another try.
  for (int attempt = 0; attempt < kTries; ++attempt) {
    failure = Ready();
    if (failure) break;
    counts = {};
    failure = AddInTransaction(entries, source, counts);
    if (!failure) return counts;
    PgRun(connection_, "ROLLBACK");
    if (!Retryable(*failure)) break;
  }
  return Result<AddCounts>::Failed(name_ + ": " + *failure);
}

Failure PostgresArchive::AddInTransaction(const std::vector<ArchiveEntry>& entries,
                                          const ReceptionSource& source, AddCounts& counts) {
  if (const Failure failure = PgRun(connection_, "BEGIN")) return failure;
  // Room to sort a batch by text in memory rather than in files.
  if (const Failure failure = PgRun(connection_, "SET LOCAL work_mem = '64MB'")) return failure;
  // Ids are found or made inside the transaction, so a rollback also undoes a name made here.
  const auto station = IdOf(connection_, "stations", {Utf8Name(source.station)});
  if (!station.ok()) return station.failure();
  const auto input = IdOf(connection_, "inputs", {source.input, true});
  if (!input.ok()) return input.failure();
  std::map<std::string, std::int64_t> satellites;
  std::string rows;
  for (std::size_t e = 0; e < entries.size(); ++e) {
    const TlmRecord& record = entries[e].record;
    auto satellite = satellites.find(record.SatId);
    if (satellite == satellites.end()) {
      const auto id = IdOf(connection_, "satellites", {Latin1ToUtf8(record.SatId)});
      if (!id.ok()) return id.failure();
      satellite = satellites.emplace(record.SatId, id.value()).first;
    }
    // seq is the entry's place in the batch; AddSql uses it to keep the earliest of a repeated
    // text.
    AppendInteger(rows, static_cast<std::int64_t>(e));
    rows += '\t';
    AppendInteger(rows, satellite->second);
    rows += '\t';
    // A reception time that is no time goes in as \N, COPY's NULL; the beacon is kept but makes no
    // rollup.
    if (const auto time = MillisecondsFromUtcText(record.RxTime))
      AppendInteger(rows, *time);
    else
      rows += "\\N";
    rows += '\t';
    AppendCopyBytes(rows, record.RxTime);
    for (int k = 1; k < kChannelCount; ++k) {
      rows += '\t';
      AppendNumber(rows, record.Value(k));
    }
    rows += '\t';
    AppendCopyBytes(rows, BeaconText(entries[e].frame));
    rows += '\t';
    AppendCopyBytes(rows, entries[e].frame);
    rows += '\n';
  }
  std::string columns;
  for (int k = 1; k < kChannelCount; ++k)
    columns += ", " + std::string(Channel(k).jsonKey) + " double precision";
  if (const Failure failure =
          PgRun(connection_,
                "CREATE TEMP TABLE incoming (seq integer, satellite bigint, time_ms bigint, "
                "rx_time bytea" +
                    columns + ", text bytea, frame bytea) ON COMMIT DROP"))
    return failure;
  if (const Failure failure = Copy(connection_, "COPY incoming FROM STDIN", rows)) return failure;

  const PgParam stationId{std::to_string(station.value())};
  const PgParam inputId{std::to_string(input.value())};
  const auto added = PgQuery(connection_, AddSql(), {stationId, inputId});
  if (!added.ok()) return added.failure();
  const PGresult* answer = added.value().get();
  // Entries not added were either already archived or repeat an earlier text of the batch: 10
  // entries with 9 texts, 3 of them archived, give 6 added and 4 already there.
  counts.added = PQntuples(answer);
  counts.alreadyThere = static_cast<std::int64_t>(entries.size()) - counts.added;
  RollupBatch rollups;
  ChannelValues values{};
  for (int row = 0; row < PQntuples(answer); ++row) {
    if (PQgetisnull(answer, row, 1)) continue;  // no time, no rollup
    for (int k = 1; k < kChannelCount; ++k)
      values[static_cast<std::size_t>(k - 1)] = NumberOf(PQgetvalue(answer, row, 1 + k));
    rollups.Add(std::atoll(PQgetvalue(answer, row, 0)), std::atoll(PQgetvalue(answer, row, 1)),
                values);
  }
  // Rollups take only the beacons this batch added, so a beacon received again never counts twice
  // in them.
  if (const Failure failure = AddRollups(rollups)) return failure;

  // Receptions other than those the beacons' rows hold; one read again is none.
  if (counts.alreadyThere > 0)
    if (const Failure failure = PgRun(
            connection_,
            "WITH added AS (INSERT INTO receptions (beacon, station, input, rx_time) "
            "SELECT b.id, $1, $2, i.rx_time FROM incoming i JOIN beacons b ON b.text = i.text "
            "WHERE NOT (b.station = $1 AND b.input = $2 AND b.rx_time = i.rx_time) "
            "ORDER BY b.id ON CONFLICT DO NOTHING RETURNING beacon) "
            "UPDATE beacons b SET receptions = b.receptions + a.n FROM (SELECT beacon, count(*) "
            "AS n FROM added GROUP BY beacon) a WHERE b.id = a.beacon",
            {stationId, inputId}))
      return failure;
  // Beacons, rollups and receptions become visible together; a failed COMMIT is returned like any
  // other step, so Add rolls back and may try the batch again.
  return PgRun(connection_, "COMMIT");
}

Failure PostgresArchive::ReadBeacons(const BeaconFilter& filter,
                                     const std::function<bool(const ArchivedBeacon&)>& each) {
  if (const Failure failure = Ready()) return name_ + ": " + *failure;
  std::string sql = "SELECT s.name, b.rx_time, t.name, b.receptions, " + ValueColumns("b.") +
                    " FROM beacons b JOIN satellites s ON s.id = b.satellite "
                    "JOIN stations t ON t.id = b.station WHERE true";
  std::vector<PgParam> params;
  // Each call appends a parameter and answers its placeholder, $1 for the first and $2 for the
  // second, which keeps the text and the list in step.
  const auto bound = [&params](std::string value) {
    params.push_back({std::move(value)});
    return "$" + std::to_string(params.size());
  };
  if (filter.satellite) sql += " AND s.name = " + bound(Latin1ToUtf8(*filter.satellite));
  // since is inclusive and until exclusive; a beacon without a time matches neither bound, and
  // when there is no bound it comes last.
  if (filter.since) sql += " AND b.time_ms >= " + bound(std::to_string(*filter.since));
  if (filter.until) sql += " AND b.time_ms < " + bound(std::to_string(*filter.until));
  sql += " ORDER BY b.time_ms NULLS LAST, b.id";
  std::vector<const char*> values;
  for (const PgParam& param : params) values.push_back(param.value.c_str());
  if (PQsendQueryParams(connection_, sql.c_str(), static_cast<int>(values.size()), nullptr,
                        values.data(), nullptr, nullptr, 0) != 1)
    return name_ + ": " + PgWords(connection_);
  // Set right after the send and before the first PQgetResult, as libpq requires.
  PQsetSingleRowMode(connection_);  // row by row: an archive of any size in little memory
  Failure failure;
  bool wanted = true;
  ArchivedBeacon beacon;
  // Every result is read until null even after the callback answers false, so the connection ends
  // idle; later rows are only cleared.
  while (PGresult* result = PQgetResult(connection_)) {
    const PgResult owned(result, PQclear);
    const ExecStatusType status = PQresultStatus(result);
    // Each row arrives as PGRES_SINGLE_TUPLE, and a final PGRES_TUPLES_OK ends the set; any other
    // status is a failure, and only the first is kept.
    if (status == PGRES_SINGLE_TUPLE && wanted && !failure) {
      const std::string satellite = PQgetvalue(result, 0, 0);
      beacon.record.SatId = Utf8ToLatin1(satellite).value_or(satellite);
      beacon.record.RxTime = BytesOf(result, 0, 1);
      beacon.station = PQgetvalue(result, 0, 2);
      beacon.receptions = std::atoll(PQgetvalue(result, 0, 3));
      for (int k = 1; k < kChannelCount; ++k)
        beacon.record.Value(k) = NumberOf(PQgetvalue(result, 0, 3 + k));
      wanted = each(beacon);
    } else if (status != PGRES_SINGLE_TUPLE && status != PGRES_TUPLES_OK && !failure) {
      failure = name_ + ": " + PQresultErrorMessage(result);
    }
  }
  return failure;
}

Result<std::vector<std::string>> PostgresArchive::Satellites() {
  if (const Failure failure = Ready())
    return Result<std::vector<std::string>>::Failed(name_ + ": " + *failure);
  // The server orders the UTF-8 names; each is then turned back into Latin-1 where it can be.
  const auto names = PgQuery(connection_, "SELECT name FROM satellites ORDER BY name");
  if (!names.ok()) return Result<std::vector<std::string>>::Failed(name_ + ": " + *names.failure());
  std::vector<std::string> out;
  for (int row = 0; row < PQntuples(names.value().get()); ++row) {
    const std::string name = PQgetvalue(names.value().get(), row, 0);
    out.push_back(Utf8ToLatin1(name).value_or(name));
  }
  return out;
}

Result<std::vector<SummaryBucket>> PostgresArchive::Summarise(const SummaryQuery& query) {
  using Buckets = Result<std::vector<SummaryBucket>>;
  if (const Failure unknown = UnknownChannel(query)) return Buckets::Failed(*unknown);
  if (const Failure failure = Ready()) return Buckets::Failed(name_ + ": " + *failure);
  BucketFolder folder(query);
  const int level = RollupLevelFor(query);
  const PgParam satellite{Latin1ToUtf8(query.satellite)};
  const PgParam until{std::to_string(query.until)};
  Rollup rollup;
  if (level < 0) {
    // Buckets finer than every rollup: the beacons themselves, few by then.
    const auto beacons =
        PgQuery(connection_,
                "SELECT b.time_ms, " + ValueColumns("b.") +
                    " FROM beacons b JOIN satellites s ON s.id = b.satellite WHERE s.name = $1 AND "
                    "b.time_ms >= $2 AND b.time_ms < $3",
                {satellite, {std::to_string(query.from)}, until});
    if (!beacons.ok()) return Buckets::Failed(name_ + ": " + *beacons.failure());
    ChannelValues values{};
    for (int row = 0; row < PQntuples(beacons.value().get()); ++row) {
      for (int k = 1; k < kChannelCount; ++k)
        values[static_cast<std::size_t>(k - 1)] =
            NumberOf(PQgetvalue(beacons.value().get(), row, k));
      const std::int64_t time = std::atoll(PQgetvalue(beacons.value().get(), row, 0));
      // Each beacon becomes a rollup of one, reset so that Add takes its values as least, greatest
      // and sum.
      rollup = Rollup{};
      rollup.Add(time, values);
      folder.Take(time, rollup);
    }
    return folder.Buckets();
  }
  // Starting at RollupStart(query.from, level) lets in the stretch that holds from, which
  // BucketFolder puts in the first bucket: from 1000000 ms at level 0 reads from 960000.
  const auto rows = PgQuery(
      connection_,
      "SELECT r.* FROM rollups r JOIN satellites s ON s.id = r.satellite WHERE s.name = $1 AND "
      "r.level = $2 AND r.start >= $3 AND r.start < $4 ORDER BY r.start",
      {satellite,
       {std::to_string(level)},
       {std::to_string(RollupStart(query.from, level))},
       until});
  if (!rows.ok()) return Buckets::Failed(name_ + ": " + *rows.failure());
  const PGresult* result = rows.value().get();
  for (int row = 0; row < PQntuples(result); ++row) {
    // r.* is read by position: start is column 2, and count, first and last are columns 3 to 5.
    rollup.count = std::atoll(PQgetvalue(result, row, 3));
    rollup.first = std::atoll(PQgetvalue(result, row, 4));
    rollup.last = std::atoll(PQgetvalue(result, row, 5));
    for (std::size_t k = 0; k < rollup.sum.size(); ++k) {
      // Each channel has three columns, starting at 6: the second value channel, k = 1, reads
      // columns 9, 10 and 11.
      const int column = 6 + 3 * static_cast<int>(k);
      rollup.minimum[k] = NumberOf(PQgetvalue(result, row, column));
      rollup.maximum[k] = NumberOf(PQgetvalue(result, row, column + 1));
      rollup.sum[k] = NumberOf(PQgetvalue(result, row, column + 2));
    }
    folder.Take(std::atoll(PQgetvalue(result, row, 2)), rollup);
  }
  return folder.Buckets();
}

}  // namespace orvinel
