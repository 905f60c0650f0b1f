#pragma once

#include <optional>
#include <string>
#include <utility>

namespace orvinel {

// Why something could not be done, in words a person reads ("No space left
// on device"); no value when it was done. The one shape every failure takes,
// from the readers and writers to the window and the tool.
using Failure = std::optional<std::string>;

// A value, or the failure that left none.
template <typename T>
class Result {
 public:
  Result(T value) : value_(std::move(value)) {}  // a value converts as it is
  static Result Failed(std::string reason) {
    Result result;
    result.failure_ = std::move(reason);
    return result;
  }

  bool ok() const { return !failure_; }
  const T& value() const { return *value_; }
  T& value() { return *value_; }
  const Failure& failure() const { return failure_; }

 private:
  Result() = default;
  std::optional<T> value_;
  Failure failure_;
};

}  // namespace orvinel
