#pragma once

#include <string>
#include <string_view>

namespace orvinel {

// What a live connection tells of itself, the same words in the window's
// status line and in the export tool's messages (which start them in lower
// case, after the program's name). `source` names what frames come from
// ("localhost:8001"); `retry` is the wait before the next try in seconds, as
// the caller writes numbers.
std::string ConnectingText(std::string_view source);
std::string ConnectedText(std::string_view source, std::string_view recording);
// A connection that was up has gone.
std::string LostText(std::string_view source, std::string_view reason, std::string_view retry);
// A connection that did not come up.
std::string CannotConnectText(std::string_view source, std::string_view reason,
                              std::string_view retry);
std::string DisconnectedText(std::string_view source, std::string_view frames,
                             std::string_view recording);
// A server as the messages name it: "host:port", an IPv6 address in
// brackets so its colons stay apart from the port's.
std::string ServerName(std::string_view host, int port);

// What a source that ends its bytes (a read of none) has done.
inline constexpr std::string_view kServerClosed = "the server closed the connection";

// The text with its first letter in lower case, as a message after "program: " has it.
std::string AfterProgramName(std::string text);

}  // namespace orvinel
