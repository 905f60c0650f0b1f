#pragma once

#include <QListWidget>

namespace orvinel {

// List3: the hidden list of the last confirmed choice of files, kept in
// alphabetical order with case ignored, character by character ("pass10"
// before "pass2"), ties broken by the exact text. Its order is the reading order.
class SortedList : public QListWidget {
  Q_OBJECT

 public:
  explicit SortedList(QWidget* parent);
  void AddSorted(const QString& text);
  QString Entry(int k) const { return item(k)->text(); }

  static bool Before(const QString& a, const QString& b);
};

}  // namespace orvinel
