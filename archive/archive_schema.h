#pragma once

#include <cstddef>
#include <string>

#include "failure.h"

namespace orvinel {

// The version of the archive's tables this program writes; an archive of a
// later one is refused, an earlier one brought up to it.
inline constexpr int kArchiveVersion = 1;

// The refusal of an archive of a later version, or none.
Failure RefuseNewer(int version);

// "<prefix>obc_time, <prefix>uptime, …": the value columns of a beacon, one
// per value channel, named as the JSON keys are.
std::string ValueColumns(const std::string& prefix = "");

// ", obc_time <type> NOT NULL, …": a beacon's value columns as its table
// declares them; with `summaries`, a rollup's min_, max_ and sum_ of each.
std::string ValueColumnDefinitions(const std::string& type, bool summaries = false);

// "?, ?, …" with `each` repeated `count` times: the parameters of a
// SQLite statement, or "(?, ?), …" its rows.
std::string SqliteParameters(std::size_t count, const std::string& each = "?");

// ", <prefix>obc_time AS obc_time, …": the view's value columns, one per
// value channel, named as the JSON keys are.
std::string RecordsViewValues(const std::string& prefix);

}  // namespace orvinel
