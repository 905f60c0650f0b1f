#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "channel_schema.h"
#include "number_text.h"

namespace orvinel {

// A std::array indexed with the signed numbers the program counts in
// (channels, frame buffer positions); an index lies in 0 to N - 1.
template <typename T, std::size_t N>
struct NumberedArray : std::array<T, N> {
  constexpr T& operator[](int index) {
    return std::array<T, N>::operator[](static_cast<std::size_t>(index));
  }
  constexpr const T& operator[](int index) const {
    return std::array<T, N>::operator[](static_cast<std::size_t>(index));
  }
};

inline constexpr int kTableSlots = 1000;

// One T per channel, indexed by the channel number.
template <typename T>
using PerChannel = NumberedArray<T, static_cast<std::size_t>(kChannelCount)>;

// One decoded telemetry frame. Texts hold the frame's bytes one to one
// (ISO 8859-1), so they go back to disk unaltered.
struct TlmRecord {
  std::string RxTime;
  std::string SatId;
  std::array<double, kChannelCount - 1> Values{};  // Value(1) to Value(kChannelCount - 1)

  double& Value(int k) { return Values[static_cast<std::size_t>(k - 1)]; }
  double Value(int k) const { return Values[static_cast<std::size_t>(k - 1)]; }
};

// The decimals a record's values were read from, Value(k)'s at [k - 1]: its
// writers print them without working the digits out of the doubles. The
// decoder keeps them beside the record it fills, not in it, so that records
// kept by the thousand stay small.
using ValueSources = std::array<SourceDecimal, kChannelCount - 1>;

// The program-wide state that the readers fill and the window, chart and
// exports read. One instance lives as long as the program; tests make their own.
struct Store {
  std::array<TlmRecord, kTableSlots> TlmTable{};  // slot n lives at TlmTable[n - 1]
  std::int32_t TlmCount = 0;
  std::string CurrentFile;
  // Telemetry frames accepted while the table was full since TlmCount was
  // last reset: they are logged but have no slot, and the user is told.
  std::int64_t FramesNotStored = 0;

  TlmRecord& Slot(int n) { return TlmTable[static_cast<std::size_t>(n - 1)]; }
  const TlmRecord& Slot(int n) const { return TlmTable[static_cast<std::size_t>(n - 1)]; }
  static bool IsSlot(int n) { return n >= 1 && n <= kTableSlots; }

  // The open commands start each batch from an empty table; slots keep their
  // contents until they are written again.
  void ResetCount() {
    TlmCount = 0;
    FramesNotStored = 0;
  }
};

}  // namespace orvinel
