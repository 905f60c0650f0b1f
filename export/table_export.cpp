#include "table_export.h"

#include <cstring>

#include "number_text.h"

namespace orvinel {

namespace {

// Whether a text field needs double quotes to keep its row whole.
bool NeedsQuotes(std::string_view text) {
  for (const char c : text)
    if (c == ';' || c == '\r' || c == '\n' || c == '"') return true;
  return false;
}

// Room for a reception time copied into a row's buffer.
constexpr std::size_t kTimeRoom = 64;

}  // namespace

void AppendCsvField(std::string& line, std::string_view text) {
  if (!NeedsQuotes(text)) {
    line.append(text);
    return;
  }
  line += '"';
  for (const char c : text) {
    if (c == '"') line += '"';
    line += c;
  }
  line += '"';
}

std::string TableHeader() {
  std::string header = "timestamp;";
  for (int j = 1; j < kChannelCount; ++j) header.append(Channel(j).caption).append(";");
  return header.append("\r\n");
}

void AppendTableRow(std::string& table, const TlmRecord& record, char decimalSeparator) {
  static const ValueSources none;
  AppendTableRow(table, record, none, decimalSeparator);
}

void AppendTableRow(std::string& table, const TlmRecord& record, const ValueSources& sources,
                    char decimalSeparator) {
  // The row is made in one buffer and goes onto the table at once. The
  // reception time is text from the capture and may hold anything: one that
  // needs quotes, or a long one, goes onto the table first.
  char line[kTimeRoom + 1 + (kNumberTextRoom + 1) * (kChannelCount - 1) + 2];
  std::size_t length = 0;
  if (record.RxTime.size() <= kTimeRoom && !NeedsQuotes(record.RxTime)) {
    std::memcpy(line, record.RxTime.data(), record.RxTime.size());
    length = record.RxTime.size();
  } else {
    AppendCsvField(table, record.RxTime);
  }
  line[length++] = ';';
  for (int j = 1; j < kChannelCount; ++j) {
    length += FormatNumberText(record.Value(j), sources[static_cast<std::size_t>(j - 1)],
                               decimalSeparator, line + length);
    line[length++] = ';';
  }
  line[length++] = '\r';
  line[length++] = '\n';
  table.append(line, length);
}

std::string TableExport(const Store& store, char decimalSeparator) {
  std::string table = TableHeader();
  for (int i = 1; i <= store.TlmCount; ++i) AppendTableRow(table, store.Slot(i), decimalSeparator);
  return table;
}

}  // namespace orvinel
