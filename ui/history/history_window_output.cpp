// The History window's outputs: the records of the shown range as the
// batch window's table, and a picture of the plots.
#include <QDir>
#include <QFile>
#include <QImageWriter>
#include <QPainter>
#include <QSvgGenerator>

#include "history_window.h"
#include "regional.h"
#include "utc_time.h"

namespace orvinel {
namespace {

// "TY-4 2026-10-12 0000 to 2026-10-19 0000": a name for what is shown.
QString RangeName(const QString& satellite, std::int64_t from, std::int64_t until) {
  // Keeps the first 16 characters of the UTC text and drops its colons, giving a shorter piece for
  // the file name.
  const auto time = [](std::int64_t at) {
    QString text = QString::fromStdString(UtcTextOfTime(at));
    return text.left(16).remove(u':');
  };
  QString name = satellite + u' ' + time(from) + QStringLiteral(" to ") + time(until);
  // Slashes become dashes, so the name is not split into folders.
  return name.replace(u'/', u'-');
}

}  // namespace

void HistoryWindow::ExportRange() {
  // Nothing is exported with no satellite or an empty stretch.
  if (satellite_->count() == 0 || until_ <= from_) return;
  const QString path = dialog_.ChooseFileToWrite(
      this, {{QStringLiteral("CSV Files (*.csv)"), {QStringLiteral("*.csv")}}},
      QDir::home().filePath(RangeName(satellite_->currentText(), from_, until_) +
                            QStringLiteral(".csv")));
  // A cancelled dialog gives an empty path, and nothing is written.
  if (path.isEmpty()) return;
  RangeExport range;
  range.satellite = satellite_->currentText().toStdString();
  range.from = from_;
  range.until = until_;
  range.decimalSeparator = DecimalSeparator();
  // The path is passed to the worker in the file system's local encoding.
  range.path = QFile::encodeName(path).toStdString();
  status_->setText(QStringLiteral("Writing %1…").arg(path));
  // Kept until Exported arrives, so a close in between can report the stopped export.
  exporting_ = path;
  query_->Export(std::move(range));
}

void HistoryWindow::SavePicture() {
  const QString path = dialog_.ChooseFileToWrite(
      this,
      {{QStringLiteral("PNG Pictures (*.png)"), {QStringLiteral("*.png")}},
       {QStringLiteral("SVG Drawings (*.svg)"), {QStringLiteral("*.svg")}}},
      QDir::home().filePath(RangeName(satellite_->currentText(), from_, until_) +
                            QStringLiteral(".png")));
  if (path.isEmpty()) return;
  bool written = false;
  QString reason;
  // Only a .svg ending, in any case, gives a drawing; every other name is written as PNG.
  if (path.endsWith(QStringLiteral(".svg"), Qt::CaseInsensitive)) {
    QSvgGenerator drawing;
    drawing.setFileName(path);
    drawing.setSize(plotArea_->size());
    drawing.setViewBox(plotArea_->rect());
    drawing.setTitle(windowTitle());
    QPainter painter;
    written = painter.begin(&drawing);
    if (written) {
      plotArea_->render(&painter);
      written = painter.end();
    }
    // The generator says nothing of a file it could not write.
    written = written && QFile(path).size() > 0;
    if (!written) reason = QStringLiteral("the file could not be written");
  } else {
    // The PNG format is forced, so a name without the .png ending is still written as PNG.
    QImageWriter writer(path, "png");
    written = writer.write(plotArea_->grab().toImage());
    if (!written) reason = writer.errorString();
  }
  status_->setText(written ? path + QStringLiteral(" saved")
                           : QStringLiteral("Cannot write %1: %2").arg(path, reason));
}

}  // namespace orvinel
