/*
 * Shows modal Qt message boxes: each call builds a QMessageBox on the stack and blocks in exec()
 * until the user closes it.
 */
#include "messages.h"

#include <QMessageBox>

namespace orvinel {

void QtMessages::Show(QWidget* parent, const QString& caption, const QString& text,
                      MessageIcon icon) {
  // MessageIcon::None, and any other value, gets no icon.
  const QMessageBox::Icon shown = icon == MessageIcon::Information ? QMessageBox::Information
                                  : icon == MessageIcon::Warning   ? QMessageBox::Warning
                                                                   : QMessageBox::NoIcon;
  QMessageBox box(shown, caption, text, QMessageBox::Ok, parent);
  box.exec();
}

bool QtMessages::Ask(QWidget* parent, const QString& caption, const QString& question) {
  QMessageBox box(QMessageBox::Question, caption, question, QMessageBox::Yes | QMessageBox::No,
                  parent);
  box.setDefaultButton(QMessageBox::Yes);
  // Yes is the default for Enter; closing the box any other way returns false.
  return box.exec() == QMessageBox::Yes;
}

}  // namespace orvinel
