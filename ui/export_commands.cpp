/*
 * Writes the record report and the table beside the input file, reading MainWindow's widgets
 * directly. The report takes the panel's reception time, captions, values and units; the table
 * takes the channel captions. All are turned into 8-bit strings, and Write names the output,
 * guards the input, writes the whole file and tells the outcome.
 */
#include "export_commands.h"

#include <QFile>

#include "main_window.h"
#include "output_checks.h"
#include "output_file.h"
#include "output_name.h"
#include "program_info.h"
#include "record_report.h"
#include "regional.h"
#include "table_export.h"
#include "widget_look.h"

namespace orvinel {
namespace {

// Texts leave the window in the 8-bit form the readers brought them in.
std::string Bytes(const QString& text) {
  // Latin-1 keeps one byte per character, like the 8-bit texts the readers brought in.
  return text.toLatin1().toStdString();
}

}  // namespace

ExportCommands::ExportCommands(Store& store, MainWindow& window, Messages& messages)
    : store_(store), window_(window), messages_(messages) {}

void ExportCommands::WriteTLMFile() {
  // The status label serves as the view that reports a missing input.
  if (!HasInputFile(store_, window_.StatusLine())) return;
  if (!window_.RecordOnDisplay()) {
    messages_.Show(&window_, Latin1(kProgramName), QStringLiteral("There is no record to write."),
                   MessageIcon::Information);
    return;
  }
  // The report shows what the panel shows, not what the table holds.
  const ChannelPanel& panel = *window_.Panel();
  // Filled from the labels shown now: one caption, value and unit for each of the kChannelCount
  // channels.
  PanelTexts texts;
  texts.rxTime = Bytes(window_.RxTimeLabel()->text());
  for (int i = 0; i < kChannelCount; ++i) {
    texts.captions[i] = Bytes(panel.ChannelButton(i)->text());
    texts.values[i] = Bytes(panel.Value(i)->text());
    texts.units[i] = Bytes(panel.Unit(i)->text());
  }
  Write("tlm", RecordReport(texts));
}

void ExportCommands::WriteCSVFile() {
  if (!HasInputFile(store_, window_.StatusLine())) return;
  PerChannel<std::string> captions;
  // The table's captions are those the channel buttons show now.
  for (int j = 0; j < kChannelCount; ++j) captions[j] = Bytes(window_.Panel()->ChannelButton(j)->text());
  Write("csv", TableExport(store_, captions, DecimalSeparator()));
}

void ExportCommands::Write(const std::string& extension, const std::string& bytes) {
  const std::string output = WithExtension(store_.CurrentFile, extension);
  const QString path = QFile::decodeName(QByteArray::fromStdString(output));
  // The window itself is the parent of the warning.
  if (WouldReplaceInput(store_, output, QStringLiteral("its own export"), messages_, &window_))
    return;
  const WriteOutcome outcome = WriteWholeFile(output, bytes);
  if (!outcome.ok()) {
    ShowWriteFailure(messages_, &window_, path, outcome);
    return;
  }
  // The status label is updated only after a complete write.
  window_.StatusLine()->setText(path + QStringLiteral(" has been written"));
}

}  // namespace orvinel
