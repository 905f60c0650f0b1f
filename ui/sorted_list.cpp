/*
 * Keeps List3 hidden and inserts each entry at its sorted place, scanning back from the end.
 */
#include "sorted_list.h"

namespace orvinel {

SortedList::SortedList(QWidget* parent) : QListWidget(parent) {
  setObjectName(QStringLiteral("List3"));
  hide();
}

bool SortedList::Before(const QString& a, const QString& b) {
  const int folded = a.compare(b, Qt::CaseInsensitive);
  return folded != 0 ? folded < 0 : a.compare(b, Qt::CaseSensitive) < 0;
}

void SortedList::AddSorted(const QString& text) {
  // An equal text stops the scan, so it lands after its twin.
  int row = count();
  while (row > 0 && Before(text, item(row - 1)->text())) --row;
  insertItem(row, text);
}

}  // namespace orvinel
