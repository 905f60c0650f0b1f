/*
 * Builds the ByteSource for a SourceChoice: a serial TNC, a UDP listener, or a TCP client of a
 * KISS server.
 */
#include "source_choice.h"

#include "serial_byte_source.h"
#include "tcp_byte_source.h"
#include "udp_byte_source.h"

namespace orvinel {

std::unique_ptr<ByteSource> MakeByteSource(const SourceChoice& choice) {
  switch (choice.kind) {
    case SourceKind::SerialTnc:
      return std::make_unique<SerialByteSource>(choice.serialDevice, choice.bitsPerSecond,
                                                choice.rtsCts);
    case SourceKind::KissUdp:
      return std::make_unique<UdpByteSource>(choice.host, choice.port);
    case SourceKind::KissServer:
      // KissServer falls through to the return below, which any value outside the enum also
      // reaches.
      break;
  }
  return std::make_unique<TcpByteSource>(choice.host, choice.port);
}

}  // namespace orvinel
