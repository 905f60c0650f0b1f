/*
 * Picks the live input: a serial device when the options name one, otherwise a TCP connection to
 * their host and port.
 */
#include "source_choice.h"

#include "serial_byte_source.h"
#include "tcp_byte_source.h"

namespace orvinel::cli {

std::unique_ptr<ByteSource> MakeByteSource(const LiveOptions& live) {
  if (!live.serialDevice.empty())
    return std::make_unique<SerialByteSource>(live.serialDevice, live.bitsPerSecond, live.rtsCts);
  return std::make_unique<TcpByteSource>(live.host, live.port);
}

}  // namespace orvinel::cli
