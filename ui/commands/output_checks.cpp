/*
 * The guards the output commands call before writing: an input must be loaded, the output must not
 * be the input, and a failed write is told in one warning.
 */
#include "output_checks.h"

#include <QFile>

#include "program_info.h"
#include "widget_look.h"

namespace orvinel {

bool HasInputFile(const Store& store, CommandView& view) {
  // An empty name means nothing has been loaded.
  if (!store.CurrentFile.empty()) return true;
  view.ShowStatus(QStringLiteral("no input file"));
  return false;
}

bool WouldReplaceInput(const Store& store, const std::string& output, const QString& replacedBy,
                       Messages& messages, QWidget* parent) {
  // SameFile decides, not the text, so differently spelled paths to one file still count as the
  // input.
  if (!SameFile(output, store.CurrentFile)) return false;
  const QString path = QFile::decodeName(QByteArray::fromStdString(output));
  messages.Show(
      parent, Latin1(kProgramName),
      QStringLiteral("%1 is the input file; it is not replaced by %2.").arg(path, replacedBy),
      MessageIcon::Warning);
  return true;
}

void ShowWriteFailure(Messages& messages, QWidget* parent, const QString& path,
                      const WriteOutcome& outcome, const QString& verb) {
  // Called only for a failed outcome, whose reason is present and in the system's 8-bit encoding.
  QString text = QStringLiteral("Cannot %1 %2: %3")
                     .arg(verb, path, QString::fromLocal8Bit(outcome.failure->c_str()));
  if (outcome.olderFileMayBeDamaged)
    text += QStringLiteral("\nThe older file was being rewritten in place and may be damaged.");
  messages.Show(parent, Latin1(kProgramName), text, MessageIcon::Warning);
}

}  // namespace orvinel
