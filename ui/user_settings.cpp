/*
 * Reads and writes the remembered open folder, opening the QSettings store afresh on each call.
 */
#include "user_settings.h"

#include <QSettings>

namespace orvinel {
namespace {

const QString kOpenFolder = QStringLiteral("OpenFolder");

QSettings Stored() {
  return QSettings(QStringLiteral("Orvinel"), QStringLiteral("Orvinel"));
}

}  // namespace

QString RememberedOpenFolder() {
  // With nothing stored yet this returns an empty string.
  return Stored().value(kOpenFolder).toString();
}

void RememberOpenFolder(const QString& folder) {
  Stored().setValue(kOpenFolder, folder);
}

}  // namespace orvinel
