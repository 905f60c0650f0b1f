// The archive itself: one beacon once, its receptions, the refusals, and
// summaries that agree with the beacons they sum up.
#include <SQLiteCpp/SQLiteCpp.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>

#include "archive.h"
#include "beacon_text.h"
#include "frames.h"
#include "temp_dir.h"
#include "utc_time.h"

namespace orvinel {
namespace {

using testing::TempDir;

// Beacon i of TY-4 received at `time`; the frame holds its text.
ArchiveEntry Entry(int i, std::int64_t time) {
  ArchiveEntry entry;
  entry.frame = testing::SatelliteFrameOfLength(testing::BeaconText(i), 95);
  entry.record.SatId = "TY-4";
  entry.record.RxTime = UtcTextFromMilliseconds(static_cast<std::uint64_t>(time));
  for (int k = 1; k < kChannelCount; ++k) entry.record.Value(k) = i * 10 + k + (i % 7) * 0.25;
  return entry;
}

std::unique_ptr<Archive> Opened(const std::string& path) {
  Result<std::unique_ptr<Archive>> archive = OpenArchive(path);
  EXPECT_TRUE(archive.ok()) << archive.failure().value_or("");
  return archive.ok() ? std::move(archive.value()) : nullptr;
}

std::int64_t Count(const std::string& path, const char* query) {
  SQLite::Database db(path);
  return db.execAndGet(query).getInt64();
}

constexpr std::int64_t kStart = 1791966600000;  // 2026-10-14 08:30:00 UTC

TEST(SqliteArchive, OneBeaconIsOneRecordWithAReceptionPerStationAndInput) {
  const TempDir dir;
  const std::string path = dir.Path("archive.sqlite");
  auto archive = Opened(path);
  const std::vector<ArchiveEntry> pass = {Entry(1, kStart), Entry(2, kStart + 30000)};
  const auto first = archive->Add(pass, {"DK0ORV", "a.kss"});
  ASSERT_TRUE(first.ok());
  EXPECT_EQ(first.value().added, 2);
  // The same file again changes nothing; another station or file adds receptions.
  const auto again = archive->Add(pass, {"DK0ORV", "a.kss"});
  ASSERT_TRUE(again.ok());
  EXPECT_EQ(again.value().added, 0);
  EXPECT_EQ(again.value().alreadyThere, 2);
  ASSERT_TRUE(archive->Add({Entry(1, kStart + 400)}, {"OH2ORV", "b.kss"}).ok());
  ASSERT_TRUE(archive->Add({Entry(1, kStart)}, {"DK0ORV", "copy of a.kss"}).ok());
  archive.reset();

  EXPECT_EQ(Count(path, "SELECT count(*) FROM records"), 2);
  EXPECT_EQ(Count(path, "SELECT max(receptions) FROM records"), 3);
  EXPECT_EQ(Count(path, "SELECT min(receptions) FROM records"), 1);
  EXPECT_EQ(Count(path, "SELECT sum(receptions) FROM records"), 4);
  SQLite::Database db(path);
  SQLite::Statement first_record(db, "SELECT satellite, time, station FROM records ORDER BY time");
  ASSERT_TRUE(first_record.executeStep());
  EXPECT_EQ(first_record.getColumn(0).getString(), "TY-4");
  EXPECT_EQ(first_record.getColumn(1).getString(), "2026-10-14 08:30:00");
  EXPECT_EQ(first_record.getColumn(2).getString(), "DK0ORV");
}

TEST(SqliteArchive, TheSameTextIsTheSameBeaconWhateverTheDecodingMadeOfIt) {
  const TempDir dir;
  auto archive = Opened(dir.Path("archive.sqlite"));
  ArchiveEntry changed = Entry(5, kStart);
  changed.record.Value(3) = -1;  // as an improved decoder might read it
  ASSERT_TRUE(archive->Add({Entry(5, kStart)}, {"A", "a"}).ok());
  const auto added = archive->Add({changed}, {"B", "b"});
  ASSERT_TRUE(added.ok());
  EXPECT_EQ(added.value().added, 0);
  // Another text is another beacon.
  const auto other = archive->Add({Entry(6, kStart)}, {"B", "b"});
  EXPECT_EQ(other.value().added, 1);
}

// Two beacons whose texts share a key: the archive looks texts up by it.
std::pair<int, int> BeaconsOfOneKey() {
  std::map<std::int64_t, int> seen;
  for (int i = 0;; ++i) {
    const auto [at, added] = seen.emplace(TextKey(BeaconText(Entry(i, 0).frame)), i);
    if (!added) return {at->second, i};
  }
}

struct SharedKeyCase {
  const char* name;
  std::vector<std::vector<char>> batches;  // 'a' and 'b': the two beacons
  int added;
  int alreadyThere;
};

std::ostream& operator<<(std::ostream& out, const SharedKeyCase& c) {
  return out << c.name;
}

class SharedKey : public ::testing::TestWithParam<SharedKeyCase> {};

// Texts that share a key stay two beacons, whether they come in one batch
// or in two, and each one's receptions go to it.
TEST_P(SharedKey, TextsDecideWhichBeaconAReceptionIs) {
  static const std::pair<int, int> pair = BeaconsOfOneKey();
  const TempDir dir;
  auto archive = Opened(dir.Path("archive.sqlite"));
  AddCounts total;
  int received = 0;
  for (const auto& batch : GetParam().batches) {
    std::vector<ArchiveEntry> entries;
    for (const char which : batch)
      entries.push_back(Entry(which == 'a' ? pair.first : pair.second, kStart + 1000 * ++received));
    const auto counts = archive->Add(entries, {"DK0ORV", "a.kss"});
    ASSERT_TRUE(counts.ok()) << counts.failure().value_or("");
    total.added += counts.value().added;
    total.alreadyThere += counts.value().alreadyThere;
  }
  EXPECT_EQ(total.added, GetParam().added);
  EXPECT_EQ(total.alreadyThere, GetParam().alreadyThere);
  std::map<double, std::int64_t> receptionsByValue;
  ASSERT_FALSE(archive->ReadBeacons({}, [&](const ArchivedBeacon& beacon) {
    receptionsByValue[beacon.record.Value(1)] = beacon.receptions;
    return true;
  }));
  std::map<double, std::int64_t> expected;
  for (const auto& batch : GetParam().batches)
    for (const char which : batch)
      ++expected[Entry(which == 'a' ? pair.first : pair.second, 0).record.Value(1)];
  EXPECT_EQ(receptionsByValue, expected);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SharedKey,
    ::testing::Values(SharedKeyCase{"BothInOneBatch", {{'a', 'b'}}, 2, 0},
                      SharedKeyCase{"OneAfterTheOther", {{'a'}, {'b'}}, 2, 0},
                      SharedKeyCase{"AgainInOneBatch", {{'a', 'b', 'a', 'b', 'a'}}, 2, 3},
                      SharedKeyCase{"AgainLater", {{'b'}, {'a', 'b'}, {'b', 'a'}}, 2, 3}),
    [](const auto& test) { return std::string(test.param.name); });

TEST(SqliteArchive, BeaconsComeBackAsTheyWentInInTheOrderOfTheirTime) {
  const TempDir dir;
  auto archive = Opened(dir.Path("archive.sqlite"));
  std::vector<ArchiveEntry> entries = {Entry(3, kStart + 60000), Entry(1, kStart),
                                       Entry(2, kStart + 30000)};
  entries[1].record.SatId = "TY-\xE4";  // a byte beyond ASCII, as a frame may carry
  ArchiveEntry oddTime = Entry(4, kStart);
  oddTime.record.RxTime = "not a time";
  entries.push_back(oddTime);
  ASSERT_TRUE(archive->Add(entries, {"DK0ORV", "a.kss"}).ok());

  std::vector<ArchivedBeacon> read;
  ASSERT_FALSE(archive->ReadBeacons({}, [&](const ArchivedBeacon& beacon) {
    read.push_back(beacon);
    return true;
  }));
  ASSERT_EQ(read.size(), 4u);
  EXPECT_EQ(read[0].record.SatId, "TY-\xE4");
  EXPECT_EQ(read[0].record.RxTime, entries[1].record.RxTime);
  EXPECT_EQ(read[1].record.Values, entries[2].record.Values);
  EXPECT_EQ(read[2].record.Value(4), entries[0].record.Value(4));
  EXPECT_EQ(read[3].record.RxTime, "not a time");  // after every time
  EXPECT_EQ(read[0].station, "DK0ORV");
  EXPECT_EQ(read[0].receptions, 1);

  BeaconFilter window;
  window.satellite = "TY-4";
  window.since = kStart + 30000;
  window.until = kStart + 60000;
  std::vector<std::string> times;
  ASSERT_FALSE(archive->ReadBeacons(window, [&](const ArchivedBeacon& beacon) {
    times.push_back(beacon.record.RxTime);
    return true;
  }));
  EXPECT_EQ(times, std::vector<std::string>{entries[2].record.RxTime});
  EXPECT_EQ(archive->Satellites().value(), (std::vector<std::string>{"TY-4", "TY-\xE4"}));
}

struct RefusalCase {
  const char* name;
  std::string bytes;  // the file as it is before the archive is opened
  const char* told;
};

std::ostream& operator<<(std::ostream& out, const RefusalCase& c) {
  return out << c.name;
}

std::string SqliteFileOf(const char* statements) {
  const TempDir dir;
  {
    SQLite::Database db(dir.Path("x"), SQLite::OPEN_READWRITE | SQLite::OPEN_CREATE);
    db.exec(statements);
  }
  return testing::ReadAll(dir.Path("x"));
}

class Refusal : public ::testing::TestWithParam<RefusalCase> {};

TEST_P(Refusal, IsToldAndTheFileIsLeftAsItWas) {
  const TempDir dir;
  const std::string path = dir.Write("archive.sqlite", GetParam().bytes);
  const Result<std::unique_ptr<Archive>> archive = OpenArchive(path);
  ASSERT_FALSE(archive.ok());
  EXPECT_EQ(*archive.failure(), path + ": " + GetParam().told);
  EXPECT_EQ(testing::ReadAll(path), GetParam().bytes);
  EXPECT_FALSE(std::filesystem::exists(path + "-wal"));
}

INSTANTIATE_TEST_SUITE_P(
    Files, Refusal,
    ::testing::Values(
        RefusalCase{"Random", std::string(5000, '\x5A'), "file is not a database"},
        RefusalCase{"OtherDatabase", SqliteFileOf("CREATE TABLE notes (text TEXT)"),
                    "it is a SQLite database but no Orvinel archive; it was left as it is"},
        RefusalCase{"NewerArchive",
                    SqliteFileOf("PRAGMA application_id = 1330796110; PRAGMA user_version = 7; "
                                 "CREATE TABLE beacons (id INTEGER)"),
                    "it is an archive of a newer Orvinel (version 7; this one reads up to "
                    "version 1); it was left as it is"}),
    [](const auto& test) { return std::string(test.param.name); });

// Summaries agree with the beacons: per bucket the count, the least, the
// greatest and the mean, for coarse buckets (read from the rollups) and
// fine ones (from the beacons).
class Summaries : public ::testing::TestWithParam<int> {};

TEST_P(Summaries, AgreeWithTheBeaconsTheySumUp) {
  const TempDir dir;
  auto archive = Opened(dir.Path("archive.sqlite"));
  // Passes of 20 beacons 30 s apart, every 90 minutes, within two days.
  std::vector<ArchiveEntry> entries;
  for (int i = 0; i < 600; ++i)
    entries.push_back(Entry(i, kStart + (i / 20) * 5'400'000 + (i % 20) * 30'000));
  // Added in two runs: the second adds to rollups the first made.
  ASSERT_TRUE(archive->Add({entries.begin(), entries.begin() + 250}, {"A", "a"}).ok());
  ASSERT_TRUE(archive->Add({entries.begin() + 250, entries.end()}, {"A", "a"}).ok());

  SummaryQuery query;
  query.satellite = "TY-4";
  query.channels = {3, 5};
  query.from = kStart;
  query.until = kStart + 2 * 86'400'000;
  query.buckets = GetParam();
  const auto buckets = archive->Summarise(query);
  ASSERT_TRUE(buckets.ok());
  ASSERT_EQ(buckets.value().size(), static_cast<std::size_t>(query.buckets));
  const std::int64_t width = (query.until - query.from) / query.buckets;
  std::int64_t total = 0;
  for (int b = 0; b < query.buckets; ++b) {
    const SummaryBucket& bucket = buckets.value()[static_cast<std::size_t>(b)];
    total += bucket.count;
    if (bucket.count == 0) continue;
    // What the beacons of the stretches the bucket was given hold.
    std::vector<const ArchiveEntry*> in;
    for (const ArchiveEntry& e : entries) {
      const std::int64_t t = *MillisecondsFromUtcText(e.record.RxTime);
      if (t >= bucket.first && t <= bucket.last) in.push_back(&e);
    }
    ASSERT_EQ(static_cast<std::int64_t>(in.size()), bucket.count) << b;
    EXPECT_GE(bucket.first, query.from + b * width - 86'400'000) << b;
    for (std::size_t c = 0; c < query.channels.size(); ++c) {
      const int k = query.channels[c];
      double least = INFINITY, greatest = -INFINITY, sum = 0;
      for (const ArchiveEntry* e : in) {
        least = std::min(least, e->record.Value(k));
        greatest = std::max(greatest, e->record.Value(k));
        sum += e->record.Value(k);
      }
      EXPECT_EQ(bucket.channels[c].minimum, least);
      EXPECT_EQ(bucket.channels[c].maximum, greatest);
      EXPECT_NEAR(bucket.channels[c].mean, sum / static_cast<double>(in.size()), 1e-9);
    }
  }
  EXPECT_EQ(total, 600);
}

TEST(SqliteArchive, ASummaryOfAChannelThatIsNoneIsRefused) {
  const TempDir dir;
  auto archive = Opened(dir.Path("archive.sqlite"));
  ASSERT_TRUE(archive->Add({Entry(1, kStart)}, {"A", "a"}).ok());
  for (const int channel : {0, kChannelCount, -1}) {
    SummaryQuery query;
    query.satellite = "TY-4";
    query.channels = {1, channel};
    query.until = kStart + 1000;
    const auto buckets = archive->Summarise(query);
    ASSERT_FALSE(buckets.ok()) << channel;
    EXPECT_EQ(*buckets.failure(), "there is no value channel " + std::to_string(channel));
  }
}

// 1 bucket: rollups of 17 hours; 30: of 64 minutes; 700: of 4 minutes; 5000: the beacons.
INSTANTIATE_TEST_SUITE_P(Buckets, Summaries, ::testing::Values(1, 30, 700, 5000));

}  // namespace
}  // namespace orvinel
