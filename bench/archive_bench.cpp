// Summary queries against archive size: 2,000 buckets over the whole range
// of an archive of 10,000 and of 10,000,000 beacons, built in FOLDER.
// orvinel_archive_bench FOLDER [LARGE]
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "archive.h"
#include "utc_time.h"

namespace {

using namespace orvinel;

constexpr std::int64_t kStart = 1791966600000;

std::int64_t TimeOf(std::int64_t i) {
  return kStart + i / 60 * 6'000'000 + i % 60 * 10'000;  // passes of 60, every 100 minutes
}

std::unique_ptr<Archive> Build(const std::string& path, std::int64_t beacons) {
  Result<std::unique_ptr<Archive>> opened = OpenArchive(path);
  if (!opened.ok()) {
    std::fprintf(stderr, "%s\n", opened.failure()->c_str());
    std::exit(1);
  }
  std::unique_ptr<Archive> archive = std::move(opened.value());
  std::vector<ArchiveEntry> batch(8192);
  for (std::int64_t done = 0; done < beacons;) {
    const std::int64_t count = std::min<std::int64_t>(8192, beacons - done);
    batch.resize(static_cast<std::size_t>(count));
    for (std::int64_t k = 0; k < count; ++k) {
      const std::int64_t i = done + k;
      ArchiveEntry& entry = batch[static_cast<std::size_t>(k)];
      entry.frame = std::string(9, '\x01') + "TY-7,UTC " + std::to_string(1791966658 + i) + ",UP " +
                    std::to_string(i) + ",8.1V" + std::string(4, '\x02');
      entry.record.SatId = "TY-4";
      entry.record.RxTime = UtcTextFromMilliseconds(static_cast<std::uint64_t>(TimeOf(i)));
      for (int c = 1; c < kChannelCount; ++c)
        entry.record.Value(c) = static_cast<double>((i * 7 + c * 13) % 1000) / 10.0;
    }
    if (const auto added = archive->Add(batch, {"bench", "bench"}); !added.ok()) {
      std::fprintf(stderr, "%s\n", added.failure()->c_str());
      std::exit(1);
    }
    done += count;
  }
  return archive;
}

// The median of 15 queries, in milliseconds.
double QueryMilliseconds(Archive& archive, std::int64_t beacons) {
  SummaryQuery query;
  query.satellite = "TY-4";
  query.channels = {3, 4, 5, 6};
  query.from = kStart;
  query.until = TimeOf(beacons - 1) + 1;
  query.buckets = 2000;
  std::vector<double> times;
  for (int run = 0; run < 15; ++run) {
    const auto start = std::chrono::steady_clock::now();
    const auto buckets = archive.Summarise(query);
    times.push_back(
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
            .count());
    if (!buckets.ok()) std::exit(1);
  }
  std::sort(times.begin(), times.end());
  return times[times.size() / 2];
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) return 2;
  const std::string folder = argv[1];
  const std::int64_t large = argc > 2 ? std::atoll(argv[2]) : 10'000'000;
  const auto small = Build(folder + "/small.sqlite", 10'000);
  const double smallMs = QueryMilliseconds(*small, 10'000);
  const auto start = std::chrono::steady_clock::now();
  const auto big = Build(folder + "/large.sqlite", large);
  const double buildSeconds =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  const double largeMs = QueryMilliseconds(*big, large);
  std::printf(
      "summary of 2000 buckets: %.2f ms over 10000 beacons, %.2f ms over %lld beacons = %.2fx "
      "(built in %.0f s)\n",
      smallMs, largeMs, static_cast<long long>(large), largeMs / smallMs, buildSeconds);
  return 0;
}
