#pragma once

#include <string>

#include "byte_source.h"

namespace orvinel {

// KISS frames sent as UDP datagrams to an address and port of this machine,
// as soft modems and decoders that send each frame on its own do. The
// datagrams are read as one KISS stream; an empty datagram ends nothing.
class UdpByteSource : public ByteSource {
 public:
  UdpByteSource(std::string host, int port) : host_(std::move(host)), port_(port) {}

  Result<int> Open(const Waiter& wait) override;
  std::string Describe() const override;
  std::optional<std::string> EndedText() const override { return std::nullopt; }

 private:
  std::string host_;
  int port_;
};

}  // namespace orvinel
