#include "sqlite_archive.h"

#include <algorithm>
#include <numeric>

#include "archive_schema.h"
#include "beacon_text.h"
#include "latin1.h"
#include "sqlite_file.h"
#include "sqlite_guard.h"
#include "utc_time.h"

namespace orvinel {
namespace {

std::string UpsertRollupSql() {
  std::string columns = "satellite, level, start, count, first, last";
  std::string updates =
      "count = count + excluded.count, first = min(first, excluded.first), "
      "last = max(last, excluded.last)";
  for (int k = 1; k < kChannelCount; ++k) {
    const std::string key(Channel(k).jsonKey);
    columns += ", min_" + key + ", max_" + key + ", sum_" + key;
    updates += ", min_" + key + " = min(min_" + key + ", excluded.min_" + key + "), max_" + key +
               " = max(max_" + key + ", excluded.max_" + key + "), sum_" + key + " = sum_" + key +
               " + excluded.sum_" + key;
  }
  return "INSERT INTO rollups (" + columns + ") VALUES (" +
         SqliteParameters(6 + 3 * (kChannelCount - 1)) +
         ") ON CONFLICT (satellite, level, start) DO UPDATE SET " + updates;
}

std::string TimeText(const SQLite::Column& column) {
  if (column.isInteger())
    return UtcTextFromMilliseconds(static_cast<std::uint64_t>(column.getInt64()));
  return std::string(static_cast<const char*>(column.getBlob()),
                     static_cast<std::size_t>(column.getBytes()));
}

std::string Latin1Of(const std::string& utf8) {
  return Utf8ToLatin1(utf8).value_or(utf8);
}

// Names of stations come from people: UTF-8, or else taken as ISO 8859-1.
std::string Utf8Name(const std::string& name) {
  return IsUtf8(name) ? name : Latin1ToUtf8(name);
}

}  // namespace

Result<std::unique_ptr<Archive>> SqliteArchive::Open(const std::string& path,
                                                     ArchiveAccess access) {
  using Opened = Result<std::unique_ptr<Archive>>;
  Result<std::unique_ptr<SQLite::Database>> db = OpenSqliteFile(path, access);
  if (!db.ok()) return Opened::Failed(*db.failure());
  std::unique_ptr<Archive> archive;
  const Failure failure = Guarded([&]() -> Failure {
    int broughtUpFrom = 0;
    if (const Failure refused = PrepareSqliteSchema(*db.value(), access, broughtUpFrom))
      return refused;
    archive.reset(new SqliteArchive(path, std::move(db.value())));
    if (broughtUpFrom > 0) archive->SetBroughtUp(BroughtUpText(broughtUpFrom));
    return std::nullopt;
  });
  if (failure) return Opened::Failed(path + ": " + *failure);
  return Opened(std::move(archive));
}

SqliteArchive::SqliteArchive(std::string path, std::unique_ptr<SQLite::Database> database)
    : path_(std::move(path)),
      db_(std::move(database)),
      keys_(*db_),
      readBeacon_(*db_, "SELECT frame, station, input, time FROM beacons WHERE id = ?"),
      rows_(*db_),
      insertReception_(*db_,
                       "INSERT OR IGNORE INTO receptions (beacon, station, input, time) "
                       "VALUES (?, ?, ?, ?)"),
      countReception_(*db_, "UPDATE beacons SET receptions = receptions + 1 WHERE id = ?"),
      upsertRollup_(*db_, UpsertRollupSql()) {
  db_->exec("PRAGMA synchronous = NORMAL");  // with the log: a crash loses no transaction
  // Room for the pages a batch changes, written once at its commit; the log
  // is copied back into the file (and synced) every 64 MiB, not every 4.
  db_->exec("PRAGMA cache_size = -24576");
  constexpr int kCheckpointBytes = 64 << 20;
  const int pageSize = db_->execAndGet("PRAGMA page_size").getInt();
  db_->exec("PRAGMA wal_autocheckpoint = " + std::to_string(kCheckpointBytes / pageSize));
}

std::int64_t SqliteArchive::IdOf(const char* table, const std::string& name, bool isBlob) {
  auto& known = ids_[table];
  if (const auto found = known.find(name); found != known.end()) return found->second;
  SQLite::Statement find(*db_, std::string("SELECT id FROM ") + table + " WHERE name = ?");
  SQLite::Statement add(*db_, std::string("INSERT INTO ") + table + " (name) VALUES (?)");
  for (SQLite::Statement* statement : {&find, &add}) {
    if (isBlob)
      statement->bind(1, name.data(), static_cast<int>(name.size()));
    else
      statement->bind(1, name);
  }
  const std::int64_t id =
      find.executeStep() ? find.getColumn(0).getInt64() : (add.exec(), db_->getLastInsertRowid());
  known.emplace(name, id);
  return id;
}

std::int64_t SqliteArchive::SatelliteId(const std::string& satId) {
  if (lastSatellite_ == 0 || satId != lastSatId_) {
    lastSatellite_ = IdOf("satellites", Latin1ToUtf8(satId), false);
    lastSatId_ = satId;
  }
  return lastSatellite_;
}

SqliteArchive::BatchMatches SqliteArchive::MatchStored(const std::vector<std::int64_t>& keys) {
  BatchMatches matches;
  matches.order.resize(keys.size());
  std::iota(matches.order.begin(), matches.order.end(), 0u);
  std::sort(matches.order.begin(), matches.order.end(), [&](std::uint32_t a, std::uint32_t b) {
    return keys[a] != keys[b] ? keys[a] < keys[b] : a < b;
  });
  std::vector<std::int64_t> distinct;
  for (const std::uint32_t k : matches.order)
    if (distinct.empty() || keys[k] != distinct.back()) distinct.push_back(keys[k]);
  const auto found = keys_.Find(distinct);
  matches.sameKeyBefore.assign(keys.size(), kNoEntry);
  std::size_t first = 0;
  for (std::size_t k = 0; k < matches.order.size(); ++k) {
    const std::uint32_t entry = matches.order[k];
    if (k > 0 && keys[entry] == keys[matches.order[k - 1]])
      matches.sameKeyBefore[entry] = matches.order[k - 1];
    while (first < found.size() && found[first].first < keys[entry]) ++first;
    for (std::size_t same = first; same < found.size() && found[same].first == keys[entry]; ++same)
      matches.candidates.emplace_back(entry, found[same].second);
  }
  std::sort(matches.candidates.begin(), matches.candidates.end());
  return matches;
}

SqliteArchive::Found SqliteArchive::Compare(std::int64_t beacon, std::string_view text,
                                            const Reception& reception) {
  readBeacon_.bind(1, beacon);
  Found found;
  if (readBeacon_.executeStep()) {
    const SQLite::Column stored = readBeacon_.getColumn(0);
    const std::string_view storedFrame(static_cast<const char*>(stored.getBlob()),
                                       static_cast<std::size_t>(stored.getBytes()));
    if (BeaconText(storedFrame) == text) {
      found.beacon = beacon;
      const SQLite::Column time = readBeacon_.getColumn(3);
      const bool sameTime = reception.time ? time.isInteger() && time.getInt64() == *reception.time
                                           : !time.isInteger() && TimeText(time) == reception.text;
      found.isFirstReception = sameTime &&
                               readBeacon_.getColumn(1).getInt64() == reception.station &&
                               readBeacon_.getColumn(2).getInt64() == reception.input;
    }
  }
  // A statement left in the middle of its rows would hold its snapshot past
  // the commit, and the next transaction would find the archive locked.
  readBeacon_.reset();
  return found;
}

Result<AddCounts> SqliteArchive::Add(const std::vector<ArchiveEntry>& entries,
                                     const ReceptionSource& source) {
  AddCounts counts;
  const Failure failure = Guarded([&]() -> Failure {
    SQLite::Transaction transaction(*db_, SQLite::TransactionBehavior::IMMEDIATE);
    counts = AddInTransaction(entries, source);
    transaction.commit();
    return std::nullopt;
  });
  if (failure) {
    ids_.clear();  // names added in the transaction went with it
    lastSatellite_ = 0;
    return Result<AddCounts>::Failed(path_ + ": " + *failure);
  }
  return counts;
}

AddCounts SqliteArchive::AddInTransaction(const std::vector<ArchiveEntry>& entries,
                                          const ReceptionSource& source) {
  AddCounts counts;
  RollupBatch rollups;
  const std::int64_t station = IdOf("stations", Utf8Name(source.station), false);
  const std::int64_t input = IdOf("inputs", source.input, true);
  std::vector<std::int64_t> keys(entries.size());
  for (std::size_t k = 0; k < entries.size(); ++k) keys[k] = TextKey(BeaconText(entries[k].frame));
  const BatchMatches matches = MatchStored(keys);
  auto candidate = matches.candidates.begin();
  // The beacon each entry added: the lookup above was made before them.
  std::vector<std::int64_t> added(entries.size(), 0);
  rows_.Start();
  for (std::size_t k = 0; k < entries.size(); ++k) {
    const TlmRecord& record = entries[k].record;
    const Reception reception{station, input, MillisecondsFromUtcText(record.RxTime),
                              record.RxTime};
    const std::string_view text = BeaconText(entries[k].frame);
    Found found;
    // In the order the beacons were added: mostly the order of a capture
    // read again, so the rows come from pages read a moment before.
    for (; candidate != matches.candidates.end() && candidate->first == k; ++candidate)
      if (found.beacon == 0) found = Compare(candidate->second, text, reception);
    for (std::size_t same = matches.sameKeyBefore[k]; found.beacon == 0 && same != kNoEntry;
         same = matches.sameKeyBefore[same]) {
      if (added[same] == 0 || BeaconText(entries[same].frame) != text) continue;
      found.beacon = added[same];
      found.isFirstReception = entries[same].record.RxTime == record.RxTime;
    }
    if (found.beacon == 0) {
      added[k] = rows_.Add(entries[k], SatelliteId(record.SatId), reception);
      ++counts.added;
      if (reception.time) rollups.Add(SatelliteId(record.SatId), *reception.time, record.Values);
      continue;
    }
    ++counts.alreadyThere;
    // A reception archived before (the same file read again) changes nothing.
    if (found.isFirstReception) continue;
    rows_.Write();  // the beacon may be one of this batch's, which counts its receptions
    AddReception(found.beacon, reception);
  }
  rows_.Write();
  std::vector<std::pair<std::int64_t, std::int64_t>> newKeys;
  for (const std::uint32_t k : matches.order)
    if (added[k] != 0) newKeys.emplace_back(keys[k], added[k]);
  keys_.Add(newKeys);
  WriteRollups(rollups);
  return counts;
}

void SqliteArchive::AddReception(std::int64_t beacon, const Reception& reception) {
  insertReception_.bind(1, beacon);
  insertReception_.bind(2, reception.station);
  insertReception_.bind(3, reception.input);
  BindReceptionTime(insertReception_, 4, reception);
  const int added = insertReception_.exec();
  insertReception_.reset();
  if (added == 1) {
    countReception_.bind(1, beacon);
    countReception_.exec();
    countReception_.reset();
  }
}

void SqliteArchive::WriteRollups(RollupBatch& rollups) {
  for (const auto& [key, rollup] : rollups.Rows()) {
    const auto& [satellite, level, start] = key;
    upsertRollup_.reset();
    int index = 0;
    upsertRollup_.bind(++index, static_cast<std::int64_t>(satellite));
    upsertRollup_.bind(++index, level);
    upsertRollup_.bind(++index, static_cast<std::int64_t>(start));
    upsertRollup_.bind(++index, static_cast<std::int64_t>(rollup.count));
    upsertRollup_.bind(++index, static_cast<std::int64_t>(rollup.first));
    upsertRollup_.bind(++index, static_cast<std::int64_t>(rollup.last));
    for (std::size_t k = 0; k < rollup.sum.size(); ++k) {
      upsertRollup_.bind(++index, rollup.minimum[k]);
      upsertRollup_.bind(++index, rollup.maximum[k]);
      upsertRollup_.bind(++index, rollup.sum[k]);
    }
    upsertRollup_.exec();
  }
}

Failure SqliteArchive::ReadBeacons(const BeaconFilter& filter,
                                   const std::function<bool(const ArchivedBeacon&)>& each) {
  const Failure failure = Guarded([&]() -> Failure {
    std::string sql = "SELECT s.name, b.time, t.name, b.receptions, " + ValueColumns("b.") +
                      " FROM beacons b JOIN satellites s ON s.id = b.satellite "
                      "JOIN stations t ON t.id = b.station WHERE 1";
    if (filter.satellite) sql += " AND s.name = ?";
    // Times that are no time are stored as bytes, which sort after every number.
    if (filter.since || filter.until) sql += " AND typeof(b.time) = 'integer'";
    if (filter.since) sql += " AND b.time >= ?";
    if (filter.until) sql += " AND b.time < ?";
    sql += " ORDER BY b.time, b.id";
    SQLite::Statement query(*db_, sql);
    int index = 0;
    if (filter.satellite) query.bind(++index, Latin1ToUtf8(*filter.satellite));
    if (filter.since) query.bind(++index, static_cast<std::int64_t>(*filter.since));
    if (filter.until) query.bind(++index, static_cast<std::int64_t>(*filter.until));
    ArchivedBeacon beacon;
    while (query.executeStep()) {
      beacon.record.SatId = Latin1Of(query.getColumn(0).getString());
      beacon.record.RxTime = TimeText(query.getColumn(1));
      beacon.station = query.getColumn(2).getString();
      beacon.receptions = query.getColumn(3).getInt64();
      for (int k = 1; k < kChannelCount; ++k)
        beacon.record.Value(k) = query.getColumn(3 + k).getDouble();
      if (!each(beacon)) break;
    }
    return std::nullopt;
  });
  if (failure) return path_ + ": " + *failure;
  return std::nullopt;
}

Result<std::vector<std::string>> SqliteArchive::Satellites() {
  std::vector<std::string> names;
  const Failure failure = Guarded([&]() -> Failure {
    SQLite::Statement query(*db_, "SELECT name FROM satellites ORDER BY name");
    while (query.executeStep()) names.push_back(Latin1Of(query.getColumn(0).getString()));
    return std::nullopt;
  });
  if (failure) return Result<std::vector<std::string>>::Failed(path_ + ": " + *failure);
  return names;
}

Result<std::vector<SummaryBucket>> SqliteArchive::Summarise(const SummaryQuery& query) {
  if (const Failure unknown = UnknownChannel(query))
    return Result<std::vector<SummaryBucket>>::Failed(*unknown);
  BucketFolder folder(query);
  const Failure failure = Guarded([&]() -> Failure {
    SQLite::Statement satellite(*db_, "SELECT id FROM satellites WHERE name = ?");
    satellite.bind(1, Latin1ToUtf8(query.satellite));
    if (!satellite.executeStep()) return std::nullopt;
    const std::int64_t id = satellite.getColumn(0).getInt64();
    const int level = RollupLevelFor(query);
    Rollup rollup;
    if (level < 0) {
      // Buckets finer than every rollup: the beacons themselves, few by then.
      SQLite::Statement beacons(*db_, "SELECT time, " + ValueColumns() +
                                          " FROM beacons WHERE satellite = ? AND "
                                          "typeof(time) = 'integer' AND time >= ? AND time < ?");
      beacons.bind(1, static_cast<std::int64_t>(id));
      beacons.bind(2, static_cast<std::int64_t>(query.from));
      beacons.bind(3, static_cast<std::int64_t>(query.until));
      ChannelValues values{};
      while (beacons.executeStep()) {
        for (int k = 1; k < kChannelCount; ++k)
          values[static_cast<std::size_t>(k - 1)] = beacons.getColumn(k).getDouble();
        const std::int64_t time = beacons.getColumn(0).getInt64();
        rollup = Rollup{};
        rollup.Add(time, values);
        folder.Take(time, rollup);
      }
      return std::nullopt;
    }
    // Only the channels asked for: a query of thousands of rows costs what
    // its columns cost.
    std::string columns = "start, count, first, last";
    for (const int channel : query.channels) {
      const std::string key(Channel(channel).jsonKey);
      columns += ", min_" + key + ", max_" + key + ", sum_" + key;
    }
    SQLite::Statement rows(*db_, "SELECT " + columns +
                                     " FROM rollups WHERE satellite = ? AND level = ? AND "
                                     "start >= ? AND start < ? ORDER BY start");
    rows.bind(1, static_cast<std::int64_t>(id));
    rows.bind(2, level);
    rows.bind(3, static_cast<std::int64_t>(RollupStart(query.from, level)));
    rows.bind(4, static_cast<std::int64_t>(query.until));
    while (rows.executeStep()) {
      rollup.count = rows.getColumn(1).getInt64();
      rollup.first = rows.getColumn(2).getInt64();
      rollup.last = rows.getColumn(3).getInt64();
      int column = 4;
      for (const int channel : query.channels) {
        const auto k = static_cast<std::size_t>(channel - 1);
        rollup.minimum[k] = rows.getColumn(column++).getDouble();
        rollup.maximum[k] = rows.getColumn(column++).getDouble();
        rollup.sum[k] = rows.getColumn(column++).getDouble();
      }
      folder.Take(rows.getColumn(0).getInt64(), rollup);
    }
    return std::nullopt;
  });
  if (failure) return Result<std::vector<SummaryBucket>>::Failed(path_ + ": " + *failure);
  return folder.Buckets();
}

}  // namespace orvinel
