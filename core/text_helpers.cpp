/*
 * Copies each stretch of text before a match of from, then to, and resumes just past the match;
 * the unmatched rest comes last.
 */
#include "text_helpers.h"

namespace orvinel {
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
