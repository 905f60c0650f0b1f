/*
 * Stands in for a chart component: every request is logged as short text in requests, in call
 * order, and the setter call numbered refuseAt returns false.
 */
#pragma once

#include <string>
#include <vector>

#include "chart.h"

namespace orvinel::testing {

// Records every request as text; refuses the request numbered refuseAt (from 0).
class RecordingChart : public ChartComponent {
 public:
  // Begin and End are logged but not counted, so refuseAt numbers only the setters.
  void BeginDrawing() override { requests.push_back("Begin"); }
  void EndDrawing() override { requests.push_back("End"); }
  bool SetCategoryScaleAuto(bool automatic) override {
    return Take(std::string("Auto=") + (automatic ? "true" : "false"));
  }
  bool SetDivisionsPerTick(std::int16_t n) override { return Take("Tick=" + std::to_string(n)); }
  bool SetDivisionsPerLabel(std::int16_t n) override { return Take("Label=" + std::to_string(n)); }
  bool SetChartType(ChartType type) override {
    return Take("Type=" + std::to_string(static_cast<int>(type)));
  }
  // The width is cut to a whole number: 1.5 is logged as Pen=1.
  bool SetPenWidth(float width) override {
    return Take("Pen=" + std::to_string(static_cast<int>(width)));
  }
  bool SetRowCount(std::int16_t rows) override { return Take("Rows=" + std::to_string(rows)); }
  bool SetRow(std::int16_t row) override { return Take("Row=" + std::to_string(row)); }
  bool SetColumn(std::int16_t column) override { return Take("Column=" + std::to_string(column)); }
  bool SetData(const std::string& value) override { return Take("Data=" + value); }
  bool SetRowLabel(const std::string& label) override { return Take("RowLabel=" + label); }

  std::vector<std::string> requests;
  int refuseAt = -1;

 private:
  bool Take(std::string request) {
    // With refuseAt 2, the third setter call is refused and later ones pass; the default -1 never
    // matches, as the count starts at 0.
    const bool refused = refuseAt == taken_++;
    requests.push_back(std::move(request) + (refused ? " (refused)" : ""));
    return !refused;
  }
  int taken_ = 0;
};

}  // namespace orvinel::testing
