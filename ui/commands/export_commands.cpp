/*
 * Writes the record report and the table beside the input file through ExportView. Each command
 * checks that an input is loaded, builds the bytes and hands them to Write. Write names the output
 * after the input, refuses to replace the input, writes the whole file, and tells the outcome in a
 * message or the status line.
 */
#include "export_commands.h"

#include <QFile>

#include "output_checks.h"
#include "output_file.h"
#include "output_name.h"
#include "program_info.h"
#include "record_report.h"
#include "regional.h"
#include "table_export.h"
#include "widget_look.h"

namespace orvinel {
ExportCommands::ExportCommands(Store& store, ExportView& window, Messages& messages)
    : store_(store), window_(window), messages_(messages) {}

void ExportCommands::WriteTLMFile() {
  // Without an input, the status line says so and nothing is written.
  if (!HasInputFile(store_, window_)) return;
  if (!window_.RecordOnDisplay()) {
    messages_.Show(window_.MessageParent(), Latin1(kProgramName),
                   QStringLiteral("There is no record to write."), MessageIcon::Information);
    return;
  }
  // The report shows what the panel shows, not what the table holds.
  Write("tlm", RecordReport(window_.DisplayedTexts()));
}

void ExportCommands::WriteCSVFile() {
  if (!HasInputFile(store_, window_)) return;
  Write("csv", TableExport(store_, DecimalSeparator()));
}

void ExportCommands::Write(const std::string& extension, const std::string& bytes) {
  const std::string output = WithExtension(store_.CurrentFile, extension);
  // The decoded path serves only the messages; the write uses the system's bytes.
  const QString path = QFile::decodeName(QByteArray::fromStdString(output));
  // An input whose own name matches its export stops here, before anything is written.
  if (WouldReplaceInput(store_, output, QStringLiteral("its own export"), messages_,
                        window_.MessageParent()))
    return;
  const WriteOutcome outcome = WriteWholeFile(output, bytes);
  if (!outcome.ok()) {
    ShowWriteFailure(messages_, window_.MessageParent(), path, outcome);
    return;
  }
  // Only a complete write reaches the status line.
  window_.ShowStatus(path + QStringLiteral(" has been written"));
}

}  // namespace orvinel
