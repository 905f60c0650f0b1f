#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "kiss_reader.h"
#include "load_listener.h"
#include "store.h"

namespace orvinel {

// The text read as a hexadecimal number, with or without a "0x" or "&H"
// prefix; 0 where it is none or does not fit 32 bits.
std::int32_t HexToLong(std::string_view text);

// Reads a hex-dump log line by line: frame length lines, time lines, hex rows
// and closing lines, each recognised on its own. Shows the hourglass first and
// calls LoadFinished at the end, also when the file cannot be read.
ReadResult ReadHexDumpLog(Store& store, LoadListener& listener, const std::string& path);

}  // namespace orvinel
