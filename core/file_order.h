#pragma once

#include <string>
#include <string_view>

namespace orvinel {

// The form of a path the reading order of a batch compares: absolute (taken
// against the working folder) with "." and empty components dropped and each
// ".." taking the component before it away, as the file system resolves it
// (links aside), so "./z.kss", "y/../z.kss" and "/home/ann/z.kss" sort
// alike. Other bytes are kept as given.
std::string OrderForm(std::string_view path);

// The reading order of a batch, the same in the window and the tool, for
// paths as the system gives them (UTF-8, any byte kept): alphabetical with
// full Unicode case folding, code point by code point ("pass10" before
// "pass2", "дa" before "Дb"), ties broken by the exact bytes. Compares the
// paths as given; callers compare OrderForm()s.
bool FileOrderBefore(std::string_view first, std::string_view second);

}  // namespace orvinel
