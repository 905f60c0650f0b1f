/*
 * Checks the status texts shared by the window and the command-line tool, and how a host and port
 * are joined into a server name.
 */
#include "connection_status.h"

#include <gtest/gtest.h>

namespace orvinel {
namespace {

// The window shows these as they stand; the tool after "orvinel-export: ".
TEST(ConnectionStatus, TheWindowAndTheToolSayTheSame) {
  EXPECT_EQ(ConnectingText("localhost:8001"), "Connecting to localhost:8001");
  EXPECT_EQ(ConnectedText("[::1]:8001", "pass.kss"),
            "Connected to [::1]:8001, recording to pass.kss");
  EXPECT_EQ(LostText("localhost:8001", kServerClosed, "5"),
            "Connection to localhost:8001 lost: the server closed the connection; retrying in 5 s");
  // The retry delay arrives as text already formatted, so a comma decimal appears as given.
  EXPECT_EQ(CannotConnectText("localhost:1", "Connection refused", "0,2"),
            "Cannot connect to localhost:1: Connection refused; retrying in 0,2 s");
  EXPECT_EQ(DisconnectedText("localhost:8001", "3 frames received", "pass.kss"),
            "Disconnected from localhost:8001; 3 frames received, recorded to pass.kss");
  // The first letter is lowered so the text reads on after a program name; an empty text stays
  // empty.
  EXPECT_EQ(AfterProgramName(ConnectingText("x:1")), "connecting to x:1");
  EXPECT_EQ(AfterProgramName(""), "");
  EXPECT_EQ(ServerName("localhost", 8001), "localhost:8001");
  // An IPv6 host such as ::1 is bracketed before the port so its colons stay apart from the
  // port's.
  EXPECT_EQ(ServerName("::1", 8001), "[::1]:8001");
}

}  // namespace
}  // namespace orvinel
