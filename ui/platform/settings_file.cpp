#include "settings_file.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QStringList>

namespace orvinel {
namespace {

// Blanks are spaces only: a tab is part of the key or value.
QString TrimBlanks(const QString& text) {
  qsizetype first = 0;
  qsizetype last = text.size();
  while (first < last && text[first] == u' ') ++first;
  while (last > first && text[last - 1] == u' ') --last;
  return text.mid(first, last - first);
}

}  // namespace

Settings ParseSettings(const QByteArray& text) {
  Settings settings;
  static const QRegularExpression lineEnd(QStringLiteral("\r\n|\r|\n"));
  for (const QString& line : QString::fromLocal8Bit(text).split(lineEnd)) {
    if (line.isEmpty() || line.startsWith(u'#')) continue;
    const qsizetype equals = line.indexOf(u'=');
    if (equals < 0) continue;
    const QString key = TrimBlanks(line.left(equals)).toUpper();
    const QString value = TrimBlanks(line.mid(equals + 1));
    if (key == QLatin1String("IMAGE_PATH"))
      settings.imagePath = value;
    else if (key == QLatin1String("SCREENSHOT"))
      settings.showSnapshotButton = value.toUpper() == QLatin1String("YES");
  }
  return settings;
}

QString SettingsFilePath(const QString& programFolder, const QString& userConfigFolder) {
  const QString beside = QDir(programFolder).filePath(QStringLiteral("conf.ini"));
  if (QFileInfo::exists(beside)) return beside;
  return QDir(userConfigFolder).filePath(QStringLiteral("conf.ini"));
}

QString DefaultPictureFolder(const QString& programFolder, const QString& picturesFolder) {
  // A conf.ini beside the program makes it a portable copy that keeps its
  // pictures with it; an installed program never writes into its own folder.
  const bool portable = QFileInfo::exists(QDir(programFolder).filePath(QStringLiteral("conf.ini")));
  return (portable ? programFolder : picturesFolder) + u'/';
}

Settings ReadSettingsFile(const QString& path) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) return {};
  return ParseSettings(file.readAll());
}

}  // namespace orvinel
