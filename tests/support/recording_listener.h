#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "load_listener.h"

namespace orvinel::testing {

class RecordingListener : public LoadListener {
 public:
  void AppendFrameLog(std::string_view rxTime, std::string_view text) override {
    log.push_back(std::string(rxTime) + ": " + std::string(text) + "\r\n");
  }
  void LoadFinished() override { calls.emplace_back("LoadFinished"); }
  void ShowHourglass() override { calls.emplace_back("ShowHourglass"); }

  std::vector<std::string> log;
  std::vector<std::string> calls;
};

}  // namespace orvinel::testing
