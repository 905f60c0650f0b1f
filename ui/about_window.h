#pragma once

#include <QWidget>

namespace orvinel {

// Info: the about window with the program's title, version line, author,
// links that only look like links, a disclaimer and a picture. It has no
// parent, so it keeps the program running while it is open.
class AboutWindow : public QWidget {
  Q_OBJECT

 public:
  AboutWindow();

  // The version is the project's, set in CMakeLists.txt alone.
  static QString VersionLine();
};

}  // namespace orvinel
