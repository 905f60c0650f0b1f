#pragma once

#include <QString>

namespace orvinel {

// What the program remembers from one start to the next, kept by QSettings
// in the user's configuration folder (organisation and application "Orvinel").

// The folder the open dialog starts in: that of the last batch.
QString RememberedOpenFolder();
void RememberOpenFolder(const QString& folder);

}  // namespace orvinel
