// Cutting and un-escaping a capture against a plain memchr split of the same buffer.
#include <benchmark/benchmark.h>

#include <cstring>

#include "capture_gen.h"
#include "kiss_reader.h"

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
    while (const char* fend = static_cast<const char*>(std::memchr(p, '\xC0', end - p))) {
      benchmark::DoNotOptimize(fend - p);
      ++pieces;
      p = fend + 1;
    }
    benchmark::DoNotOptimize(pieces);
  }
  state.SetBytesProcessed(state.iterations() * capture.size());
}
BENCHMARK(BM_MemchrSplitBaseline)->Unit(benchmark::kMillisecond);

void BM_CutKissFrames(benchmark::State& state) {
  const std::string& capture = Capture();
  Store store;
  for (auto _ : state) {
    std::size_t frames = 0;
    CutKissFrames(reinterpret_cast<const std::uint8_t*>(capture.data()), capture.size(), store,
                  [&] { ++frames; });
    benchmark::DoNotOptimize(frames);
    benchmark::DoNotOptimize(store.FrameBuf.data());
  }
  state.SetBytesProcessed(state.iterations() * capture.size());
}
BENCHMARK(BM_CutKissFrames)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace orvinel::bench
