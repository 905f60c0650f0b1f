#pragma once

#include <string_view>

namespace orvinel {

inline constexpr std::string_view kProgramName = "Orvinel";
inline constexpr std::string_view kAuthor = "Tessa Varnholt";
inline constexpr std::string_view kCallSign = "Tessvar";  // as in the window caption

}  // namespace orvinel
