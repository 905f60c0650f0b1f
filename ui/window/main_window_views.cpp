// What the window shows its commands: the batch, the exports and the picture
// see it through these and nothing else.
#include <QScrollBar>

#include "main_window.h"

namespace orvinel {
namespace {

// Texts leave the window in the 8-bit form the readers brought them in.
std::string Bytes(const QString& text) {
  return text.toLatin1().toStdString();
}

}  // namespace

void MainWindow::ClearPanel() {
  LoadLimits();  // each batch sees the limits file as it is now
  InitChannelLabels();
  for (int k = 0; k < kChannelCount; ++k) panel_->SetValueText(k, QString());
}

bool MainWindow::RecordOnDisplay() const {
  return browser_->value() <= store_.TlmCount;
}

PanelTexts MainWindow::DisplayedTexts() const {
  PanelTexts texts;
  texts.rxTime = Bytes(panel_->RxTime()->text());
  for (int i = 0; i < kChannelCount; ++i) {
    texts.captions[i] = Bytes(panel_->ChannelButton(i)->text());
    texts.values[i] = Bytes(panel_->Value(i)->text());
    texts.units[i] = Bytes(panel_->Unit(i)->text());
  }
  return texts;
}

QList<QWidget*> MainWindow::HiddenForPicture() const {
  return {chartFrame_->BarsCheck(), snapshotButton_};
}

}  // namespace orvinel
