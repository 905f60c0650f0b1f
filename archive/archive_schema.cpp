#include "archive_schema.h"

#include "channel_schema.h"

namespace orvinel {

Failure RefuseNewer(int version) {
  if (version <= kArchiveVersion) return std::nullopt;
  return "it is an archive of a newer Orvinel (version " + std::to_string(version) +
         "; this one reads up to version " + std::to_string(kArchiveVersion) +
         "); it was left as it is";
}

std::string ValueColumns(const std::string& prefix) {
  std::string columns;
  for (int k = 1; k < kChannelCount; ++k)
    columns += (k > 1 ? ", " : "") + prefix + std::string(Channel(k).jsonKey);
  return columns;
}

std::string ValueColumnDefinitions(const std::string& type, bool summaries) {
  std::string columns;
  for (int k = 1; k < kChannelCount; ++k) {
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
  for (std::size_t k = 0; k < count; ++k) marks += (k > 0 ? ", " : "") + each;
  return marks;
}

std::string RecordsViewValues(const std::string& prefix) {
  std::string columns;
  for (int k = 1; k < kChannelCount; ++k) {
    const std::string key(Channel(k).jsonKey);
    columns += ", " + prefix + key + " AS " + key;
  }
  return columns;
}

}  // namespace orvinel
