/*
 * Summarises beacons per satellite over stretches of time at several widths, and folds such
 * summaries into a query's buckets. RollupBatch keeps one open stretch per level and files it into
 * its map, merged with what that key holds, when a beacon falls elsewhere; Rows files the open
 * ones first. For a query, RollupLevelFor picks a level, and BucketFolder places each rollup by
 * its start and turns sums into means.
 */
#include "rollup.h"

#include <algorithm>
#include <string>

namespace orvinel {

void Rollup::Add(std::int64_t time, const ChannelValues& values) {
  // The first value sets least and greatest outright instead of comparing them with zero-filled
  // arrays, and it clears the sum.
  if (count == 0) {
    first = last = time;
    minimum = maximum = values;
    sum.fill(0);
  } else {
    first = std::min(first, time);
    last = std::max(last, time);
    for (std::size_t k = 0; k < values.size(); ++k) {
      minimum[k] = std::min(minimum[k], values[k]);
      maximum[k] = std::max(maximum[k], values[k]);
    }
  }
  for (std::size_t k = 0; k < values.size(); ++k) sum[k] += values[k];
  ++count;
}

void Rollup::Merge(const Rollup& other) {
  // An empty other changes nothing; an empty this copies other whole, so its zeros never become
  // least values.
  if (other.count == 0) return;
  if (count == 0) {
    *this = other;
    return;
  }
  count += other.count;
  first = std::min(first, other.first);
  last = std::max(last, other.last);
  for (std::size_t k = 0; k < sum.size(); ++k) {
    minimum[k] = std::min(minimum[k], other.minimum[k]);
    maximum[k] = std::max(maximum[k], other.maximum[k]);
    sum[k] += other.sum[k];
  }
}

std::int64_t RollupStart(std::int64_t time, int level) {
  const std::int64_t width = kRollupSeconds[level] * 1000;
  const std::int64_t start = time / width * width;
  // Division truncates toward zero, so a negative time rounds up; stepping one width back floors
  // it: time -1 at level 0 gives 0, then -240000.
  return start > time ? start - width : start;  // down, before 1970 too
}

void RollupBatch::Add(std::int64_t satellite, std::int64_t time, const ChannelValues& values) {
  for (int level = 0; level < kRollupLevels; ++level) {
    Stretch& stretch = current_[static_cast<std::size_t>(level)];
    const std::int64_t start = RollupStart(time, level);
    if (stretch.rollup.count > 0 && (stretch.satellite != satellite || stretch.start != start))
      File(level);
    stretch.satellite = satellite;
    stretch.start = start;
    stretch.rollup.Add(time, values);
  }
}

void RollupBatch::File(int level) {
  Stretch& stretch = current_[static_cast<std::size_t>(level)];
  rows_[{stretch.satellite, level, stretch.start}].Merge(stretch.rollup);
  stretch.rollup = Rollup{};
}

const std::map<RollupBatch::Key, Rollup>& RollupBatch::Rows() {
  for (int level = 0; level < kRollupLevels; ++level)
    if (current_[static_cast<std::size_t>(level)].rollup.count > 0) File(level);
  return rows_;
}

Failure UnknownChannel(const SummaryQuery& query) {
  for (const int channel : query.channels)
    if (channel < 1 || channel >= kChannelCount)
      return "there is no value channel " + std::to_string(channel);
  return std::nullopt;
}

int RollupLevelFor(const SummaryQuery& query) {
  // A day in 100 buckets is 864000 ms each: level 0, at 240000 ms, fits, while level 1, at 960000
  // ms, does not.
  const std::int64_t bucketWidth = (query.until - query.from) / std::max(1, query.buckets);
  int chosen = -1;
  for (int level = 0; level < kRollupLevels; ++level)
    if (kRollupSeconds[level] * 1000 <= bucketWidth) chosen = level;
  return chosen;
}

BucketFolder::BucketFolder(const SummaryQuery& query)
    : query_(query), buckets_(static_cast<std::size_t>(std::max(1, query.buckets))) {}

void BucketFolder::Take(std::int64_t start, const Rollup& rollup) {
  const std::int64_t span = std::max<std::int64_t>(1, query_.until - query_.from);
  // Starts outside the range are clamped to the first or last bucket. The index is offset ×
  // buckets / span, so offset 500 of span 1000 in 4 buckets goes to bucket 2.
  const std::int64_t offset = std::clamp<std::int64_t>(start - query_.from, 0, span - 1);
  // In 128 bits: a range of centuries in milliseconds times thousands of buckets.
  __extension__ using Wide = __int128;
  const auto index =
      static_cast<std::size_t>(Wide{offset} * static_cast<Wide>(buckets_.size()) / span);
  buckets_[index].Merge(rollup);
}

std::vector<SummaryBucket> BucketFolder::Buckets() const {
  std::vector<SummaryBucket> out(buckets_.size());
  for (std::size_t b = 0; b < buckets_.size(); ++b) {
    const Rollup& rollup = buckets_[b];
    SummaryBucket& bucket = out[b];
    bucket.count = rollup.count;
    if (rollup.count == 0) continue;
    bucket.first = rollup.first;
    bucket.last = rollup.last;
    for (const int channel : query_.channels) {
      const auto k = static_cast<std::size_t>(channel - 1);
      bucket.channels.push_back({rollup.minimum[k], rollup.maximum[k],
                                 rollup.sum[k] / static_cast<double>(rollup.count)});
    }
  }
  return out;
}

}  // namespace orvinel
