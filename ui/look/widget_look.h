#pragma once

#include <QColor>
#include <QPalette>
#include <QString>
#include <string_view>

class QLabel;
class QWidget;

namespace orvinel {

// Small look-and-place helpers that both windows share.

void SetColor(QWidget* widget, QPalette::ColorRole role, const QColor& color);

// A fixed window with the close box alone, centred on the screen.
void MakeFixedWindow(QWidget* window);
void CentreOnScreen(QWidget* window);

// The layout was made for a narrower dialog font: a one-line caption is
// widened to its text rather than cut.
void FitCaption(QLabel* label);

inline QString Latin1(std::string_view text) {
  return QString::fromLatin1(text.data(), static_cast<qsizetype>(text.size()));
}

}  // namespace orvinel
