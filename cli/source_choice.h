#pragma once

#include <memory>

#include "byte_source.h"
#include "command_line.h"

namespace orvinel::cli {

// The KISS TCP server or the serial device the options name.
std::unique_ptr<ByteSource> MakeByteSource(const LiveOptions& live);

}  // namespace orvinel::cli
