// Summary queries against archive size: 2,000 buckets over the whole range
// of an archive of 10,000 and of 10,000,000 beacons, built in FOLDER.
// orvinel_archive_bench FOLDER [LARGE]
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "archive_gen.h"

namespace {

using namespace orvinel;

using bench::ArchiveOf;
using bench::BeaconTime;
using bench::kArchiveStart;

// The median of 15 queries, in milliseconds.
double QueryMilliseconds(Archive& archive, std::int64_t beacons) {
  SummaryQuery query;
  query.satellite = "TY-4";
  query.channels = {3, 4, 5, 6};
  query.from = kArchiveStart;
  // This is one millisecond past the last beacon's time, so the range reaches the last beacon.
  query.until = BeaconTime(beacons - 1) + 1;
  query.buckets = 2000;
  std::vector<double> times;
  for (int run = 0; run < 15; ++run) {
    const auto start = std::chrono::steady_clock::now();
    const auto buckets = archive.Summarise(query);
    times.push_back(
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
            .count());
    // A failed summary ends the run with status 1 rather than timing a failure.
    if (!buckets.ok()) std::exit(1);
  }
  std::sort(times.begin(), times.end());
  // The middle of the 15 sorted times, index 7, so a single slow or fast run does not move the
  // result.
  return times[times.size() / 2];
}

}  // namespace

int main(int argc, char** argv) {
  // Without a folder, status 2.
  if (argc < 2) return 2;
  const std::string folder = argv[1];
  const std::int64_t large = argc > 2 ? std::atoll(argv[2]) : 10'000'000;
  // ArchiveOf reuses a file that already has satellites, so a second run only opens the archives;
  // the build time below then measures just the opening.
  const auto small = ArchiveOf(folder + "/small.sqlite", 10'000);
  const double smallMs = QueryMilliseconds(*small, 10'000);
  const auto start = std::chrono::steady_clock::now();
  const auto big = ArchiveOf(folder + "/large.sqlite", large);
  const double buildSeconds =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  const double largeMs = QueryMilliseconds(*big, large);
  // The ratio is how much slower the large archive answers; 2.00 ms and 6.00 ms print 3.00x.
  std::printf(
      "summary of 2000 buckets: %.2f ms over 10000 beacons, %.2f ms over %lld beacons = %.2fx "
      "(built in %.0f s)\n",
      smallMs, largeMs, static_cast<long long>(large), largeMs / smallMs, buildSeconds);
  return 0;
}
