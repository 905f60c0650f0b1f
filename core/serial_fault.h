#pragma once

#include <optional>
#include <string>

namespace orvinel {

// Why a serial device (a TNC on USB or Bluetooth serial, a modem's
// pseudo-terminal) cannot be opened, each told with what to do about it.
enum class SerialFault { Missing, Folder, NotPermitted, Busy, NotATerminal };

// The words the window and the tool tell a fault with.
std::string SerialFaultText(SerialFault fault);

// The fault an error number of open() or of setting up the line stands for;
// none for another error, which is told by its system text.
std::optional<SerialFault> SerialFaultOfError(int error);

// What the path is before it is opened: a fault when it does not exist, is
// a folder or another file that is no device, or may not be read by this
// user; none when it may be opened.
std::optional<SerialFault> SerialPathFault(const std::string& path);

// The speeds a serial TNC is set to, in bits per second; 9600 unless chosen.
inline constexpr int kSerialSpeeds[] = {1200, 2400, 4800, 9600, 19200, 38400, 57600, 115200};
inline constexpr int kDefaultSerialSpeed = 9600;
bool IsSerialSpeed(int bitsPerSecond);

// A serial line as the messages name it: "/dev/ttyUSB0 at 9600 baud".
std::string SerialLineName(const std::string& device, int bitsPerSecond);

// A serial device that went away during a pass: its reads give nothing (a
// pseudo-terminal whose modem ended) or fail (a USB adapter pulled out).
inline constexpr const char* kDeviceGone = "the device was unplugged or closed";

}  // namespace orvinel
