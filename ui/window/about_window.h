#pragma once

#include <QDialog>

namespace orvinel {

// Info: the about window with the program's title, version line, author,
// links that only look like links, a disclaimer and a picture. A dialog to
// the desktop and to assistive technology, shown without blocking; Escape
// closes it. It has no parent, so it keeps the program running while open.
class AboutWindow : public QDialog {
  Q_OBJECT

 public:
  AboutWindow();

  // The version is the project's, set in CMakeLists.txt alone.
  static QString VersionLine();
};

}  // namespace orvinel
