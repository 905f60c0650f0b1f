// Archives of many beacons for the benchmarks: TY-4 in passes of 60 beacons
// 10 s apart, a pass every 100 minutes, every value channel varying.
#pragma once

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "archive.h"
#include "utc_time.h"

namespace orvinel::bench {

inline constexpr std::int64_t kArchiveStart = 1791966600000;

inline std::int64_t BeaconTime(std::int64_t i) {
  return kArchiveStart + i / 60 * 6'000'000 + i % 60 * 10'000;
}

// Opens the archive at `path`, adding `beacons` beacons when it is new.
inline std::unique_ptr<Archive> ArchiveOf(const std::string& path, std::int64_t beacons) {
  Result<std::unique_ptr<Archive>> opened = OpenArchive(path);
  if (!opened.ok()) {
    std::fprintf(stderr, "%s\n", opened.failure()->c_str());
    std::exit(1);
  }
  std::unique_ptr<Archive> archive = std::move(opened.value());
  const Result<std::vector<std::string>> satellites = archive->Satellites();
  if (satellites.ok() && !satellites.value().empty()) return archive;  // built before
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
      entry.record.RxTime = UtcTextFromMilliseconds(static_cast<std::uint64_t>(BeaconTime(i)));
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

}  // namespace orvinel::bench
