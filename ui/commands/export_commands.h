#pragma once

#include <string>

#include "command_views.h"
#include "messages.h"
#include "store.h"

namespace orvinel {

// "Write TLM File" and "Write CSV File": the report of the record on display
// and the table of all records, written beside the input file.
class ExportCommands {
 public:
  ExportCommands(Store& store, ExportView& window, Messages& messages);

  void WriteTLMFile();
  void WriteCSVFile();

 private:
  // Writes the whole output or nothing, and tells the user how it went.
  void Write(const std::string& extension, const std::string& bytes);

  Store& store_;
  ExportView& window_;
  Messages& messages_;
};

}  // namespace orvinel
