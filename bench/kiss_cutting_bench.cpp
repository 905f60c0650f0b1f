// Cutting and un-escaping a capture, whole and in blocks, against a plain
// memchr split of the same buffer.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <cstring>

#include "capture_gen.h"
#include "kiss_deframer.h"

namespace orvinel::bench {
namespace {

const std::string& Capture() {
  static const std::string capture = MakeCapture(64u << 20);
  return capture;
}

void BM_MemchrSplitBaseline(benchmark::State& state) {
  const std::string& capture = Capture();
  for (auto _ : state) {
    std::size_t pieces = 0;
    const char* p = capture.data();
    const char* const end = p + capture.size();
    while (const char* fend = static_cast<const char*>(
               std::memchr(p, '\xC0', static_cast<std::size_t>(end - p)))) {
      benchmark::DoNotOptimize(fend - p);
      ++pieces;
      p = fend + 1;
    }
    benchmark::DoNotOptimize(pieces);
  }
  state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(capture.size()));
}
BENCHMARK(BM_MemchrSplitBaseline)->Unit(benchmark::kMillisecond);

// Each frame's first byte is read, as the decoder reads the command byte.
void BM_CutKissFrames(benchmark::State& state) {
  const std::string& capture = Capture();
  for (auto _ : state) {
    std::size_t frames = 0;
    KissDeframer deframer;
    deframer.Feed(reinterpret_cast<const std::uint8_t*>(capture.data()), capture.size(),
                  [&](Frame frame) {
                    ++frames;
                    benchmark::DoNotOptimize(frame.data[0]);
                  });
    benchmark::DoNotOptimize(frames);
  }
  state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(capture.size()));
}
BENCHMARK(BM_CutKissFrames)->Unit(benchmark::kMillisecond);

// The streaming deframer as the export tool and the live connection use it:
// the same bytes in blocks of 1 MiB, an unfinished frame kept across each edge.
void BM_KissDeframerInBlocks(benchmark::State& state) {
  const std::string& capture = Capture();
  const auto* bytes = reinterpret_cast<const std::uint8_t*>(capture.data());
  constexpr std::size_t kBlock = 1 << 20;
  for (auto _ : state) {
    KissDeframer deframer;
    std::size_t frames = 0;
    for (std::size_t at = 0; at < capture.size(); at += kBlock)
      deframer.Feed(bytes + at, std::min(kBlock, capture.size() - at), [&](Frame frame) {
        ++frames;
        benchmark::DoNotOptimize(frame.data[0]);
      });
    benchmark::DoNotOptimize(frames);
  }
  state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(capture.size()));
}
BENCHMARK(BM_KissDeframerInBlocks)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace orvinel::bench
