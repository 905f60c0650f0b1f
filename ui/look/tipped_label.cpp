/*
 * Keeps a tooltip holding the full text whenever the text is wider than the label, and clears it
 * otherwise.
 */
#include "tipped_label.h"

#include "text_fit.h"

namespace orvinel {

void TippedLabel::ShowText(const QString& text) {
  setText(text);
  UpdateTip();
}

void TippedLabel::resizeEvent(QResizeEvent* event) {
  QLabel::resizeEvent(event);
  UpdateTip();
}

void TippedLabel::UpdateTip() {
  setToolTip(LabelWidthFor(this, text()) > width() ? text() : QString());
}

}  // namespace orvinel
