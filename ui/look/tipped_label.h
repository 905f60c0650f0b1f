#pragma once

#include <QLabel>

namespace orvinel {

// A one-line label that a layout may give less room than its text needs:
// the text is then in its tooltip too, so it can still be read whole.
class TippedLabel : public QLabel {
  Q_OBJECT

 public:
  using QLabel::QLabel;

  void ShowText(const QString& text);

 protected:
  void resizeEvent(QResizeEvent* event) override;

 private:
  void UpdateTip();
};

}  // namespace orvinel
