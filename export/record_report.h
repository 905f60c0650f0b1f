#pragma once

#include <array>
#include <string>
#include <string_view>

#include "store.h"

namespace orvinel {

// What the record report shows, as the channel panel shows it: texts in the
// 8-bit form they are written in. Index k is channel k; units[0] is unused.
struct PanelTexts {
  std::string rxTime;
  PerChannel<std::string> captions;
  PerChannel<std::string> values;
  PerChannel<std::string> units;
};

// The text with blanks appended up to `width` characters; never cut.
std::string PadRight(std::string_view text, int width);

// The 13 lines of the ".tlm" report, each ending in CR LF.
std::string RecordReport(const PanelTexts& panel);

}  // namespace orvinel
