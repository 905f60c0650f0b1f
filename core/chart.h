#pragma once

#include <cstdint>
#include <string>

#include "store.h"

namespace orvinel {

enum class ChartType { Bars = 1, Line = 3 };

// The chart's data grid and settings, request by request. A request that
// returns false was refused and ends the drawing; EndDrawing still runs, so the
// component shows what it received before.
class ChartComponent {
 public:
  virtual ~ChartComponent() = default;
  virtual void BeginDrawing() = 0;
  virtual void EndDrawing() = 0;
  virtual bool SetCategoryScaleAuto(bool automatic) = 0;
  virtual bool SetDivisionsPerTick(std::int16_t divisions) = 0;
  virtual bool SetDivisionsPerLabel(std::int16_t divisions) = 0;
  virtual bool SetChartType(ChartType type) = 0;
  virtual bool SetPenWidth(float width) = 0;  // series 1; in twips, 1 a hairline
  virtual bool SetRowCount(std::int16_t rows) = 0;
  virtual bool SetRow(std::int16_t row) = 0;
  virtual bool SetColumn(std::int16_t column) = 0;
  virtual bool SetData(const std::string& value) = 0;  // NumberText form
  virtual bool SetRowLabel(const std::string& label) = 0;
};

// Plots `channel` over records 1 to TlmCount: bars when `bars`, else a line,
// each row labelled with its reception time of day. Above 100 records a tick
// and a label stand at every n-th record, n = TlmCount / 50 rounded half-even.
// Channel 0 (Sat ID) has no values: its drawing ends with no rows.
void DrawChart(const Store& store, ChartComponent& chart, int channel, bool bars,
               char decimalSeparator);

}  // namespace orvinel
