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

// Whether a line of a log gives the reception time: "20" first and ":" as
// its 14th character.
bool IsHexDumpTimeLine(std::string_view line);

// Applies one line of a log (without its line end): a frame length line, a
// time line, a hex row and a closing line each do their part, and any line
// may be several at once. True when the line was a closing line and the
// telemetry frame decoder ran.
bool ApplyHexDumpLine(Store& store, LoadListener& listener, std::string_view line);

// Applies every line of a whole log, then calls LoadFinished.
void DecodeHexDumpLog(std::string_view text, Store& store, LoadListener& listener);

// Reads a hex-dump log line by line: frame length lines, time lines, hex rows
// and closing lines, each recognised on its own. Shows the hourglass first and
// calls LoadFinished at the end, also when the file cannot be read.
ReadResult ReadHexDumpLog(Store& store, LoadListener& listener, const std::string& path);

}  // namespace orvinel
