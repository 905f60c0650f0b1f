#pragma once

#include <QString>

class QLabel;
class QLineEdit;

namespace orvinel {

// The room a text needs: controls are made wide enough for the longest text
// they must show rather than cut it.

// The width a line box needs to show the whole text, frame and margins included.
int LineBoxWidthFor(const QLineEdit* box, const QString& text);
// The width a one-line label needs for the whole text.
int LabelWidthFor(const QLabel* label, const QString& text);

}  // namespace orvinel
