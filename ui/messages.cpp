/*
 * Maps MessageIcon onto QMessageBox's icons, where None and any other value give no icon, and
 * shows a modal box with an OK button.
 */
#include "messages.h"

#include <QMessageBox>

namespace orvinel {

void QtMessages::Show(QWidget* parent, const QString& caption, const QString& text,
                      MessageIcon icon) {
  const QMessageBox::Icon shown = icon == MessageIcon::Information ? QMessageBox::Information
                                  : icon == MessageIcon::Warning   ? QMessageBox::Warning
                                                                   : QMessageBox::NoIcon;
  QMessageBox box(shown, caption, text, QMessageBox::Ok, parent);
  box.exec();
}

}  // namespace orvinel
