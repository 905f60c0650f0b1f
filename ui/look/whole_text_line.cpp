/*
 * Sets the accessible description to the text on every change or resize, and sets a tooltip only
 * when the text is wider than the box.
 */
#include "whole_text_line.h"

#include "text_fit.h"

namespace orvinel {

WholeTextLine::WholeTextLine(QWidget* parent) : QLineEdit(parent) {
  connect(this, &QLineEdit::textChanged, this, &WholeTextLine::UpdateTip);
}

void WholeTextLine::resizeEvent(QResizeEvent* event) {
  QLineEdit::resizeEvent(event);
  UpdateTip();
}

void WholeTextLine::UpdateTip() {
  setAccessibleDescription(text());
  setToolTip(LineBoxWidthFor(this, text()) > width() ? text() : QString());
}

}  // namespace orvinel
