/*
 * Checks run before writing an output: whether any input file is loaded, and whether the output
 * path equals the current input file, which warns the user.
 */
#include "output_checks.h"

#include <QFile>
#include <QLineEdit>

#include "program_info.h"
#include "widget_look.h"

namespace orvinel {

bool HasInputFile(const Store& store, QLineEdit* statusLine) {
  if (!store.CurrentFile.empty()) return true;
  statusLine->setText(QStringLiteral("no input file"));
  return false;
}

bool WouldReplaceInput(const Store& store, const std::string& output, const QString& replacedBy,
                       Messages& messages, QWidget* parent) {
  // Paths are compared as strings, so two different spellings of the same file are not treated as
  // equal.
  if (output != store.CurrentFile) return false;
  const QString path = QFile::decodeName(QByteArray::fromStdString(output));
  messages.Show(
      parent, Latin1(kProgramName),
      QStringLiteral("%1 is the input file; it is not replaced by %2.").arg(path, replacedBy),
      MessageIcon::Warning);
  return true;
}

}  // namespace orvinel
