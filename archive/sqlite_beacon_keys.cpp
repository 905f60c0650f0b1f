#include "sqlite_beacon_keys.h"

#include <algorithm>

#include "archive_schema.h"

namespace orvinel {

SqliteBeaconKeys::SqliteBeaconKeys(SQLite::Database& db)
    : find_(db, "SELECT key, beacon FROM beacon_keys WHERE key IN (" +
                    SqliteParameters(kKeysAStatement) + ") ORDER BY key, beacon"),
      addMany_(db, "INSERT INTO beacon_keys (key, beacon) VALUES " +
                       SqliteParameters(kKeysAStatement, "(?, ?)")),
      addOne_(db, "INSERT INTO beacon_keys (key, beacon) VALUES (?, ?)") {}

std::vector<std::pair<std::int64_t, std::int64_t>> SqliteBeaconKeys::Find(
    const std::vector<std::int64_t>& keys) {
  std::vector<std::pair<std::int64_t, std::int64_t>> found;
  Each(find_, keys,
       [&] { found.emplace_back(find_.getColumn(0).getInt64(), find_.getColumn(1).getInt64()); });
  return found;
}

template <typename Row>
void SqliteBeaconKeys::Each(SQLite::Statement& statement, const std::vector<std::int64_t>& values,
                            Row row) {
  for (std::size_t from = 0; from < values.size(); from += kKeysAStatement) {
    // The last statement repeats the last value where it has room to spare.
    for (std::size_t k = 0; k < kKeysAStatement; ++k)
      statement.bind(static_cast<int>(k + 1), values[std::min(from + k, values.size() - 1)]);
    while (statement.executeStep()) row();
    // A statement left in the middle of its rows would hold its snapshot
    // past the commit, and the next transaction would find the archive locked.
    statement.reset();
  }
}

void SqliteBeaconKeys::Add(const std::vector<std::pair<std::int64_t, std::int64_t>>& keys) {
  std::size_t from = 0;
  for (; from + kKeysAStatement <= keys.size(); from += kKeysAStatement) {
    for (std::size_t k = 0; k < kKeysAStatement; ++k) {
      addMany_.bind(static_cast<int>(2 * k + 1), keys[from + k].first);
      addMany_.bind(static_cast<int>(2 * k + 2), keys[from + k].second);
    }
    addMany_.exec();
    addMany_.reset();
  }
  for (; from < keys.size(); ++from) {
    addOne_.bind(1, keys[from].first);
    addOne_.bind(2, keys[from].second);
    addOne_.exec();
    addOne_.reset();
  }
}

}  // namespace orvinel
