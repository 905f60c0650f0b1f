#include "file_bytes.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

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

FileBytes Failure(int error) {
  return {{}, std::strerror(error)};
}

}  // namespace

FileBytes ReadWholeFile(const std::string& path) {
  const FileDescriptor file(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
  if (file.get() < 0) return Failure(errno);
  struct stat info {};
  if (::fstat(file.get(), &info) != 0) return Failure(errno);
  if (S_ISDIR(info.st_mode)) return Failure(EISDIR);

  FileBytes result;
  // Read into a buffer of the file's size; a small probe finds the end without
  // doubling the buffer, and whatever a growing file adds meanwhile is appended.
  result.bytes.resize(static_cast<std::size_t>(info.st_size > 0 ? info.st_size : 0));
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
    if (!intoBuffer) {
      result.bytes.append(probe, static_cast<std::size_t>(got));
    }
    filled += static_cast<std::size_t>(got);
  }
  result.bytes.resize(filled);
  return result;
}

}  // namespace orvinel
