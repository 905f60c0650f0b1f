#pragma once

#include <string>

#include "record_check.h"
#include "store.h"

namespace orvinel {

// One line per value beyond its limits and per event of a beacon, for a
// person or a script watching a satellite; no header, so that nothing
// found is no output:
//   2026-10-14 08:31:00;TY-4;Battery Volt;7.1;below red low 7.2 V
//   2026-10-14 08:32:30;TY-4;Uptime;12;reset
void AppendFindingLines(std::string& out, const TlmRecord& record, const RecordFindings& findings,
                        char decimalSeparator);
// The same as JSON lines:
//   {"rx_time":…,"sat_id":…,"channel":"battery_volt","value":7.1,"level":"red",
//    "limit":"red_low","bound":7.2}
//   {"rx_time":…,"sat_id":…,"channel":"uptime","value":12,"event":"reset"}
void AppendFindingJsonLines(std::string& out, const TlmRecord& record,
                            const RecordFindings& findings);

// The limits a record's values are beyond, as a cell of the extended table:
// "Battery Volt below red low 7.2 V, OBC Temp above red high 60 C".
void AppendLimitsCell(std::string& line, const RecordFindings& findings, char decimalSeparator);
// Adds "limits":{"battery_volt":"red_low",…} to the record just appended.
void AppendJsonLimits(std::string& out, const RecordFindings& findings);

}  // namespace orvinel
