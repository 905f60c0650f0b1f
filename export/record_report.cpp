/*
 * Builds the record report from panel texts: a title line, a rule of "=", the reception time, then
 * one padded caption, value and unit line for each channel from 1 on.
 */
#include "record_report.h"

#include "program_info.h"

namespace orvinel {
namespace {

constexpr std::string_view kLineEnd = "\r\n";
constexpr int kCaptionWidth = 18;
constexpr int kValueWidth = 12;
constexpr int kUnitWidth = 4;

}  // namespace

std::string PadRight(std::string_view text, int width) {
  std::string padded(text);
  // A negative width counts as zero, so the text comes back unchanged.
  const auto wanted = static_cast<std::size_t>(width < 0 ? 0 : width);
  if (padded.size() < wanted) padded.append(wanted - padded.size(), ' ');
  return padded;
}

std::string RecordReport(const PanelTexts& panel) {
  std::string report;
  // The value of channel 0 opens the title line, so channel 0 gets no row below.
  report.append(panel.values[0])
      .append(" ")
      .append(kProgramName)
      .append("   ")
      .append("written by ")
      .append(kAuthor)
      .append(", ")
      .append(kCallSign)
      .append(kLineEnd);
  report.append(61, '=').append(kLineEnd);
  report.append(kLineEnd);
  report.append("RX Time: ").append(panel.rxTime).append(kLineEnd);
  report.append(kLineEnd);
  // Each row is the caption padded to 18, then ": ", then the value padded to 12 and the unit
  // padded to 4; longer texts push the columns right.
  for (int i = 1; i < kChannelCount; ++i) {
    report.append(PadRight(panel.captions[i], kCaptionWidth))
        .append(": ")
        .append(PadRight(panel.values[i], kValueWidth))
        .append(PadRight(panel.units[i], kUnitWidth))
        .append(kLineEnd);
  }
  return report;
}

}  // namespace orvinel
