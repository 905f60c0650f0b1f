#pragma once

#include <SQLiteCpp/SQLiteCpp.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "archive.h"

namespace orvinel {

// One reception as the archive keeps it: ids of its station and input, and
// its time in milliseconds, or the time's text where that is no time.
struct Reception {
  std::int64_t station;
  std::int64_t input;
  std::optional<std::int64_t> time;
  const std::string& text;
};

// A reception time goes in as milliseconds where it is one, else as its bytes.
void BindReceptionTime(SQLite::Statement& statement, int index, const Reception& reception);

// The rows of a batch's new beacons, written many a statement: a statement
// each would cost more than its row. Ids are given as beacons come, so a
// beacon has its id before its row is written.
class SqliteBeaconRows {
 public:
  explicit SqliteBeaconRows(SQLite::Database& db);

  // Starts a batch: ids follow the archive's last beacon.
  void Start();
  // The id the beacon gets; its row is written by Write() at the latest.
  // The entry stays where it is until then.
  std::int64_t Add(const ArchiveEntry& entry, std::int64_t satellite, const Reception& reception);
  // Writes the rows added so far.
  void Write();

 private:
  static constexpr std::size_t kRowsAStatement = 64;
  struct Row {
    std::int64_t id;
    const ArchiveEntry* entry;
    std::int64_t satellite;
    std::int64_t station;
    std::int64_t input;
    std::optional<std::int64_t> time;
  };
  static void Bind(SQLite::Statement& statement, int& index, const Row& row);

  SQLite::Database& db_;
  SQLite::Statement many_;
  SQLite::Statement one_;
  std::vector<Row> pending_;
  std::int64_t nextId_ = 1;
};

}  // namespace orvinel
