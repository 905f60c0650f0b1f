#pragma once

#include <QString>
#include <string>

#include "messages.h"
#include "store.h"

namespace orvinel {

class MainWindow;

// "Write TLM File" and "Write CSV File": the report of the record on display
// and the table of all records, written beside the input file.
class ExportCommands {
 public:
  ExportCommands(Store& store, MainWindow& window, Messages& messages);

  void WriteTLMFile();
  void WriteCSVFile();

 private:
  // Writes the whole output or nothing, and tells the user how it went.
  void Write(const std::string& extension, const std::string& bytes);

  Store& store_;
  MainWindow& window_;
  Messages& messages_;
};

// Writes bytes to path so that an older file of that name stays intact until
// the new one is complete; returns the reason when it fails, else empty.
QString WriteWholeFile(const QString& path, const std::string& bytes);

}  // namespace orvinel
