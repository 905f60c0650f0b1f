// The telemetry frame decoder against plain C code (memchr and strtod,
// nothing allocated) reading the same frames.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "capture_gen.h"
#include "frame_decoder.h"
#include "record_sink.h"

namespace orvinel::bench {
namespace {

constexpr int kFrames = 4000;

std::vector<std::string> Frames() {
  // The fixed seed gives both benchmarks the same 4000 frames on every run.
  std::mt19937 random(11);
  std::vector<std::string> frames;
  for (int i = 0; i < kFrames; ++i) frames.push_back(SatelliteFrame(random, i));
  return frames;
}

class StringLog : public FrameLogSink {
 public:
  // Writes the same "time: text\r\n" line that PlainDecode appends, so both logs grow alike.
  void AppendFrameLog(std::string_view rxTime, std::string_view text) override {
    log.append(rxTime).append(": ").append(text).append("\r\n");
  }
  std::string log;
};

// The baseline: what plain C does, allocating nothing: the fields found with
// memchr, each number read by strtod where it starts (past its label), the
// log line appended as the decoder's listener appends it.
void PlainDecode(const std::string& frame, const char* rxTime, Store& out, std::string& log) {
  // Only frames of 90 to 99 bytes are read; any other frame adds nothing to the log or the table.
  if (frame.size() < 90 || frame.size() > 99) return;
  const char* const text = frame.data() + 9;
  const char* const end = frame.data() + frame.size() - 4;
  log.append(rxTime).append(": ").append(text, end).append("\r\n");
  // The count is raised before the slot is taken, so an empty table (count 0) fills slot 1 first.
  TlmRecord& slot = out.Slot(++out.TlmCount);
  slot.RxTime.assign(rxTime);
  const char* field[kChannelCount] = {text};
  int fields = 1;
  // Finds kChannelCount-1 commas, each field starting one byte past its comma; field[0] is the
  // text's start.
  for (const char* at = text; fields < kChannelCount;) {
    at = static_cast<const char*>(std::memchr(at, ',', static_cast<std::size_t>(end - at)));
    if (at == nullptr) return;
    field[fields++] = ++at;
  }
  // The satellite id is everything before the first comma.
  slot.SatId.assign(text, field[1] - 1);
  // "UTC ", "UP ", "", "", "", "OBC ", "EPS ", ""
  constexpr int kLabel[kChannelCount] = {0, 4, 3, 0, 0, 0, 4, 4, 0};
  constexpr double kScale[kChannelCount] = {1, 1, 1, 1, 1000, 1000, 1, 1, 1};
  // Channel 0 is skipped; each other number is read past its label, e.g. 4 bytes for "UTC ".
  for (int k = 1; k < kChannelCount; ++k)
    slot.Value(k) = std::strtod(field[k] + kLabel[k], nullptr) * kScale[k];
}

constexpr char kRxTime[] = "2026-10-14 08:31:00";

Store& BenchStore() {
  // Both benchmarks share this one table.
  static Store store;
  return store;
}

template <typename Decode>
void RunDecoder(benchmark::State& state, Decode&& decode) {
  // Frames are built before the timed loop, so generating them is not measured.
  const std::vector<std::string> frames = Frames();
  Store& store = BenchStore();
  std::size_t next = 0;
  for (auto _ : state) {
    const std::string& frame = frames[next++ % frames.size()];
    // Once the count reaches kTableSlots it goes back to 0, and the table is filled again from the
    // start.
    if (store.TlmCount == kTableSlots) store.TlmCount = 0;
    decode(store, frame);
  }
  state.SetItemsProcessed(state.iterations());
}

void BM_PlainStrtodBaseline(benchmark::State& state) {
  std::string log;
  RunDecoder(state, [&](Store& store, const std::string& frame) {
    // The log is cleared whenever the table wraps, so its size stays bounded.
    if (store.TlmCount == 0) log.clear();
    PlainDecode(frame, kRxTime, store, log);
  });
}
BENCHMARK(BM_PlainStrtodBaseline);

void BM_DecodeTelemetryFrame(benchmark::State& state) {
  StringLog listener;
  TableSink table(BenchStore());
  FrameDecoder decoder(table, listener);
  // Every frame gets the one receive time, as kRxTime does in the baseline.
  decoder.SetRxTime(kRxTime);
  RunDecoder(state, [&](Store& store, const std::string& frame) {
    if (store.TlmCount == 0) listener.log.clear();
    decoder.TakeTelemetryFrame(
        {reinterpret_cast<const std::uint8_t*>(frame.data()), static_cast<int>(frame.size())});
  });
}
BENCHMARK(BM_DecodeTelemetryFrame);

}  // namespace
}  // namespace orvinel::bench
