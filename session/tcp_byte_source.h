#pragma once

#include <string>

#include "byte_source.h"

namespace orvinel {

// A KISS TCP server (gr-satellites' --kiss_server, direwolf): each address
// the host name gives is tried in turn, at most 10 s each.
class TcpByteSource : public ByteSource {
 public:
  TcpByteSource(std::string host, int port) : host_(std::move(host)), port_(port) {}

  Result<int> Open(const Waiter& wait) override;
  std::string Describe() const override;
  std::optional<std::string> EndedText() const override;

 private:
  std::string host_;
  int port_;
};

}  // namespace orvinel
