/*
 * Builds the SQL column lists, definitions and migration statements of the archive from the
 * channel table, and the texts that refuse or report an archive version. Channel 0 gets no value
 * column: every loop over value channels starts at 1. A static_assert checks at compile time that
 * the table still begins with version 1's channels, because older archives name their columns
 * after them.
 */
#include "archive_schema.h"

#include "channel_schema.h"

namespace orvinel {
namespace {

// Version 1's value channels as its tables name them, for ever.
constexpr std::string_view kFirstVersionKeys[] = {"obc_time",   "uptime",       "battery_volt",
                                                  "solar_curr", "battery_curr", "obc_temp",
                                                  "eps_temp",   "running_mode"};

constexpr bool TableBeginsWithFirstVersion() {
  // Channels 1 to 8 are compared with the frozen keys in order, key k-1 for channel k. The table
  // must also hold at least the nine channels of version 1.
  for (int k = 1; k < kFirstVersionChannels; ++k)
    if (Channel(k).jsonKey != kFirstVersionKeys[k - 1]) return false;
  return kChannelCount >= kFirstVersionChannels;
}
static_assert(TableBeginsWithFirstVersion(),
              "channels are only ever added at the end of the table: archives depend on it");

}  // namespace

Failure RefuseNewer(int version) {
  if (version <= kArchiveVersion) return std::nullopt;
  return "it is an archive of a newer Orvinel (version " + std::to_string(version) +
         "; this one reads up to version " + std::to_string(kArchiveVersion) +
         "); it was left as it is";
}

Failure RefuseOlderForReading(int version) {
  if (version >= kArchiveVersion) return std::nullopt;
  return "it is an archive of an older Orvinel (version " + std::to_string(version) +
         "); it is brought up to version " + std::to_string(kArchiveVersion) +
         " when it is next written to (--archive, or the window keeping records)";
}

std::string BroughtUpText(int fromVersion) {
  std::string added;
  // Starts at the first channel that fromVersion lacked. From version 1, ChannelsOfVersion(1) is
  // 9, so channels 9 onward are named.
  for (int k = ChannelsOfVersion(fromVersion); k < kChannelCount; ++k)
    added += (added.empty() ? "" : ", ") + std::string(Channel(k).jsonKey);
  return "brought up from archive version " + std::to_string(fromVersion) + " to version " +
         std::to_string(kArchiveVersion) + " (channels added: " + added +
         "; 0 in the beacons before)";
}

std::string ValueColumns(const std::string& prefix) {
  std::string columns;
  for (int k = 1; k < kChannelCount; ++k)
    columns += (k > 1 ? ", " : "") + prefix + std::string(Channel(k).jsonKey);
  return columns;
}

std::string ValueColumnDefinitions(const std::string& type, bool summaries, int channels) {
  std::string columns;
  // Each definition begins with ", " so the result follows a column declared before it. With
  // summaries, each channel gives three columns.
  for (int k = 1; k < channels; ++k) {
    const std::string key(Channel(k).jsonKey);
    const std::string declared = " " + type + " NOT NULL";
    if (summaries)
      columns += ", min_" + key + declared + ", max_" + key + declared + ", sum_" + key + declared;
    else
      columns += ", " + key + declared;
  }
  return columns;
}

std::string SqliteParameters(std::size_t count, const std::string& each) {
  std::string marks;
  // A count of 0 gives an empty string; a count of 3 gives "?, ?, ?".
  for (std::size_t k = 0; k < count; ++k) marks += (k > 0 ? ", " : "") + each;
  return marks;
}

std::string AddColumnsAfterVersion(int version, const std::string& type) {
  // Version v holds ChannelsOfVersion(v) channels counted from 0, so that number is the index of
  // the one channel that version v + 1 adds: after version 1, channel 9.
  const std::string key(Channel(ChannelsOfVersion(version)).jsonKey);
  const std::string declared = " " + type + " NOT NULL DEFAULT 0;";
  std::string sql = "ALTER TABLE beacons ADD COLUMN " + key + declared;
  // Each statement ends with ';', so the beacon column and the rollup's three columns run as one
  // batch.
  for (const char* summary : {"min_", "max_", "sum_"})
    sql += "ALTER TABLE rollups ADD COLUMN " + std::string(summary) + key + declared;
  return sql;
}

std::string RecordsViewValues(const std::string& prefix, int channels) {
  std::string columns;
  for (int k = 1; k < channels; ++k) {
    const std::string key(Channel(k).jsonKey);
    columns += ", " + prefix + key + " AS " + key;
  }
  return columns;
}

}  // namespace orvinel
