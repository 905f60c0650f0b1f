/*
 * Writes a record's findings, limit crossings first and then beacon events, as semicolon-separated
 * lines or as JSON lines. It also adds a record's crossings to a line already being written,
 * either as one table cell or as a "limits" object. Shared starters write the record's time,
 * satellite, channel and value, and leave the line open for the finding that follows.
 */
#include "finding_lines.h"

#include "json_record.h"
#include "number_text.h"
#include "table_export.h"

namespace orvinel {
namespace {

// Ends with ';' so that the caller can append the finding's text; the value uses the caller's
// decimal separator.
void AppendLineStart(std::string& out, const TlmRecord& record, int channel, char separator) {
  AppendCsvField(out, record.RxTime);
  out += ';';
  AppendCsvField(out, record.SatId);
  out += ';';
  out += Channel(channel).caption;
  out += ';';
  out += NumberText(record.Value(channel), separator);
  out += ';';
}

// Leaves the object open, so the caller adds its own fields and the closing brace. Numbers always
// use '.', as JSON needs.
void AppendJsonStart(std::string& out, const TlmRecord& record, int channel) {
  out += "{\"rx_time\":";
  AppendJsonText(out, record.RxTime);
  out += ",\"sat_id\":";
  AppendJsonText(out, record.SatId);
  out += ",\"channel\":\"";
  out += Channel(channel).jsonKey;
  out += "\",\"value\":";
  out += NumberText(record.Value(channel), '.');
}

}  // namespace

void AppendFindingLines(std::string& out, const TlmRecord& record, const RecordFindings& findings,
                        char decimalSeparator) {
  for (const auto& [channel, crossing] : findings.crossings) {
    AppendLineStart(out, record, channel, decimalSeparator);
    out += CrossingText(crossing, Channel(channel).unit, decimalSeparator);
    out += '\n';
  }
  for (const BeaconEvent& event : findings.events) {
    AppendLineStart(out, record, event.channel, decimalSeparator);
    out += EventName(event.kind);
    out += '\n';
  }
}

void AppendFindingJsonLines(std::string& out, const TlmRecord& record,
                            const RecordFindings& findings) {
  for (const auto& [channel, crossing] : findings.crossings) {
    AppendJsonStart(out, record, channel);
    // Any level other than red is written as yellow.
    out += crossing.Level() == LimitLevel::Red ? ",\"level\":\"red\"" : ",\"level\":\"yellow\"";
    out += ",\"limit\":\"";
    out += kLimitKeys[static_cast<int>(crossing.limit)];
    out += "\",\"bound\":";
    out += NumberText(crossing.bound, '.');
    out += "}\n";
  }
  for (const BeaconEvent& event : findings.events) {
    AppendJsonStart(out, record, event.channel);
    out += ",\"event\":\"";
    out += EventName(event.kind);
    out += "\"}\n";
  }
}

void AppendLimitsCell(std::string& line, const RecordFindings& findings, char decimalSeparator) {
  // The crossings, joined by ", ", become one CSV field, which is empty when there are none.
  std::string cell;
  for (const auto& [channel, crossing] : findings.crossings) {
    if (!cell.empty()) cell += ", ";
    cell += Channel(channel).caption;
    cell += ' ';
    cell += CrossingText(crossing, Channel(channel).unit, decimalSeparator);
  }
  AppendCsvField(line, cell);
}

void AppendJsonLimits(std::string& out, const RecordFindings& findings) {
  // Needs out to end with a record just appended: "…}\n" becomes "…,"limits":{…}}\n", and with no
  // crossings the object is {}.
  out.resize(out.size() - 2);  // the record's "}\n"
  out += ",\"limits\":{";
  bool first = true;
  for (const auto& [channel, crossing] : findings.crossings) {
    if (!first) out += ',';
    first = false;
    out += '"';
    out += Channel(channel).jsonKey;
    out += "\":\"";
    out += kLimitKeys[static_cast<int>(crossing.limit)];
    out += '"';
  }
  out += "}}\n";
}

}  // namespace orvinel
