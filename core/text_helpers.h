#pragma once

#include <cstring>
#include <string>
#include <string_view>

namespace orvinel {

// The text with every occurrence of a non-empty `from`, scanned left to
// right and never rescanned, replaced by `to`; case counts. Written into
// target, whose buffer is kept.
void AssignReplaced(std::string& target, std::string_view text, std::string_view from,
                    std::string_view to);

// Where `what` first stands in text from `from` on. The fields searched are a
// few bytes long, where a plain scan beats the set-up of a library search;
// inline, so a search for a text known when compiling is made for it.
inline std::size_t Find(std::string_view text, std::string_view what, std::size_t from) {
  if (what.size() > text.size()) return std::string_view::npos;
  const std::size_t last = text.size() - what.size();
  for (std::size_t at = from; at <= last; ++at) {
    std::size_t matched = 0;
    while (matched < what.size() && text[at + matched] == what[matched]) ++matched;
    if (matched == what.size()) return at;
  }
  return std::string_view::npos;
}

// The text with every occurrence of a non-empty `what` removed; written to
// out (room for text.size() characters) where that takes a copy, else a part
// of the text itself.
inline std::string_view RemoveAll(std::string_view text, std::string_view what, char* out) {
  std::size_t hit = Find(text, what, 0);
  if (hit == std::string_view::npos) return text;
  // The common cases need no copy: a prefix ("UTC ") or a unit ("V") that
  // stands once, at the start or at the end.
  if (hit + what.size() == text.size()) return text.substr(0, hit);
  if (hit == 0 && Find(text, what, what.size()) == std::string_view::npos)
    return text.substr(what.size());
  std::size_t length = 0;
  std::size_t start = 0;
  for (; hit != std::string_view::npos; hit = Find(text, what, start)) {
    std::memcpy(out + length, text.data() + start, hit - start);
    length += hit - start;
    start = hit + what.size();
  }
  std::memcpy(out + length, text.data() + start, text.size() - start);
  return {out, length + text.size() - start};
}

}  // namespace orvinel
