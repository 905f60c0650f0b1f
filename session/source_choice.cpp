#include "source_choice.h"

#include "serial_byte_source.h"
#include "tcp_byte_source.h"

namespace orvinel {

std::unique_ptr<ByteSource> MakeByteSource(const SourceChoice& choice) {
  if (!choice.serialDevice.empty())
    return std::make_unique<SerialByteSource>(choice.serialDevice, choice.bitsPerSecond,
                                              choice.rtsCts);
  return std::make_unique<TcpByteSource>(choice.host, choice.port);
}

}  // namespace orvinel
