/*
 * Turns serial-device failures into SerialFault values and the words shown for them. Error numbers
 * from open or line setup map to a fault. A path can be judged beforehand with stat and access,
 * without opening it. Speeds are checked against the fixed list, and lines are named for messages.
 */
#include "serial_fault.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <iterator>

namespace orvinel {

std::string SerialFaultText(SerialFault fault) {
  switch (fault) {
    case SerialFault::Missing:
      return "no such device (is the TNC plugged in, is the path right?)";
    case SerialFault::Folder:
      return "this is a folder, not a serial port";
    case SerialFault::NotPermitted:
      return "permission denied; add your user to the dialout group "
             "(sudo usermod -aG dialout $USER) and log in again";
    case SerialFault::Busy:
      return "the port is busy; another program has it open";
    case SerialFault::NotATerminal:
      return "this is not a serial port or terminal";
  }
  // Reached only for a value outside the enumerators, such as a cast integer, which gets empty
  // text.
  return {};
}

std::optional<SerialFault> SerialFaultOfError(int error) {
  switch (error) {
    case ENOENT:
    case ENODEV:
    case ENXIO:
      return SerialFault::Missing;
    case EISDIR:
      return SerialFault::Folder;
    case EACCES:
    case EPERM:
      return SerialFault::NotPermitted;
    case EBUSY:
    case EWOULDBLOCK:
      return SerialFault::Busy;
    case ENOTTY:
      return SerialFault::NotATerminal;
    default:
      return std::nullopt;
  }
}

// The order matters: stat first, so a missing path gives Missing through ENOENT. Then the folder
// test, since a readable folder would pass access. Then read permission, where EACCES becomes
// NotPermitted.
std::optional<SerialFault> SerialPathFault(const std::string& path) {
  struct stat status {};
  if (::stat(path.c_str(), &status) != 0) return SerialFaultOfError(errno);
  if (S_ISDIR(status.st_mode)) return SerialFault::Folder;
  if (::access(path.c_str(), R_OK) != 0) return SerialFaultOfError(errno);
  // Only a character device can be a terminal; it is not opened here, as an
  // open and close would toggle a real port's DTR line.
  if (!S_ISCHR(status.st_mode)) return SerialFault::NotATerminal;
  return std::nullopt;
}

bool IsSerialSpeed(int bitsPerSecond) {
  return std::find(std::begin(kSerialSpeeds), std::end(kSerialSpeeds), bitsPerSecond) !=
         std::end(kSerialSpeeds);
}

std::string SerialLineName(const std::string& device, int bitsPerSecond) {
  return device + " at " + std::to_string(bitsPerSecond) + " baud";
}

}  // namespace orvinel
