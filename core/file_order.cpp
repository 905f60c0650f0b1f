#include "file_order.h"

#include <cstdint>

namespace orvinel {
namespace {

// The next code point of UTF-8 text; a byte that starts no valid sequence
// stands for U+FFFD, as the window reads such names.
char32_t NextCodePoint(std::string_view text, std::size_t& at) {
  const auto lead = static_cast<unsigned char>(text[at++]);
  if (lead < 0x80) return lead;
  int more = lead >= 0xF0 && lead <= 0xF4 ? 3 : lead >= 0xE0 ? 2 : lead >= 0xC2 ? 1 : -1;
  if (lead > 0xF4) more = -1;
  if (more < 0 || at + static_cast<std::size_t>(more) > text.size()) return U'\uFFFD';
  char32_t codePoint = lead & (0x3F >> more);
  for (int k = 0; k < more; ++k) {
    const auto next = static_cast<unsigned char>(text[at]);
    if ((next & 0xC0) != 0x80) return U'\uFFFD';
    codePoint = codePoint << 6 | (next & 0x3F);
    ++at;
  }
  return codePoint;
}

char32_t Folded(char32_t c) {
  if (c >= U'A' && c <= U'Z') return c + 32;
  if (c >= 0xC0 && c <= 0xDE && c != 0xD7) return c + 32;  // À to Þ, but not ×
  if (c == 0xB5) return 0x3BC;                             // micro sign folds to mu
  return c;
}

int Compare(std::string_view first, std::string_view second, bool folded) {
  std::size_t a = 0;
  std::size_t b = 0;
  while (a < first.size() && b < second.size()) {
    char32_t x = NextCodePoint(first, a);
    char32_t y = NextCodePoint(second, b);
    if (folded) {
      x = Folded(x);
      y = Folded(y);
    }
    if (x != y) return x < y ? -1 : 1;
  }
  if (a < first.size()) return 1;
  if (b < second.size()) return -1;
  return 0;
}

}  // namespace

bool FileOrderBefore(std::string_view first, std::string_view second) {
  const int folded = Compare(first, second, true);
  return folded != 0 ? folded < 0 : Compare(first, second, false) < 0;
}

}  // namespace orvinel
