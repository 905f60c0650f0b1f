#pragma once

#include <array>
#include <string_view>

#include "store.h"

namespace orvinel {

// Channel k shows SatId for k = 0 and Value(k) otherwise.
struct Channel {
  std::string_view Caption;
  std::string_view Unit;
};

inline constexpr PerChannel<Channel> ChannelTable = {{{
    {"Sat ID", ""},
    {"OBC Time", "sec"},
    {"Uptime", "sec"},
    {"Battery Volt", "V"},
    {"Solar Curr", "mA"},
    {"Battery Curr", "mA"},
    {"OBC Temp", "C"},
    {"EPS Temp", "C"},
    {"runnig Mode", ""},
}}};

}  // namespace orvinel
