#pragma once

#include <QLineEdit>

namespace orvinel {

// A read-only line box (the status line, the counter) that its row may give
// less room than its text needs: the whole text is then in its tooltip, and
// always in its accessible description, so a long message can still be read.
class WholeTextLine : public QLineEdit {
  Q_OBJECT

 public:
  explicit WholeTextLine(QWidget* parent);

 protected:
  void resizeEvent(QResizeEvent* event) override;

 private:
  void UpdateTip();
};

}  // namespace orvinel
