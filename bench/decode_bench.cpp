// The telemetry frame decoder against a straightforward strtod-based decoder of the same frames.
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
  std::mt19937 random(11);
  std::vector<std::string> frames;
  for (int i = 0; i < kFrames; ++i) frames.push_back(SatelliteFrame(random, i));
  return frames;
}

class StringLog : public LoadListener {
 public:
  void AppendFrameLog(std::string_view rxTime, std::string_view text) override {
    log.append(rxTime).append(": ").append(text).append("\r\n");
  }
  void LoadFinished() override {}
  void ShowHourglass() override {}
  std::string log;
};

std::string Strip(std::string field, const char* what) {
  for (std::size_t at; (at = field.find(what)) != std::string::npos;)
    field.erase(at, std::strlen(what));
  return field;
}

// The baseline: the obvious code with std::string pieces and strtod.
void StrtodDecode(const std::string& frame, const std::string& rxTime, Store& out,
                  std::string& log) {
  if (frame.size() < 90 || frame.size() > 99) return;
  const std::string text = frame.substr(9, frame.size() - 13);
  log += rxTime + ": " + text + "\r\n";
  TlmRecord& slot = out.Slot(++out.TlmCount);
  slot.RxTime = rxTime;
  std::vector<std::string> fields;
  std::size_t start = 0;
  for (std::size_t comma; (comma = text.find(',', start)) != std::string::npos; start = comma + 1)
    fields.push_back(text.substr(start, comma - start));
  fields.push_back(text.substr(start));
  slot.SatId = fields[0];
  slot.Value(1) = std::strtod(Strip(fields[1], "UTC ").c_str(), nullptr);
  slot.Value(2) = std::strtod(Strip(fields[2], "UP ").c_str(), nullptr);
  slot.Value(3) = std::strtod(Strip(fields[3], "V").c_str(), nullptr);
  slot.Value(4) = std::strtod(Strip(fields[4], "A").c_str(), nullptr) * 1000;
  slot.Value(5) = std::strtod(Strip(fields[5], "A").c_str(), nullptr) * 1000;
  slot.Value(6) = std::strtod(Strip(Strip(fields[6], "OBC "), "C").c_str(), nullptr);
  slot.Value(7) = std::strtod(Strip(Strip(fields[7], "C"), "EPS ").c_str(), nullptr);
  slot.Value(8) = std::strtod(fields[8].c_str(), nullptr);
}

constexpr char kRxTime[] = "2026-10-14 08:31:00";

Store& BenchStore() {
  static Store store;
  return store;
}

template <typename Decode>
void RunDecoder(benchmark::State& state, Decode&& decode) {
  const std::vector<std::string> frames = Frames();
  Store& store = BenchStore();
  std::size_t next = 0;
  for (auto _ : state) {
    const std::string& frame = frames[next++ % frames.size()];
    if (store.TlmCount == kTableSlots) store.TlmCount = 0;
    decode(store, frame);
  }
  state.SetItemsProcessed(state.iterations());
}

void BM_StrtodDecoderBaseline(benchmark::State& state) {
  std::string log;
  RunDecoder(state, [&](Store& store, const std::string& frame) {
    if (store.TlmCount == 0) log.clear();
    StrtodDecode(frame, kRxTime, store, log);
  });
}
BENCHMARK(BM_StrtodDecoderBaseline);

void BM_DecodeTelemetryFrame(benchmark::State& state) {
  StringLog listener;
  TableSink table(BenchStore());
  FrameDecoder decoder(table, listener);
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
