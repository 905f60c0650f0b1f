#include "batch_file_list.h"

#include <QFile>
#include <algorithm>
#include <string>

#include "file_order.h"

namespace orvinel {
namespace {

std::string_view View(const QByteArray& bytes) {
  return {bytes.constData(), static_cast<std::size_t>(bytes.size())};
}

}  // namespace

void BatchFileList::AddSorted(const QByteArray& path) {
  File file{path, QByteArray::fromStdString(OrderForm(View(path))), QFile::decodeName(path)};
  // After every file it does not sort before, so equal names keep their order.
  const auto place = std::upper_bound(
      files_.begin(), files_.end(), file,
      [](const File& a, const File& b) { return FileOrderBefore(View(a.order), View(b.order)); });
  files_.insert(place, std::move(file));
}

}  // namespace orvinel
