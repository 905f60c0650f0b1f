#pragma once

#include <memory>
#include <string>

#include "byte_source.h"

namespace orvinel {

enum class SourceKind { KissServer, SerialTnc, KissUdp };

// Where a live pass's bytes come from, as either front-end chose it: a KISS
// TCP server at host and port, a serial TNC, or KISS datagrams sent to host
// and port here.
struct SourceChoice {
  SourceKind kind = SourceKind::KissServer;
  std::string host;
  int port = 0;
  std::string serialDevice;
  int bitsPerSecond = 9600;
  bool rtsCts = false;
};

// The source of the kind chosen: a new kind is one class and one line here.
std::unique_ptr<ByteSource> MakeByteSource(const SourceChoice& choice);

}  // namespace orvinel
