#pragma once

#include <array>
#include <string>

#include "store.h"

namespace orvinel {

// The ".csv" table: a header of the captions of channels 1 to 8, then one
// line per record 1 to TlmCount; every field is followed by ";", every line
// ends in CR LF. Numbers carry the given decimal separator.
std::string TableExport(const Store& store, const std::array<std::string, kChannelCount>& captions,
                        char decimalSeparator);

}  // namespace orvinel
