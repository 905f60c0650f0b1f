/*
 * Checks each beacon against the limits in force and the event tracker, refilling one findings
 * object in place. The caller reads it until the next Check clears it.
 */
#include "record_check.h"

#include <algorithm>

namespace orvinel {

bool RecordFindings::RedCrossed() const {
  return std::any_of(crossings.begin(), crossings.end(), [](const auto& crossing) {
    return crossing.second.Level() == LimitLevel::Red;
  });
}

// events_ is built from the moved-in limits_; this works because limits_ is declared before
// events_.
RecordCheck::RecordCheck(Limits limits) : limits_(std::move(limits)), events_(limits_) {}

const RecordFindings& RecordCheck::Check(const TlmRecord& record) {
  findings_.crossings.clear();
  findings_.events.clear();
  // Checking starts at channel 1, so channel 0 is never checked.
  for (int k = 1; k < kChannelCount; ++k)
    if (const std::optional<LimitCrossing> crossing =
            limits_.Check(record.SatId, k, record.Value(k)))
      findings_.crossings.emplace_back(k, *crossing);
  events_.Take(record, findings_.events);
  return findings_;
}

}  // namespace orvinel
