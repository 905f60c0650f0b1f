#include "snapshot_command.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QLayout>
#include <QWidget>

#include "colors.h"
#include "output_checks.h"
#include "output_file.h"
#include "output_name.h"
#include "png_picture.h"
#include "program_info.h"
#include "snapshot_surface.h"
#include "widget_look.h"

namespace orvinel {
namespace {

const QString kConverter = QStringLiteral("nconvert");

// The picture encoded in memory, so the file is written and checked like the exports.
std::string ImageBytes(const QImage& image, const char* format) {
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  image.save(&buffer, format);
  return bytes.toStdString();
}

}  // namespace

SnapshotCommand::SnapshotCommand(Store& store, SnapshotView& window, Messages& messages,
                                 ProcessLauncher& launcher)
    : store_(store), window_(window), messages_(messages), launcher_(launcher) {}

void SnapshotCommand::SaveSnapshot() {
  // Without an input file the picture would have no name.
  if (!HasInputFile(store_, window_)) return;
  // The folder is used as it stands, so it must end in "/" to name a folder.
  const std::string bitmap = folder_ + WithExtension(FileNamePart(store_.CurrentFile), "bmp");
  const QString path = QFile::decodeName(QByteArray::fromStdString(bitmap));
  if (WouldReplaceInput(store_, bitmap, QStringLiteral("a picture"), messages_,
                        window_.MessageParent()))
    return;

  const QList<QWidget*> hidden = window_.HiddenForPicture();
  for (QWidget* widget : hidden) widget->hide();
  // Laid out now, so the picture is taken without them.
  if (QLayout* layout = window_.ClientArea()->layout()) layout->activate();
  SnapshotSurface& surface = *window_.Surface();
  surface.CopyFrom(window_.ClientArea());

  // The user's pictures folder may not exist yet on a new account.
  if (folder_ == defaultFolder_) QDir().mkpath(QFileInfo(path).absolutePath());
  const WriteOutcome saved = WriteWholeFile(bitmap, ImageBytes(surface.Image(), "bmp"));
  if (saved.ok()) window_.ShowStatus(path + QStringLiteral(" saved"));
  for (QWidget* widget : hidden) widget->show();
  if (!saved.ok()) {
    ShowWriteFailure(messages_, window_.MessageParent(), path, saved, QStringLiteral("save"));
    return;
  }

  // The path goes over as one argument: blanks or shell characters in it
  // can neither split it nor start anything else.
  const QStringList arguments = {QStringLiteral("-out"),
                                 QStringLiteral("png"),
                                 QStringLiteral("-transpcolor"),
                                 QStringLiteral("240"),
                                 QStringLiteral("240"),
                                 QStringLiteral("240"),
                                 QStringLiteral("-colors"),
                                 QStringLiteral("256"),
                                 QStringLiteral("-quiet"),
                                 QStringLiteral("-D"),
                                 path};
  if (launcher_.StartDetached(kConverter, arguments)) {
    window_.ShowStatus(QString(path).replace(QStringLiteral("bmp"), QStringLiteral("png")) +
                       QStringLiteral(" converted and saved"));
    return;
  }
  SavePng(bitmap, surface.Image());
}

void SnapshotCommand::SavePng(const std::string& bitmap, const QImage& shot) {
  // Without the converter the program makes the PNG itself, as the converter
  // would: 256 colours, the window's grey transparent, the bitmap removed (-D).
  const std::string png = WithExtension(bitmap, "png");
  const QString path = QFile::decodeName(QByteArray::fromStdString(png));
  // What the window draws on purpose keeps its colour, however few its pixels.
  const QList<QColor> drawn = {kSelectedYellow, kSeriesBlue, kMarkOrange,
                               LimitColor(LimitLevel::Red), LimitColor(LimitLevel::Yellow)};
  const WriteOutcome saved = WriteWholeFile(png, ImageBytes(PngPicture(shot, kGrey, drawn), "png"));
  if (!saved.ok()) {
    ShowWriteFailure(messages_, window_.MessageParent(), path, saved, QStringLiteral("save"));
    return;
  }
  QFile::remove(QFile::decodeName(QByteArray::fromStdString(bitmap)));
  window_.ShowStatus(path + QStringLiteral(" saved"));
}

}  // namespace orvinel
