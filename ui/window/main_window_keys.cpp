// The main window's keys: the record browser is stepped from anywhere but the
// frame log, which keeps the cursor keys for itself; Alt and a digit select
// a channel.
#include <QKeyEvent>
#include <QShortcut>

#include "main_window.h"

namespace orvinel {
namespace {

struct BrowserKey {
  Qt::Key key;
  int step;  // records; 0 goes to the first, kLast to the last
};
constexpr int kLast = 1 << 20;
constexpr BrowserKey kBrowserKeys[] = {{Qt::Key_Left, -1},    {Qt::Key_Right, 1},
                                       {Qt::Key_PageUp, -10}, {Qt::Key_PageDown, 10},
                                       {Qt::Key_Home, 0},     {Qt::Key_End, kLast}};

bool IsBrowserKey(const QEvent* event) {
  const auto* key = static_cast<const QKeyEvent*>(event);
  if (key->modifiers() != Qt::NoModifier && key->modifiers() != Qt::KeypadModifier) return false;
  for (const BrowserKey& browserKey : kBrowserKeys)
    if (key->key() == browserKey.key) return true;
  return false;
}

}  // namespace

void MainWindow::BuildKeys() {
  for (const BrowserKey& browserKey : kBrowserKeys) {
    auto* shortcut = new QShortcut(QKeySequence(browserKey.key), this);
    const int step = browserKey.step;
    connect(shortcut, &QShortcut::activated, this, [this, step] {
      if (step == 0)
        browser_->setValue(browser_->minimum());
      else if (step == kLast)
        browser_->setValue(browser_->maximum());
      else
        browser_->setValue(browser_->value() + step);
    });
  }
  for (int k = 0; k < kChannelsWithDigitKeys; ++k) {
    auto* shortcut =
        new QShortcut(QKeySequence(Qt::ALT | static_cast<Qt::Key>(Qt::Key_0 + k)), this);
    connect(shortcut, &QShortcut::activated, this,
            [this, k] { panel_->ChannelButton(k)->click(); });
  }
  // A value box would keep the cursor keys for its own cursor.
  for (int k = 0; k < kChannelCount; ++k) panel_->Value(k)->installEventFilter(this);
}

bool MainWindow::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::ShortcutOverride && IsBrowserKey(event)) return true;
  return QMainWindow::eventFilter(watched, event);
}

}  // namespace orvinel
