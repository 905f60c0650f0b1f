#pragma once

#include <netdb.h>

#include <functional>
#include <memory>
#include <string>

#include "byte_source.h"

namespace orvinel {

using Addresses = std::unique_ptr<addrinfo, void (*)(addrinfo*)>;
// getaddrinfo's signature: tests give one that answers when they say.
using Resolver = std::function<int(const char* host, const char* service, const addrinfo* hints,
                                   addrinfo** found)>;

// Looks a host and port up on a thread of its own while `wait` waits, so
// that a slow name server cannot hold up the end of a pass: when the wait is
// ended (-1), the lookup goes on alone and its answer is dropped.
Result<Addresses> LookUp(const std::string& host, int port, const addrinfo& hints,
                         const ByteSource::Waiter& wait, Resolver resolve = ::getaddrinfo);

}  // namespace orvinel
