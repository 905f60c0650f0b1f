/*
 * Reduces a picture to an indexed image of at most 256 colours whose entry 0 is the given grey,
 * made transparent.
 */
#include "png_picture.h"

#include <QHash>
#include <algorithm>
#include <vector>

namespace orvinel {

QImage PngPicture(const QImage& picture, const QColor& transparent, const QList<QColor>& keep) {
  const QImage rgb = picture.convertToFormat(QImage::Format_RGB32);
  const QRgb grey = transparent.rgb();
  QHash<QRgb, int> counts;
  for (int y = 0; y < rgb.height(); ++y) {
    const auto* line = reinterpret_cast<const QRgb*>(rgb.constScanLine(y));
    for (int x = 0; x < rgb.width(); ++x) ++counts[line[x]];
  }
  std::vector<std::pair<int, QRgb>> byCount;
  byCount.reserve(static_cast<std::size_t>(counts.size()));
  for (auto it = counts.cbegin(); it != counts.cend(); ++it)
    if (it.key() != grey) byCount.emplace_back(it.value(), it.key());
  std::sort(byCount.begin(), byCount.end(), std::greater<>());

  // Entry 0 is the grey; kept colours follow only if the picture holds them, then the most counted
  // others (ties going to the larger colour value) until there are 256 entries.
  QList<QRgb> table{grey};
  for (const QColor& colour : keep)
    if (counts.contains(colour.rgb()) && !table.contains(colour.rgb())) table.append(colour.rgb());
  for (const auto& [count, colour] : byCount) {
    if (table.size() == 256) break;
    if (!table.contains(colour)) table.append(colour);
  }
  QImage indexed = rgb.convertToFormat(QImage::Format_Indexed8, table, Qt::ThresholdDither);
  // The grey stays opaque in the table during conversion, so pixels of that grey find their exact
  // match at entry 0; only then is that entry given alpha 0.
  table[0] = qRgba(qRed(grey), qGreen(grey), qBlue(grey), 0);
  indexed.setColorTable(table);
  return indexed;
}

}  // namespace orvinel
