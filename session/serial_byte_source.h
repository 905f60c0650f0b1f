#pragma once

#include <string>

#include "byte_source.h"

namespace orvinel {

// A TNC that speaks KISS on a serial line (USB or Bluetooth serial), or a
// software modem's pseudo-terminal: 8N1 at the given speed, raw, with
// RTS/CTS flow control only when asked.
class SerialByteSource : public ByteSource {
 public:
  SerialByteSource(std::string device, int bitsPerSecond, bool rtsCts)
      : device_(std::move(device)), bitsPerSecond_(bitsPerSecond), rtsCts_(rtsCts) {}

  Result<int> Open(const Waiter& wait) override;
  std::string Describe() const override;
  std::optional<std::string> EndedText() const override;
  std::string FailedReadText(int error) const override;

 private:
  std::string device_;
  int bitsPerSecond_;
  bool rtsCts_;
};

}  // namespace orvinel
