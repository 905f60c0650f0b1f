#include "table_export.h"

#include "number_text.h"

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

std::string TableHeader(const PerChannel<std::string>& captions) {
  std::string header = "timestamp;";
  for (int j = 1; j < kChannelCount; ++j) header.append(captions[j]).append(";");
  return header.append("\r\n");
}

void AppendTableRow(std::string& table, const TlmRecord& record, char decimalSeparator) {
  static const ValueSources none;
  AppendTableRow(table, record, none, decimalSeparator);
}

void AppendTableRow(std::string& table, const TlmRecord& record, const ValueSources& sources,
                    char decimalSeparator) {
  // The reception time is text from the capture and may hold anything.
  AppendCsvField(table, record.RxTime);
  table += ';';
  // The numbers go together into one buffer and onto the table at once.
  char line[(kNumberTextRoom + 1) * (kChannelCount - 1) + 2];
  std::size_t length = 0;
  for (int j = 1; j < kChannelCount; ++j) {
    length += FormatNumberText(record.Value(j), sources[static_cast<std::size_t>(j - 1)],
                               decimalSeparator, line + length);
    line[length++] = ';';
  }
  line[length++] = '\r';
  line[length++] = '\n';
  table.append(line, length);
}

std::string TableExport(const Store& store, const PerChannel<std::string>& captions,
                        char decimalSeparator) {
  std::string table = TableHeader(captions);
  for (int i = 1; i <= store.TlmCount; ++i) AppendTableRow(table, store.Slot(i), decimalSeparator);
  return table;
}

}  // namespace orvinel
