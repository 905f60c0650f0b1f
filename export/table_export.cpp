#include "table_export.h"

#include "text_helpers.h"

namespace orvinel {

void AppendCsvField(std::string& line, std::string_view text) {
  if (text.find_first_of(";\r\n\"") == std::string_view::npos) {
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

std::string TableHeader(const std::array<std::string, kChannelCount>& captions) {
  std::string header = "timestamp;";
  for (int j = 1; j < kChannelCount; ++j) header.append(captions[j]).append(";");
  return header.append("\r\n");
}

void AppendTableRow(std::string& table, const TlmRecord& record, char decimalSeparator) {
  // The reception time is text from the capture and may hold anything.
  AppendCsvField(table, record.RxTime);
  table += ';';
  for (int j = 1; j < kChannelCount; ++j)
    table.append(NumberText(record.Value(j), decimalSeparator)).append(";");
  table.append("\r\n");
}

std::string TableExport(const Store& store, const std::array<std::string, kChannelCount>& captions,
                        char decimalSeparator) {
  std::string table = TableHeader(captions);
  for (int i = 1; i <= store.TlmCount; ++i) AppendTableRow(table, store.Slot(i), decimalSeparator);
  return table;
}

}  // namespace orvinel
