#pragma once

#include <SQLiteCpp/SQLiteCpp.h>

#include <cstdint>
#include <utility>
#include <vector>

namespace orvinel {

// The table that finds beacons by a hash of their telemetry text. A batch
// looks its keys up, and adds them, many a statement and in the keys' order:
// each then finds the pages where the one before left them, which in a large
// archive keeps a batch from touching pages all over the file.
class SqliteBeaconKeys {
 public:
  explicit SqliteBeaconKeys(SQLite::Database& db);

  // The beacons whose keys are among `keys` (ascending, each once), as
  // (key, beacon) pairs in the keys' order.
  std::vector<std::pair<std::int64_t, std::int64_t>> Find(const std::vector<std::int64_t>& keys);
  // Adds (key, beacon) pairs, in the keys' order.
  void Add(const std::vector<std::pair<std::int64_t, std::int64_t>>& keys);

 private:
  static constexpr std::size_t kKeysAStatement = 256;
  // Runs `statement` over `values` (ascending, each once), calling `row`
  // for each row it gives.
  template <typename Row>
  void Each(SQLite::Statement& statement, const std::vector<std::int64_t>& values, Row row);

  SQLite::Statement find_;
  SQLite::Statement addMany_;
  SQLite::Statement addOne_;
};

}  // namespace orvinel
