/*
 * Checks how serial errors are sorted into SerialFault kinds, the message for a kind, how a path
 * is judged without opening it, and which line speeds are accepted. SerialFaultOfError works from
 * an errno value, SerialPathFault from the file itself, and SerialFaultText gives the text shown
 * for a kind.
 */
#include "serial_fault.h"

#include <gtest/gtest.h>

#include <cerrno>

#include "temp_dir.h"

namespace orvinel {
namespace {

TEST(SerialFault, EachErrorIsToldWithWhatToDo) {
  // Two errors can share a kind: ENOENT and ENODEV both read as Missing, and EACCES and EPERM both
  // read as NotPermitted. An error with no kind, such as EIO, gives nullopt.
  const std::pair<int, std::optional<SerialFault>> cases[] = {
      {ENOENT, SerialFault::Missing},
      {ENODEV, SerialFault::Missing},
      {EISDIR, SerialFault::Folder},
      {EACCES, SerialFault::NotPermitted},
      {EPERM, SerialFault::NotPermitted},
      {EBUSY, SerialFault::Busy},
      {EWOULDBLOCK, SerialFault::Busy},
      {ENOTTY, SerialFault::NotATerminal},
      {EIO, std::nullopt},
  };
  // The error number is printed with a failing case, so the row can be told apart.
  for (const auto& [error, fault] : cases) EXPECT_EQ(SerialFaultOfError(error), fault) << error;
  EXPECT_EQ(SerialFaultText(SerialFault::NotPermitted),
            "permission denied; add your user to the dialout group "
            "(sudo usermod -aG dialout $USER) and log in again");
  EXPECT_EQ(SerialFaultText(SerialFault::Busy), "the port is busy; another program has it open");
}

TEST(SerialFault, APathIsLookedAtWithoutOpeningIt) {
  testing::TempDir dir;
  EXPECT_EQ(SerialPathFault(dir.Path("none")), SerialFault::Missing);
  // An empty name gives the temporary folder itself, so the answer is Folder.
  EXPECT_EQ(SerialPathFault(dir.Path("")), SerialFault::Folder);
  // A plain file exists and is no folder, yet it is no terminal either.
  EXPECT_EQ(SerialPathFault(dir.Write("plain", "x")), SerialFault::NotATerminal);
  EXPECT_EQ(SerialPathFault("/dev/null"), std::nullopt);  // a device: left to the open
}

TEST(SerialFault, OnlyTheSpeedsOfATncAreTaken) {
  for (const int speed : {1200, 9600, 115200}) EXPECT_TRUE(IsSerialSpeed(speed)) << speed;
  // Zero, a speed one above an accepted one, and one above 115200 are all refused.
  for (const int speed : {0, 300, 9601, 230400}) EXPECT_FALSE(IsSerialSpeed(speed)) << speed;
  EXPECT_EQ(SerialLineName("/dev/ttyUSB0", 1200), "/dev/ttyUSB0 at 1200 baud");
}

}  // namespace
}  // namespace orvinel
