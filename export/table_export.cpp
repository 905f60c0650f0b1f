#include "table_export.h"

#include "text_helpers.h"

namespace orvinel {

std::string TableExport(const Store& store, const std::array<std::string, kChannelCount>& captions,
                        char decimalSeparator) {
  std::string table = "timestamp;";
  for (int j = 1; j < kChannelCount; ++j) table.append(captions[j]).append(";");
  table.append("\r\n");
  for (int i = 1; i <= store.TlmCount; ++i) {
    const TlmRecord& record = store.Slot(i);
    table.append(record.RxTime).append(";");
    for (int j = 1; j < kChannelCount; ++j)
      table.append(NumberText(record.Value(j), decimalSeparator)).append(";");
    table.append("\r\n");
  }
  return table;
}

}  // namespace orvinel
