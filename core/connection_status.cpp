/*
 * Builds the connection status messages by joining fixed words with the caller's texts, which are
 * inserted as given. ServerName shapes a host and port for those texts, and AfterProgramName
 * lowers a message's first letter.
 */
#include "connection_status.h"

#include <initializer_list>

namespace orvinel {
namespace {

// Appends the parts in order; an empty part adds nothing.
std::string Join(std::initializer_list<std::string_view> parts) {
  std::string text;
  for (const std::string_view part : parts) text.append(part);
  return text;
}

}  // namespace

std::string ConnectingText(std::string_view source) {
  return Join({"Connecting to ", source});
}

std::string ConnectedText(std::string_view source, std::string_view recording) {
  return Join({"Connected to ", source, ", recording to ", recording});
}

std::string LostText(std::string_view source, std::string_view reason, std::string_view retry) {
  return Join({"Connection to ", source, " lost: ", reason, "; retrying in ", retry, " s"});
}

std::string CannotConnectText(std::string_view source, std::string_view reason,
                              std::string_view retry) {
  return Join({"Cannot connect to ", source, ": ", reason, "; retrying in ", retry, " s"});
}

std::string DisconnectedText(std::string_view source, std::string_view frames,
                             std::string_view recording) {
  return Join({"Disconnected from ", source, "; ", frames, ", recorded to ", recording});
}

std::string ServerName(std::string_view host, int port) {
  // Any colon marks the host as IPv6: "::1" with 8001 gives "[::1]:8001", and "localhost" gives
  // "localhost:8001".
  const bool bracketed = host.find(':') != std::string_view::npos;
  return Join({bracketed ? "[" : "", host, bracketed ? "]:" : ":", std::to_string(port)});
}

std::string AfterProgramName(std::string text) {
  // Only ASCII 'A' to 'Z' is lowered, by the 32 between the cases, so "Cannot connect" becomes
  // "cannot connect". Any other first byte is left as is.
  if (!text.empty() && text[0] >= 'A' && text[0] <= 'Z') text[0] = static_cast<char>(text[0] + 32);
  return text;
}

}  // namespace orvinel
