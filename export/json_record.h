#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "store.h"

namespace orvinel {

// One record as a line of JSON for scripts, LF included:
// {"file":…,"rx_time":…,"sat_id":…,"obc_time":…,"uptime":…,"battery_volt":…,
//  "solar_curr":…,"battery_curr":…,"obc_temp":…,"eps_temp":…,"running_mode":…}
// Numbers as the table writes them with "."; texts escaped as JSON requires,
// the capture's bytes read as ISO 8859-1 and the file name as UTF-8 where it
// is valid UTF-8.
void AppendJsonRecord(std::string& out, const TlmRecord& record, std::string_view file);
// The same, the numbers written from the decimals they were read from.
void AppendJsonRecord(std::string& out, const TlmRecord& record, const ValueSources& sources,
                      std::string_view file);

// A capture's text (ISO 8859-1) as a JSON string, quotes included.
void AppendJsonText(std::string& out, std::string_view text);

// Adds "station" (UTF-8 where valid, else ISO 8859-1) and "receptions" to the
// record just appended.
void AppendJsonReceptions(std::string& out, std::string_view station, std::int64_t receptions);

}  // namespace orvinel
