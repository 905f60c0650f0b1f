#include "json_record.h"

#include <array>
#include <cstring>

#include "latin1.h"
#include "number_text.h"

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

// Whether text goes into a JSON string as it stands: printable ASCII, no
// quote and no backslash.
bool Plain(std::string_view text) {
  for (const char byte : text) {
    const auto c = static_cast<unsigned char>(byte);
    if (c < 0x20 || c >= 0x80 || c == '"' || c == '\\') return false;
  }
  return true;
}

void AppendFileName(std::string& out, std::string_view name) {
  if (!IsUtf8(name)) {
    AppendJsonText(out, name);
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

// Room for the start of a line (file, reception time, satellite) made in place.
constexpr std::size_t kHeadRoom = 512;

// A ,"key": of a value channel, in a block of fixed size.
struct KeyBlock {
  char text[32];
  std::size_t size;
};

constexpr bool KeysFitTheirBlocks() {
  for (int k = 1; k < kChannelCount; ++k)
    if (Channel(k).jsonKey.size() + 4 > sizeof(KeyBlock::text)) return false;
  return true;
}
static_assert(KeysFitTheirBlocks(), "a JSON key longer than its block");

// Room for every ,"key": of a value channel and its number.
constexpr std::size_t NumbersRoom() {
  std::size_t total = 0;
  for (int k = 1; k < kChannelCount; ++k) total += Channel(k).jsonKey.size() + 4 + kNumberTextRoom;
  return total;
}

}  // namespace

void AppendJsonText(std::string& out, std::string_view text) {
  out += '"';
  if (Plain(text)) {  // the usual time and satellite: one copy
    out += text;
    out += '"';
    return;
  }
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

void AppendJsonRecord(std::string& out, const TlmRecord& record, std::string_view file) {
  static const ValueSources none;
  AppendJsonRecord(out, record, none, file);
}

void AppendJsonRecord(std::string& out, const TlmRecord& record, const ValueSources& sources,
                      std::string_view file) {
  // A file's records come one after another: its name is encoded once.
  thread_local std::string lastFile;
  thread_local std::string lastFileJson;
  if (lastFileJson.empty() || file != lastFile) {
    lastFile.assign(file);
    lastFileJson.clear();
    AppendFileName(lastFileJson, file);
  }
  // ,"obc_time": and the others, made once, each in a block of fixed size
  // that is copied whole (a copy of known size costs a few moves; one of a
  // size known only when running calls the library).
  static const auto keys = [] {
    std::array<KeyBlock, kChannelCount> made{};
    for (int k = 1; k < kChannelCount; ++k) {
      const std::string key = ",\"" + std::string(Channel(k).jsonKey) + "\":";
      KeyBlock& block = made[static_cast<std::size_t>(k)];
      std::memcpy(block.text, key.data(), key.size());
      block.size = key.size();
    }
    return made;
  }();
  // The line is made in one buffer and goes onto the output at once; texts
  // that need escapes, or a very long name, go onto the output first.
  char line[kHeadRoom + NumbersRoom() + sizeof(KeyBlock::text) + 2];
  std::size_t length = 0;
  const auto put = [&line, &length](std::string_view part) {
    std::memcpy(line + length, part.data(), part.size());
    length += part.size();
  };
  if (Plain(record.RxTime) && Plain(record.SatId) &&
      lastFileJson.size() + record.RxTime.size() + record.SatId.size() + 64 <= kHeadRoom) {
    put("{\"file\":");
    put(lastFileJson);
    put(",\"rx_time\":\"");
    put(record.RxTime);
    put("\",\"");
    put(Channel(kSatelliteChannel).jsonKey);
    put("\":\"");
    put(record.SatId);
    put("\"");
  } else {
    out += "{\"file\":";
    out += lastFileJson;
    out += ",\"rx_time\":";
    AppendJsonText(out, record.RxTime);
    out += ",\"";
    out += Channel(kSatelliteChannel).jsonKey;
    out += "\":";
    AppendJsonText(out, record.SatId);
  }
  for (int k = 1; k < kChannelCount; ++k) {
    const KeyBlock& key = keys[static_cast<std::size_t>(k)];
    std::memcpy(line + length, key.text, sizeof key.text);
    length += key.size;
    length += FormatNumberText(record.Value(k), sources[static_cast<std::size_t>(k - 1)], '.',
                               line + length);
  }
  put("}\n");
  out.append(line, length);
}

void AppendJsonReceptions(std::string& out, std::string_view station, std::int64_t receptions) {
  out.resize(out.size() - 2);  // the record's "}\n"
  out += ",\"station\":";
  AppendFileName(out, station);
  out += ",\"receptions\":";
  out += std::to_string(receptions);
  out += "}\n";
}

}  // namespace orvinel
