#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

namespace orvinel {

// Powers of ten for reading and writing numbers: exact as doubles up to
// 10^22, as integers up to 10^18.
inline constexpr double kPowersOfTen[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                          1e8,  1e9,  1e10, 1e11, 1e12, 1e13, 1e14, 1e15,
                                          1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
inline constexpr auto kIntegerPowers = [] {
  std::array<std::uint64_t, 19> powers{};
  std::uint64_t power = 1;
  for (std::uint64_t& entry : powers) {
    entry = power;
    power *= 10;
  }
  return powers;
}();

// 10^n for n in 0 to 18.
constexpr std::uint64_t IntegerPowerOfTen(int n) {
  return kIntegerPowers[static_cast<std::size_t>(n)];
}

}  // namespace orvinel
