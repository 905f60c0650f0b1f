#include "text_helpers.h"

#include <cstring>

namespace orvinel {
namespace {

// Where `what` first stands in text from `from` on. The fields searched are a
// few bytes long, where a plain scan beats the set-up of a library search.
std::size_t Find(std::string_view text, std::string_view what, std::size_t from) {
  if (what.size() > text.size()) return std::string_view::npos;
  const std::size_t last = text.size() - what.size();
  for (std::size_t at = from; at <= last; ++at) {
    std::size_t matched = 0;
    while (matched < what.size() && text[at + matched] == what[matched]) ++matched;
    if (matched == what.size()) return at;
  }
  return std::string_view::npos;
}

}  // namespace

std::string_view RemoveAll(std::string_view text, std::string_view what, char* out) {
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

void AssignReplaced(std::string& target, std::string_view text, std::string_view from,
                    std::string_view to) {
  target.clear();
  std::size_t start = 0;
  for (std::size_t hit; (hit = Find(text, from, start)) != std::string_view::npos;
       start = hit + from.size())
    target.append(text, start, hit - start).append(to);
  target.append(text, start);
}

}  // namespace orvinel
