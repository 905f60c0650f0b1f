/*
 * Builds the real services: the dialog, messages and launcher are function statics made on the
 * first call, and Completed() keeps each given field, taking Qt()'s where a pointer is null or the
 * folder empty.
 */
#include "platform_services.h"

#include <QCoreApplication>

namespace orvinel {

PlatformServices PlatformServices::Qt() {
  static QtFileDialog dialog;
  static QtMessages messages;
  static QtProcessLauncher launcher(QCoreApplication::applicationDirPath());
  return {&dialog, &messages, &launcher, QCoreApplication::applicationDirPath()};
}

PlatformServices PlatformServices::Completed() const {
  const PlatformServices real = Qt();
  return {dialog ? dialog : real.dialog, messages ? messages : real.messages,
          launcher ? launcher : real.launcher,
          programFolder.isEmpty() ? real.programFolder : programFolder};
}

}  // namespace orvinel
