/*
 * Picks the target's serial line or TCP server as the live source.
 */
#include "live_source.h"

#include "serial_source.h"
#include "tcp_source.h"

namespace orvinel {

std::unique_ptr<LiveSource> MakeLiveSource(const LiveTarget& target) {
  if (target.serialChosen) return std::make_unique<SerialSource>(target.serial);
  return std::make_unique<TcpSource>(target.server);
}

}  // namespace orvinel
