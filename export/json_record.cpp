#include "json_record.h"

#include <array>

#include "text_helpers.h"

namespace orvinel {
namespace {

constexpr char kHex[] = "0123456789abcdef";

// Appends one character below 128 as JSON wants it inside a string.
void AppendAscii(std::string& out, unsigned char c) {
  switch (c) {
    case '"':
      out += "\\\"";
      return;
    case '\\':
      out += "\\\\";
      return;
    case '\b':
      out += "\\b";
      return;
    case '\f':
      out += "\\f";
      return;
    case '\n':
      out += "\\n";
      return;
    case '\r':
      out += "\\r";
      return;
    case '\t':
      out += "\\t";
      return;
    default:
      break;
  }
  if (c < 0x20) {
    out += "\\u00";
    out += kHex[c >> 4];
    out += kHex[c & 15];
    return;
  }
  out += static_cast<char>(c);
}

void AppendLatin1String(std::string& out, std::string_view text) {
  out += '"';
  for (const char byte : text) {
    const auto c = static_cast<unsigned char>(byte);
    if (c < 0x80) {
      AppendAscii(out, c);
    } else {
      out += static_cast<char>(0xC0 | c >> 6);
      out += static_cast<char>(0x80 | (c & 0x3F));
    }
  }
  out += '"';
}

// The length of the UTF-8 sequence at the start of text, 0 where it is none.
std::size_t Utf8Sequence(std::string_view text) {
  const auto lead = static_cast<unsigned char>(text[0]);
  std::size_t length = 0;
  unsigned int codePoint = 0;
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
  if (text.size() < length) return 0;
  for (std::size_t k = 1; k < length; ++k) {
    const auto next = static_cast<unsigned char>(text[k]);
    if ((next & 0xC0) != 0x80) return 0;
    codePoint = codePoint << 6 | (next & 0x3F);
  }
  const bool overlong = (length == 3 && codePoint < 0x800) || (length == 4 && codePoint < 0x10000);
  const bool surrogate = codePoint >= 0xD800 && codePoint <= 0xDFFF;
  return overlong || surrogate || codePoint > 0x10FFFF ? 0 : length;
}

bool IsUtf8(std::string_view text) {
  for (std::size_t at = 0; at < text.size();) {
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

void AppendFileName(std::string& out, std::string_view name) {
  if (!IsUtf8(name)) {
    AppendLatin1String(out, name);
    return;
  }
  out += '"';
  for (const char byte : name) {
    const auto c = static_cast<unsigned char>(byte);
    if (c < 0x80)
      AppendAscii(out, c);
    else
      out += byte;
  }
  out += '"';
}

}  // namespace

void AppendJsonRecord(std::string& out, const TlmRecord& record, std::string_view file) {
  out += "{\"file\":";
  AppendFileName(out, file);
  out += ",\"rx_time\":";
  AppendLatin1String(out, record.RxTime);
  out += ",\"";
  out += Channel(0).jsonKey;
  out += "\":";
  AppendLatin1String(out, record.SatId);
  for (int k = 1; k < kChannelCount; ++k) {
    out += ",\"";
    out += Channel(k).jsonKey;
    out += "\":";
    out += NumberText(record.Value(k), '.');
  }
  out += "}\n";
}

}  // namespace orvinel
