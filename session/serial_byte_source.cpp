#include "serial_byte_source.h"

#include <fcntl.h>
#include <sys/file.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "serial_fault.h"

namespace orvinel {
namespace {

speed_t SpeedConstant(int bitsPerSecond) {
  switch (bitsPerSecond) {
    case 1200:
      return B1200;
    case 2400:
      return B2400;
    case 4800:
      return B4800;
    case 19200:
      return B19200;
    case 38400:
      return B38400;
    case 57600:
      return B57600;
    case 115200:
      return B115200;
    default:
      return B9600;
  }
}

std::string OpenFailureText(int error) {
  const auto fault = SerialFaultOfError(error);
  return fault ? SerialFaultText(*fault) : std::string(std::strerror(error));
}

}  // namespace

std::string SerialByteSource::Describe() const {
  return SerialLineName(device_, bitsPerSecond_);
}

std::optional<std::string> SerialByteSource::EndedText() const {
  return kDeviceGone;
}

std::string SerialByteSource::FailedReadText(int error) const {
  // A USB adapter pulled out, or the modem that made the pseudo-terminal ended.
  if (error == EIO || error == ENODEV || error == ENXIO) return kDeviceGone;
  return std::strerror(error);
}

Result<int> SerialByteSource::Open(const Waiter& /*wait*/) {
  if (const auto fault = SerialPathFault(device_))
    return Result<int>::Failed(SerialFaultText(*fault));
  const int fd = ::open(device_.c_str(), O_RDONLY | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return Result<int>::Failed(OpenFailureText(errno));
  const auto fail = [fd](int error) {
    ::close(fd);
    return Result<int>::Failed(OpenFailureText(error));
  };
  // A second reader would take frames from this one; programs that lock the
  // port the same way are kept out, and this one out of theirs.
  if (::flock(fd, LOCK_EX | LOCK_NB) != 0) return fail(errno);
  termios line{};
  if (::tcgetattr(fd, &line) != 0) return fail(errno);
  ::cfmakeraw(&line);
  line.c_cflag &= ~static_cast<tcflag_t>(CSTOPB | PARENB | CSIZE | CRTSCTS);
  line.c_cflag |= CS8 | CLOCAL | CREAD | (rtsCts_ ? CRTSCTS : 0u);
  line.c_iflag &= ~static_cast<tcflag_t>(IXON | IXOFF | IXANY);
  line.c_cc[VMIN] = 1;
  line.c_cc[VTIME] = 0;
  ::cfsetispeed(&line, SpeedConstant(bitsPerSecond_));
  ::cfsetospeed(&line, SpeedConstant(bitsPerSecond_));
  if (::tcsetattr(fd, TCSANOW, &line) != 0) return fail(errno);
  return fd;
}

}  // namespace orvinel
