#include "platform_services.h"

namespace orvinel {

PlatformServices PlatformServices::Qt() {
  static QtFileDialog dialog;
  static QtMessages messages;
  return {&dialog, &messages};
}

}  // namespace orvinel
