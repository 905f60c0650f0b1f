#pragma once

#include <chrono>
#include <cstring>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "failure.h"

namespace orvinel {

// Where the bytes of a live pass come from: opened as a descriptor that is
// polled and read until a read gives nothing (the source ended, as EndedText
// says, where an empty read is an end) or fails. No Qt: the tool's poll loop drives it, and any
// front-end's thread may. A new source is one class behind this seam plus a line in MakeByteSource.
class ByteSource {
 public:
  // Waits at most `timeout` for `fd` to be ready for `events`: 1 when it
  // is, 0 when the time is up, -1 on a signal or an error.
  using Waiter = std::function<int(int fd, short events, std::chrono::milliseconds timeout)>;

  virtual ~ByteSource() = default;
  // A descriptor to read, or why there is none; the caller closes it.
  virtual Result<int> Open(const Waiter& wait) = 0;
  // What the frames come from, as the messages name it: "localhost:8001".
  virtual std::string Describe() const = 0;
  // Why a read that gave no bytes ended the source; none where it ends nothing.
  virtual std::optional<std::string> EndedText() const = 0;
  // Why a read that failed with this error number ended the source.
  virtual std::string FailedReadText(int error) const { return std::strerror(error); }
};

}  // namespace orvinel
