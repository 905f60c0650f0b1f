/*
 * Keeps the entries sorted as they arrive: each stores the raw path bytes and its order key under
 * two user roles, and a new entry is placed by comparing keys.
 */
#include "sorted_list.h"

#include <QFile>
#include <string>

#include "file_order.h"

namespace orvinel {
namespace {

constexpr int kPathRole = Qt::UserRole;
constexpr int kOrderRole = Qt::UserRole + 1;

std::string_view View(const QByteArray& bytes) {
  return {bytes.constData(), static_cast<std::size_t>(bytes.size())};
}

}  // namespace

SortedList::SortedList(QWidget* parent) : QListWidget(parent) {
  setObjectName(QStringLiteral("List3"));
  hide();
}

QByteArray SortedList::Path(int k) const {
  return item(k)->data(kPathRole).toByteArray();
}

void SortedList::AddSorted(const QByteArray& path) {
  // The key is computed once per path and stored, so later insertions only compare stored keys.
  const QByteArray order = QByteArray::fromStdString(OrderForm(View(path)));
  int row = count();
  // Walks back from the end; an equal key stays after existing entries, and paths added in order
  // cost one comparison each.
  while (row > 0 &&
         FileOrderBefore(View(order), View(item(row - 1)->data(kOrderRole).toByteArray())))
    --row;
  // The decoded text is for reading; the bytes stay for opening.
  auto* entry = new QListWidgetItem(QFile::decodeName(path));
  entry->setData(kPathRole, path);
  entry->setData(kOrderRole, order);
  insertItem(row, entry);
}

}  // namespace orvinel
