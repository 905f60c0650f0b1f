#pragma once

#include <QString>

class QLabel;
class QLineEdit;
class QWidget;

namespace orvinel {

// Controls grow to the longest text they must show rather than cut it; the
// layout's twips were made for a narrower font than Linux desktops have.

// The width a line box needs to show the whole text, frame and margins included.
int LineBoxWidthFor(const QLineEdit* box, const QString& text);
// The width a one-line label needs for the whole text.
int LabelWidthFor(const QLabel* label, const QString& text);

void WidenKeepingLeft(QWidget* widget, int width);
void WidenKeepingRight(QWidget* widget, int width);

// A right-aligned label grows leftwards to show its text, not past
// `leftLimit`; where that is not room enough its right edge moves right, not
// past `rightLimit`. What then still does not fit is in its tooltip.
void FitLabelKeepingRight(QLabel* label, int leftLimit, int rightLimit);

}  // namespace orvinel
