#pragma once

#include <array>
#include <string>
#include <string_view>

#include "store.h"

namespace orvinel {

// The ".csv" table: a header of the captions of the value channels, as the
// channel table gives them (and the panel shows them), then one line per
// record 1 to TlmCount; every field is followed by ";", every line ends in
// CR LF. Numbers carry the given decimal separator.
std::string TableExport(const Store& store, char decimalSeparator);

// The header line, CR LF included.
std::string TableHeader();

// Appends one record's line, CR LF included.
void AppendTableRow(std::string& table, const TlmRecord& record, char decimalSeparator);
// The same, the numbers written from the decimals they were read from.
void AppendTableRow(std::string& table, const TlmRecord& record, const ValueSources& sources,
                    char decimalSeparator);

// A text field as it stands, or in double quotes with inner quotes doubled
// (RFC 4180) when it holds ";", CR, LF or a quote that would break its row.
void AppendCsvField(std::string& line, std::string_view text);

}  // namespace orvinel
