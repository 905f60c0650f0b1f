#pragma once

#include <QColor>
#include <QPalette>
#include <QString>
#include <string_view>

class QWidget;

namespace orvinel {

// Small look-and-place helpers that both windows share.

void SetColor(QWidget* widget, QPalette::ColorRole role, const QColor& color);

void CentreOnScreen(QWidget* window);

inline QString Latin1(std::string_view text) {
  return QString::fromLatin1(text.data(), static_cast<qsizetype>(text.size()));
}

}  // namespace orvinel
