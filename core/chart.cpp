#include "chart.h"

#include "text_helpers.h"

namespace orvinel {
namespace {

constexpr int kAutomaticScaleLimit = 100;
constexpr int kLabelsAlongAxis = 50;

int RoundHalfEven(int numerator, int denominator) {
  const int quotient = numerator / denominator;
  const int twiceRemainder = 2 * (numerator % denominator);
  if (twiceRemainder > denominator || (twiceRemainder == denominator && quotient % 2 == 1))
    return quotient + 1;
  return quotient;
}

// Characters 12 to 19 of a reception time: its time of day.
std::string TimeOfDay(const std::string& rxTime) {
  return rxTime.size() > 11 ? rxTime.substr(11, 8) : std::string();
}

bool Draw(const Store& store, ChartComponent& chart, int channel, bool bars, char separator) {
  const int count = store.TlmCount;
  if (count <= kAutomaticScaleLimit) {
    if (!chart.SetCategoryScaleAuto(true)) return false;
  } else {
    const auto n = static_cast<std::int16_t>(RoundHalfEven(count, kLabelsAlongAxis));
    if (!chart.SetCategoryScaleAuto(false) || !chart.SetDivisionsPerTick(n) ||
        !chart.SetDivisionsPerLabel(n))
      return false;
  }

  if (!chart.SetChartType(bars ? ChartType::Bars : ChartType::Line)) return false;
  if (!chart.SetPenWidth(bars ? 1.0f : 30.0f)) return false;

  if (!chart.SetRowCount(static_cast<std::int16_t>(count))) return false;
  // Sat ID is text and has no values; the chart is emptied rather than left
  // showing another channel's values under its caption.
  if (channel < 1 || channel >= kChannelCount) return chart.SetRowCount(0);
  for (int row = 1; row <= count; ++row) {
    const TlmRecord& record = store.Slot(row);
    if (!chart.SetRow(static_cast<std::int16_t>(row)) || !chart.SetColumn(1) ||
        !chart.SetData(NumberText(record.Value(channel), separator)) ||
        !chart.SetRowLabel(TimeOfDay(record.RxTime)))
      return false;
  }
  return true;
}

}  // namespace

void DrawChart(const Store& store, ChartComponent& chart, int channel, bool bars,
               char decimalSeparator) {
  chart.BeginDrawing();
  Draw(store, chart, channel, bars, decimalSeparator);
  chart.EndDrawing();
}

}  // namespace orvinel
