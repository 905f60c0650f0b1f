#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <tuple>
#include <vector>

#include "archive.h"

namespace orvinel {

// The widths of the summaries the archive keeps, in seconds, finest first:
// four minutes, four times wider each up to about eleven days. A summary
// query reads the coarsest that is no wider than its buckets, so at most
// four rows per bucket whatever the number of beacons. Narrower buckets read
// the beacons, of which a satellite sends a few a minute: no finer level,
// which would cost more to keep up on every insert than it saves there.
inline constexpr std::int64_t kRollupSeconds[] = {240, 960, 3840, 15360, 61440, 245760, 983040};
inline constexpr int kRollupLevels = static_cast<int>(std::size(kRollupSeconds));

using ChannelValues = std::array<double, kChannelCount - 1>;

// The beacons of one satellite in one stretch of time: how many, their
// first and last reception time, per value channel the least, the greatest
// and the sum.
struct Rollup {
  std::int64_t count = 0;
  std::int64_t first = 0;
  std::int64_t last = 0;
  ChannelValues minimum{};
  ChannelValues maximum{};
  ChannelValues sum{};

  void Add(std::int64_t time, const ChannelValues& values);
  void Merge(const Rollup& other);
};

// Where a time falls at a level: the start of its stretch, in milliseconds.
std::int64_t RollupStart(std::int64_t time, int level);

// The rollups a batch of new beacons adds to, by satellite, level and start.
// Beacons come mostly in time order, so each level sums up its current
// stretch and files it only when a beacon falls elsewhere.
class RollupBatch {
 public:
  using Key = std::tuple<std::int64_t, int, std::int64_t>;

  void Add(std::int64_t satellite, std::int64_t time, const ChannelValues& values);
  // Every stretch added to, the current ones included.
  const std::map<Key, Rollup>& Rows();

 private:
  struct Stretch {
    std::int64_t satellite = 0;
    std::int64_t start = 0;
    Rollup rollup;
  };
  void File(int level);

  std::array<Stretch, kRollupLevels> current_{};
  std::map<Key, Rollup> rows_;
};

// A channel asked for that is no value channel (1 to kChannelCount - 1), or none.
Failure UnknownChannel(const SummaryQuery& query);

// The coarsest level whose stretches are no wider than a bucket of the
// query; -1 when the buckets are finer than every level, so the beacons
// themselves are read.
int RollupLevelFor(const SummaryQuery& query);

// Folds rollups (or single beacons) into the buckets of a query.
class BucketFolder {
 public:
  explicit BucketFolder(const SummaryQuery& query);

  // A stretch starting at `start` (a beacon: its time); stretches that begin
  // before the query's range count in its first bucket.
  void Take(std::int64_t start, const Rollup& rollup);
  std::vector<SummaryBucket> Buckets() const;

 private:
  const SummaryQuery& query_;
  std::vector<Rollup> buckets_;
};

}  // namespace orvinel
