/*
 * Queues the row of each new beacon with an id given at once, and writes the queue to the beacons
 * table. A full queue of 64 rows goes in one statement; a shorter remainder goes one row a
 * statement. Start reads the next free id, Add queues a row and writes whenever the queue fills,
 * and Write sends what is left. Queued rows point at the caller's entries, so those entries must
 * stay in place until the next Write.
 */
#include "sqlite_beacon_rows.h"

#include "archive_schema.h"

namespace orvinel {
namespace {

// Each tuple takes id, satellite, time, station and input, then kChannelCount - 1 values and the
// frame, with receptions fixed at 1; Bind must bind in exactly this order.
std::string InsertBeaconsSql(std::size_t rows) {
  const std::string row = "(?, ?, ?, ?, ?, 1, " +
                          SqliteParameters(static_cast<std::size_t>(kChannelCount - 1)) + ", ?)";
  return "INSERT INTO beacons (id, satellite, time, station, input, receptions, " + ValueColumns() +
         ", frame) VALUES " + SqliteParameters(rows, row);
}

}  // namespace

void BindReceptionTime(SQLite::Statement& statement, int index, const Reception& reception) {
  // A parsed time binds as milliseconds, else the text binds as a blob of its bytes.
  if (reception.time)
    statement.bind(index, *reception.time);
  else
    statement.bind(index, reception.text.data(), static_cast<int>(reception.text.size()));
}

SqliteBeaconRows::SqliteBeaconRows(SQLite::Database& db)
    : db_(db), many_(db, InsertBeaconsSql(kRowsAStatement)), one_(db, InsertBeaconsSql(1)) {}

void SqliteBeaconRows::Start() {
  pending_.clear();
  // An empty table gives 1; with 41 as the largest id, the batch starts at 42.
  nextId_ = db_.execAndGet("SELECT coalesce(max(id), 0) + 1 FROM beacons").getInt64();
}

std::int64_t SqliteBeaconRows::Add(const ArchiveEntry& entry, std::int64_t satellite,
                                   const Reception& reception) {
  pending_.push_back(
      {nextId_, &entry, satellite, reception.station, reception.input, reception.time});
  // The write happens exactly at 64, so Write takes its one-statement branch; the id below is
  // still the one just queued.
  if (pending_.size() == kRowsAStatement) Write();
  return nextId_++;
}

void SqliteBeaconRows::Write() {
  const auto run = [](SQLite::Statement& statement) {
    statement.exec();
    statement.reset();
  };
  // Only a queue of exactly kRowsAStatement fits many_; anything shorter runs one_ once per row,
  // and an empty queue runs nothing.
  if (pending_.size() == kRowsAStatement) {
    // The index runs on through all 64 tuples, since the statement numbers its parameters from 1
    // across every tuple.
    int index = 0;
    for (const Row& row : pending_) Bind(many_, index, row);
    run(many_);
  } else {
    for (const Row& row : pending_) {
      int index = 0;
      Bind(one_, index, row);
      run(one_);
    }
  }
  // This is reached only when every exec succeeded; a throw leaves the queue as it was.
  pending_.clear();
}

void SqliteBeaconRows::Bind(SQLite::Statement& statement, int& index, const Row& row) {
  const TlmRecord& record = row.entry->record;
  statement.bind(++index, row.id);
  statement.bind(++index, row.satellite);
  // A temporary reception whose text is the record's RxTime, so a row without a parsed time keeps
  // its telemetry time text.
  BindReceptionTime(statement, ++index, {row.station, row.input, row.time, record.RxTime});
  statement.bind(++index, row.station);
  statement.bind(++index, row.input);
  // Channels 1 to kChannelCount - 1, the same count InsertBeaconsSql leaves places for.
  for (int k = 1; k < kChannelCount; ++k) statement.bind(++index, record.Value(k));
  statement.bind(++index, row.entry->frame.data(), static_cast<int>(row.entry->frame.size()));
}

}  // namespace orvinel
