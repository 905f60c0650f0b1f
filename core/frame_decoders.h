#pragma once

#include <cstdint>
#include <string>

#include "load_listener.h"
#include "store.h"

namespace orvinel {

// Both read the frame that a reader has put into FrameBuf and FrameLen.

// Makes the frame's text (at most 19 characters) the reception time in force.
// A 9-byte frame whose first byte after the command is NUL carries the time as
// big-endian milliseconds since 1970 instead, as gr-satellites writes it; one
// after the year 9999 is read as text.
void DecodeTimestampFrame(Store& store);

// Takes a satellite frame of 90 to 99 bytes: logs its telemetry text and
// appends a record filled from the text's comma-separated fields. The slot is
// cleared first: a field the text lacks, or cannot give, is 0.
void DecodeTelemetryFrame(Store& store, LoadListener& listener);

// Milliseconds since 1970 as a reception time, "YYYY-MM-DD HH:MM:SS" in UTC.
std::string UtcTextFromMilliseconds(std::uint64_t milliseconds);

}  // namespace orvinel
