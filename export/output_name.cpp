/*
 * Splits a path at its last "/" or "\" and replaces the extension of the name part only.
 */
#include "output_name.h"

namespace orvinel {

std::string_view FileNamePart(std::string_view path) {
  const std::size_t separator = path.find_last_of("/\\");
  return separator == std::string_view::npos ? path : path.substr(separator + 1);
}

std::string WithExtension(std::string_view path, std::string_view extension) {
  // For "a.b/c" the name starts at 4 and the dot at 1 lies before it, so the result is
  // "a.b/c.ext".
  const std::size_t nameStart = path.size() - FileNamePart(path).size();
  const std::size_t dot = path.rfind('.');
  std::string result(dot == std::string_view::npos || dot < nameStart ? path : path.substr(0, dot));
  return result.append(".").append(extension);
}

}  // namespace orvinel
