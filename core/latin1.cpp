/*
 * Converts between ISO 8859-1 bytes and UTF-8 and checks that UTF-8 is well-formed. Each byte maps
 * to one code point from U+0000 to U+00FF, so converting back fails on any larger character.
 */
#include "latin1.h"

namespace orvinel {
namespace {

// The length of the UTF-8 sequence at the start of text, 0 where it is none.
std::size_t Utf8Sequence(std::string_view text) {
  const auto lead = static_cast<unsigned char>(text[0]);
  std::size_t length = 0;
  unsigned int codePoint = 0;
  // Leads C0 and C1 are left out because they could only start overlong two-byte forms; leads from
  // F5 up are left out because they would pass U+10FFFF.
  if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2;
    codePoint = lead & 0x1F;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3;
    codePoint = lead & 0x0F;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4;
    codePoint = lead & 0x07;
  } else {
    return 0;
  }
  // A sequence cut short by the end of the text is not one.
  if (text.size() < length) return 0;
  for (std::size_t k = 1; k < length; ++k) {
    const auto next = static_cast<unsigned char>(text[k]);
    if ((next & 0xC0) != 0x80) return 0;
    codePoint = codePoint << 6 | (next & 0x3F);
  }
  // Example: E0 80 80 gives 0, below 0x800, so it is overlong; ED A0 80 gives 0xD800, a surrogate;
  // F4 90 80 80 gives 0x110000, which is too large.
  const bool overlong = (length == 3 && codePoint < 0x800) || (length == 4 && codePoint < 0x10000);
  const bool surrogate = codePoint >= 0xD800 && codePoint <= 0xDFFF;
  return overlong || surrogate || codePoint > 0x10FFFF ? 0 : length;
}

}  // namespace

bool IsUtf8(std::string_view text) {
  for (std::size_t at = 0; at < text.size();) {
    // ASCII bytes stand alone, and an empty text counts as well-formed.
    if (static_cast<unsigned char>(text[at]) < 0x80) {
      ++at;
      continue;
    }
    const std::size_t length = Utf8Sequence(text.substr(at));
    if (length == 0) return false;
    at += length;
  }
  return true;
}

std::string Latin1ToUtf8(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (const char byte : text) {
    const auto c = static_cast<unsigned char>(byte);
    if (c < 0x80) {
      out += byte;
    } else {
      // Example: 0xE9 becomes 0xC0 | 3 = 0xC3, then 0x80 | 0x29 = 0xA9.
      out += static_cast<char>(0xC0 | c >> 6);
      out += static_cast<char>(0x80 | (c & 0x3F));
    }
  }
  return out;
}

std::optional<std::string> Utf8ToLatin1(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t at = 0; at < text.size(); ++at) {
    const auto c = static_cast<unsigned char>(text[at]);
    if (c < 0x80) {
      out += static_cast<char>(c);
      continue;
    }
    // U+0080 to U+00FF are the two-byte sequences that start C2 or C3.
    if ((c != 0xC2 && c != 0xC3) || at + 1 == text.size()) return std::nullopt;
    const auto next = static_cast<unsigned char>(text[++at]);
    if ((next & 0xC0) != 0x80) return std::nullopt;
    // C2 gives 0x80 to 0xBF and C3 gives 0xC0 to 0xFF: C3 A9 becomes 3 << 6 | 0x29 = 0xE9.
    out += static_cast<char>((c & 0x03) << 6 | (next & 0x3F));
  }
  return out;
}

}  // namespace orvinel
