#pragma once

#include <cstddef>
#include <string>

#include "channel_schema.h"
#include "failure.h"

namespace orvinel {

// An archive's versions follow the channel table, which only ever grows at
// its end. Version 1 holds the nine channels the archive began with (frozen
// below); each later version adds the next channel of the table, so version
// v holds ChannelsOfVersion(v) channels. An older archive is brought up
// version by version; a newer one is refused.
inline constexpr int kFirstVersionChannels = 9;
inline constexpr int ChannelsOfVersion(int version) {
  return kFirstVersionChannels + version - 1;
}
// The version of the archive's tables this program writes.
inline constexpr int kArchiveVersion = kChannelCount - kFirstVersionChannels + 1;

// The refusal of an archive of a later version, or none.
Failure RefuseNewer(int version);
// A reading cannot bring an older archive up: its refusal, or none.
Failure RefuseOlderForReading(int version);
// "brought up from archive version 1 to version 2 (channels added: rssi; 0
// in the beacons before)".
std::string BroughtUpText(int fromVersion);

// "<prefix>obc_time, <prefix>uptime, …": the value columns of a beacon, one
// per value channel, named as the JSON keys are.
std::string ValueColumns(const std::string& prefix = "");

// ", obc_time <type> NOT NULL, …": a beacon's value columns as its table
// declares them, of the first `channels` channels (all: this version's);
// with `summaries`, a rollup's min_, max_ and sum_ of each.
std::string ValueColumnDefinitions(const std::string& type, bool summaries = false,
                                   int channels = kChannelCount);

// The statements that add the columns of version `version` + 1 to the
// beacons and the rollups, each "<name> <type> NOT NULL DEFAULT 0": 0 is
// what older beacons held of a channel that did not exist yet.
std::string AddColumnsAfterVersion(int version, const std::string& type);

// "?, ?, …" with `each` repeated `count` times: the parameters of a
// SQLite statement, or "(?, ?), …" its rows.
std::string SqliteParameters(std::size_t count, const std::string& each = "?");

// ", <prefix>obc_time AS obc_time, …": the view's value columns, one per
// value channel of the first `channels`, named as the JSON keys are.
std::string RecordsViewValues(const std::string& prefix, int channels = kChannelCount);

}  // namespace orvinel
