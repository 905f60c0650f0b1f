// The main window during a long load: a bar with the share of the file read
// beside the status line, and the command that stops the batch.
#include <QShortcut>

#include "main_window.h"

namespace orvinel {

void MainWindow::BuildLoadProgress(QHBoxLayout* row, int height) {
  QWidget* client = centralWidget();
  loadBar_ = new QProgressBar(client);
  loadBar_->setObjectName(QStringLiteral("LoadProgress"));
  loadBar_->setAccessibleName(QStringLiteral("Share of the file read"));
  loadBar_->setRange(0, 100);
  loadBar_->setFixedSize(height * 5, height);
  loadBar_->hide();
  stopReading_ = new QPushButton(QStringLiteral("Stop"), client);
  stopReading_->setObjectName(QStringLiteral("StopReading"));
  stopReading_->setAccessibleName(QStringLiteral("Stop reading the files"));
  stopReading_->setToolTip(QStringLiteral("Stop reading the files (Esc); what was read stays"));
  stopReading_->setFixedHeight(height);
  stopReading_->setFocusPolicy(Qt::NoFocus);  // the keys stay where the user has them
  stopReading_->hide();
  row->addWidget(loadBar_, 0, Qt::AlignTop);
  row->addWidget(stopReading_, 0, Qt::AlignTop);
  connect(stopReading_, &QPushButton::clicked, this, [this] { batch_->Cancel(); });
  // Only while a batch runs: Escape is the key of many a dialog.
  stopShortcut_ = new QShortcut(QKeySequence(Qt::Key_Escape), this);
  stopShortcut_->setEnabled(false);
  connect(stopShortcut_, &QShortcut::activated, this, [this] { batch_->Cancel(); });
}

void MainWindow::ShowLoadProgress(int percent) {
  loadBar_->setVisible(percent >= 0);
  stopReading_->setVisible(percent >= 0);
  if (percent >= 0) loadBar_->setValue(percent);
}

bool MainWindow::ReadyForMoreRecords() {
  return keeper_->HasRoom();
}

}  // namespace orvinel
