#include "file_bytes.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <new>

namespace orvinel {
namespace {

class FileDescriptor {
 public:
  explicit FileDescriptor(int fd) : fd_(fd) {}
  ~FileDescriptor() {
    if (fd_ >= 0) ::close(fd_);
  }
  FileDescriptor(const FileDescriptor&) = delete;
  FileDescriptor& operator=(const FileDescriptor&) = delete;
  int get() const { return fd_; }

 private:
  int fd_;
};

FileBytes Failure(std::string reason) {
  return {{}, std::move(reason)};
}

FileBytes Failure(int error) {
  return Failure(std::strerror(error));
}

std::uint64_t PhysicalMemory() {
  const long pages = ::sysconf(_SC_PHYS_PAGES);
  const long pageSize = ::sysconf(_SC_PAGESIZE);
  if (pages <= 0 || pageSize <= 0) return UINT64_MAX;
  return static_cast<std::uint64_t>(pages) * static_cast<std::uint64_t>(pageSize);
}

}  // namespace

FileBytes ReadWholeFile(const std::string& path) {
  // Without O_NONBLOCK a named pipe would block here until a writer comes.
  const FileDescriptor file(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK));
  if (file.get() < 0) return Failure(errno);
  struct stat info {};
  if (::fstat(file.get(), &info) != 0) return Failure(errno);
  if (S_ISDIR(info.st_mode)) return Failure(EISDIR);
  // Pipes, devices and sockets have no end to read to (/dev/zero never ends).
  if (!S_ISREG(info.st_mode)) return Failure("not a regular file");
  const std::uint64_t size = static_cast<std::uint64_t>(info.st_size > 0 ? info.st_size : 0);
  if (size > PhysicalMemory()) return Failure("too large to be read into memory");

  FileBytes result;
  try {
    // Read into a buffer of the file's size; a small probe finds the end without
    // doubling the buffer, and whatever a growing file adds meanwhile is appended.
    result.bytes.resize(static_cast<std::size_t>(size));
    std::size_t filled = 0;
    char probe[65536];
    for (;;) {
      const bool intoBuffer = filled < result.bytes.size();
      char* target = intoBuffer ? result.bytes.data() + filled : probe;
      const std::size_t room = intoBuffer ? result.bytes.size() - filled : sizeof probe;
      const ssize_t got = ::read(file.get(), target, room);
      if (got < 0) {
        if (errno == EINTR) continue;
        return Failure(errno);
      }
      if (got == 0) break;
      if (!intoBuffer) result.bytes.append(probe, static_cast<std::size_t>(got));
      filled += static_cast<std::size_t>(got);
    }
    if (filled < size) return Failure(kBecameShorter);
    result.bytes.resize(filled);
  } catch (const std::bad_alloc&) {
    return Failure("too large to be read into memory");
  }
  return result;
}

}  // namespace orvinel
