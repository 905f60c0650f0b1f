#pragma once

#include <QByteArray>
#include <QString>
#include <optional>

namespace orvinel {

// What "conf.ini" sets; a key the file does not give stays unset.
struct Settings {
  std::optional<QString> imagePath;
  std::optional<bool> showSnapshotButton;
};

// Reads the settings text line by line: a line ends at CR LF, CR or LF;
// empty lines and lines whose first character is "#" are skipped; the key is
// the text before the first "=", blanks trimmed, matched in any case. The last
// value of a key wins. IMAGE_PATH keeps its case (paths here are
// case-sensitive); SCREENSHOT shows the button for "YES" in any case.
Settings ParseSettings(const QByteArray& text);

// The file at path; a missing or unreadable file sets nothing.
Settings ReadSettingsFile(const QString& path);

// conf.ini beside the program, or where there is none, in the user's
// configuration folder ($XDG_CONFIG_HOME/orvinel, ~/.config/orvinel).
QString SettingsFilePath(const QString& programFolder, const QString& userConfigFolder);

// The picture folder before conf.ini speaks, ending in "/": the user's
// pictures folder, or the program's folder when a conf.ini lies beside the
// program (a portable copy).
QString DefaultPictureFolder(const QString& programFolder, const QString& picturesFolder);

}  // namespace orvinel
