/*
 * Sets the reading order of a batch. OrderForm turns a path into an absolute form, resolving "."
 * and ".." by text alone. FileOrderBefore compares two texts with ICU full case folding in code
 * point order and breaks ties by bytes. Converting to UTF-16 with U+FFFD in place of bad bytes
 * lets any path be compared.
 */
#include "file_order.h"

#include <unicode/stringoptions.h>
#include <unicode/ustring.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <vector>

namespace orvinel {
namespace {

// UTF-16 for ICU; a byte that starts no valid sequence stands for U+FFFD.
std::u16string Utf16(std::string_view text) {
  // UTF-16 never needs more units than UTF-8 has bytes, so this buffer is always large enough.
  std::u16string result(text.size(), u'\0');  // never more units than bytes
  int32_t length = 0;
  UErrorCode error = U_ZERO_ERROR;
  u_strFromUTF8WithSub(result.data(), static_cast<int32_t>(result.size()), &length, text.data(),
                       static_cast<int32_t>(text.size()), 0xFFFD, nullptr, &error);
  // If ICU fails, the text becomes empty.
  result.resize(U_SUCCESS(error) ? static_cast<std::size_t>(length) : 0);
  return result;
}

std::string WorkingFolder() {
  std::vector<char> buffer(PATH_MAX);
  // getcwd fails with ERANGE while the buffer is too small, so the buffer is doubled and the call
  // retried. Any other error gives an empty folder, which roots a relative path at "/".
  while (::getcwd(buffer.data(), buffer.size()) == nullptr) {
    if (errno != ERANGE) return {};
    buffer.resize(buffer.size() * 2);
  }
  return buffer.data();
}

}  // namespace

std::string OrderForm(std::string_view path) {
  // "-" is kept as given, not resolved against the working folder.
  if (path == "-") return std::string(path);
  std::string whole = path.empty() || path.front() != '/' ? WorkingFolder() + '/' : std::string();
  whole.append(path);
  std::string form;
  for (std::size_t start = 0; start < whole.size();) {
    std::size_t slash = whole.find('/', start);
    if (slash == std::string::npos) slash = whole.size();
    const std::string_view component(whole.data() + start, slash - start);
    // Example: "/a/b/../c" builds "/a/b", the ".." erases from its last '/' to give "/a", then
    // "/c" follows. On an empty form rfind gives npos, min turns that into the size, and nothing
    // is erased.
    if (component == "..")
      form.erase(std::min(form.size(), form.rfind('/')));  // "/.." is "/"
    else if (!component.empty() && component != ".")
      form.append("/").append(component);
    start = slash + 1;
  }
  // When every component is dropped, as for "/..", the form is the root.
  return form.empty() ? "/" : form;
}

bool FileOrderBefore(std::string_view first, std::string_view second) {
  const std::u16string a = Utf16(first);
  const std::u16string b = Utf16(second);
  UErrorCode error = U_ZERO_ERROR;
  const int32_t folded = u_strCaseCompare(a.data(), static_cast<int32_t>(a.size()), b.data(),
                                          static_cast<int32_t>(b.size()),
                                          U_FOLD_CASE_DEFAULT | U_COMPARE_CODE_POINT_ORDER, &error);
  // Texts that fold equal, such as "A.kss" and "a.kss", or a failed comparison, fall through to
  // byte order, which puts "A.kss" first.
  if (U_SUCCESS(error) && folded != 0) return folded < 0;
  // Valid UTF-8 in byte order is in code point order.
  return first < second;
}

}  // namespace orvinel
