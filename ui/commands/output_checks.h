#pragma once

#include <QString>
#include <string>

#include "command_views.h"
#include "messages.h"
#include "output_file.h"
#include "store.h"

class QWidget;

namespace orvinel {

// The checks every output named after the input file makes first: the exports
// and the snapshot write nothing without an input, and never over the input.

// False, with "no input file" in the status line, when nothing has been loaded.
bool HasInputFile(const Store& store, CommandView& view);

// True, after telling the user, when `output` is the input file, however the
// two are spelled (an input chosen under "All Files" may carry the output's
// own name, and a picture folder "/x/./" names the folder "/x/").
bool WouldReplaceInput(const Store& store, const std::string& output, const QString& replacedBy,
                       Messages& messages, QWidget* parent);

// "Cannot write <path>: <reason>", and where the file was rewritten in place,
// that its older contents may be damaged.
void ShowWriteFailure(Messages& messages, QWidget* parent, const QString& path,
                      const WriteOutcome& outcome, const QString& verb = QStringLiteral("write"));

}  // namespace orvinel
