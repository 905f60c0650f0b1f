// Files from outside the open dialog: named on the command line or dropped
// from a file manager, both read as one batch.
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QMimeData>
#include <QTimer>
#include <QUrl>

#include "main_window.h"

namespace orvinel {

bool MainWindow::OpenFiles(const QByteArrayList& paths) {
  return !paths.isEmpty() && !batch_->Running() && MayOpenFiles() && batch_->OpenPaths(paths);
}

// Local files dragged from a file manager; refused while a batch runs, as a
// second open is.
// The path's bytes come from the URL's own percent-encoding: a name that is
// not UTF-8 would lose its bytes in a QString.
QByteArrayList MainWindow::DroppedFiles(const QMimeData* mime) const {
  QByteArrayList paths;
  if (batch_->Running() || !mime->hasUrls()) return paths;
  for (const QUrl& url : mime->urls())
    if (url.isLocalFile())
      paths << QByteArray::fromPercentEncoding(url.path(QUrl::FullyEncoded).toLatin1());
  return paths;
}

void MainWindow::dragEnterEvent(QDragEnterEvent* event) {
  if (!DroppedFiles(event->mimeData()).isEmpty()) event->acceptProposedAction();
}

void MainWindow::dropEvent(QDropEvent* event) {
  const QByteArrayList paths = DroppedFiles(event->mimeData());
  if (paths.isEmpty()) return;
  event->acceptProposedAction();
  // The batch runs once the drop has ended, so the file manager is not kept waiting.
  QTimer::singleShot(0, this, [this, paths] { OpenFiles(paths); });
}

}  // namespace orvinel
