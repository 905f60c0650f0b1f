/*
 * Assembles the real platform services and completes a partly given set. Qt() makes the dialog,
 * messages, launcher and notifier once, as function statics on its first call, and hands out
 * pointers to them; folders and clock are built on each call. Completed() takes each field from
 * Qt() only where its own is null or empty.
 */
#include "platform_services.h"

#include <QCoreApplication>
#include <QStandardPaths>

namespace orvinel {

PlatformServices PlatformServices::Qt() {
  static QtFileDialog dialog;
  static QtMessages messages;
  static QtProcessLauncher launcher(QCoreApplication::applicationDirPath());
  static DesktopNotifier notifier;
  return {&dialog,
          &messages,
          &launcher,
          QCoreApplication::applicationDirPath(),
          QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
              QStringLiteral("/orvinel"),
          QStandardPaths::writableLocation(QStandardPaths::PicturesLocation),
          QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation),
          SteadyClock(),
          &notifier};
}

PlatformServices PlatformServices::Completed() const {
  const PlatformServices real = Qt();
  return {dialog ? dialog : real.dialog,
          messages ? messages : real.messages,
          launcher ? launcher : real.launcher,
          programFolder.isEmpty() ? real.programFolder : programFolder,
          userConfigFolder.isEmpty() ? real.userConfigFolder : userConfigFolder,
          picturesFolder.isEmpty() ? real.picturesFolder : picturesFolder,
          documentsFolder.isEmpty() ? real.documentsFolder : documentsFolder,
          clock ? clock : real.clock,
          notifier ? notifier : real.notifier};
}

}  // namespace orvinel
