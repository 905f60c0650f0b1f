/*
 * Picks the byte source for a live run: a serial device when one is named, otherwise a TCP client
 * to the host and port.
 */
#include "byte_source.h"

#include "serial_source.h"
#include "tcp_client_source.h"

namespace orvinel::cli {

std::unique_ptr<ByteSource> MakeByteSource(const LiveOptions& live) {
  if (!live.serialDevice.empty())
    return std::make_unique<SerialSource>(live.serialDevice, live.bitsPerSecond, live.rtsCts);
  return std::make_unique<TcpClientSource>(live.host, live.port);
}

}  // namespace orvinel::cli
