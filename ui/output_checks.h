#pragma once

#include <QString>
#include <string>

#include "messages.h"
#include "store.h"

class QLineEdit;
class QWidget;

namespace orvinel {

// The checks every output named after the input file makes first: the exports
// and the snapshot write nothing without an input, and never over the input.

// False, with "no input file" in the status line, when nothing has been loaded.
bool HasInputFile(const Store& store, QLineEdit* statusLine);

// True, after telling the user, when `output` would replace the input file
// (an input chosen under "All Files" may carry the output's own name).
bool WouldReplaceInput(const Store& store, const std::string& output, const QString& replacedBy,
                       Messages& messages, QWidget* parent);

}  // namespace orvinel
