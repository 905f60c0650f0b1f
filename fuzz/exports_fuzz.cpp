// The table export and the record report of a store filled by fuzzed frames:
// the table always has one row per record and nine separators in every row,
// read as RFC 4180 reads it (a quoted field may hold ";" and line ends).
#include <array>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "capture_stream.h"
#include "channel_schema.h"
#include "frame_log_sink.h"
#include "number_text.h"
#include "record_report.h"
#include "record_sink.h"
#include "table_export.h"

namespace {

// Rows and the separators of each, outside quotes.
void CheckTable(const std::string& table, int records) {
  int rows = 0;
  int separators = 0;
  bool quoted = false;
  for (std::size_t k = 0; k < table.size(); ++k) {
    const char c = table[k];
    if (c == '"') {
      quoted = !quoted;
    } else if (!quoted && c == ';') {
      ++separators;
    } else if (!quoted && c == '\r') {
      if (k + 1 >= table.size() || table[k + 1] != '\n' || separators != 9) std::abort();
      ++rows;
      separators = 0;
      ++k;
    } else if (!quoted && c == '\n') {
      std::abort();  // a line feed alone outside quotes would split a row
    }
  }
  if (quoted || separators != 0 || rows != records + 1) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static orvinel::Store store;
  store.TlmCount = 0;
  orvinel::NoFrameLog log;
  orvinel::TableSink table(store);
  orvinel::FrameDecoder decoder(table, log);
  orvinel::CaptureStream stream(decoder, orvinel::CaptureKind::Kiss);
  stream.Feed(data, size);
  stream.Finish();

  orvinel::PerChannel<std::string> captions;
  for (int i = 0; i < orvinel::kChannelCount; ++i)
    captions[i] = std::string(orvinel::Channel(i).caption);
  const char separator = size > 0 && data[0] % 2 ? ',' : '.';
  CheckTable(orvinel::TableExport(store, separator), store.TlmCount);

  if (store.TlmCount == 0) return 0;
  const orvinel::TlmRecord& record = store.Slot(store.TlmCount);
  orvinel::PanelTexts panel;
  panel.rxTime = record.RxTime;
  panel.values[0] = record.SatId;
  for (int i = 0; i < orvinel::kChannelCount; ++i) {
    panel.captions[i] = captions[i];
    panel.units[i] = std::string(orvinel::Channel(i).unit);
    if (i > 0) panel.values[i] = orvinel::NumberText(record.Value(i), separator);
  }
  const std::string report = orvinel::RecordReport(panel);
  if (report.size() < 13 * 2 || report.compare(report.size() - 2, 2, "\r\n") != 0) std::abort();
  return 0;
}
