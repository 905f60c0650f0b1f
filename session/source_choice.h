#pragma once

#include <memory>
#include <string>

#include "byte_source.h"

namespace orvinel {

// Where a live pass's bytes come from, as either front-end chose it: a
// KISS TCP server, or a serial TNC when a device is named.
struct SourceChoice {
  std::string host;
  int port = 0;
  std::string serialDevice;
  int bitsPerSecond = 9600;
  bool rtsCts = false;
};

// The source of the kind chosen: a new kind is one class and one line here.
std::unique_ptr<ByteSource> MakeByteSource(const SourceChoice& choice);

}  // namespace orvinel
