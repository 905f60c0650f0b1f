#include "capture_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <memory>
#include <vector>

namespace orvinel {
namespace {

constexpr std::size_t kBlockSize = 1 << 18;  // a slice of the window's event loop: a few ms

class Descriptor {
 public:
  Descriptor(int fd, bool owned) : fd_(fd), owned_(owned) {}
  ~Descriptor() {
    if (owned_ && fd_ >= 0) ::close(fd_);
  }
  Descriptor(const Descriptor&) = delete;
  Descriptor& operator=(const Descriptor&) = delete;
  int get() const { return fd_; }

 private:
  int fd_;
  bool owned_;
};

Failure ErrorText(int error) {
  return std::string(std::strerror(error));
}

// Opens the input, or says why it cannot be read.
Failure Open(const std::string& path, InputAccess access, std::unique_ptr<Descriptor>& file,
             struct stat& info) {
  const bool standardInput = access == InputAccess::AnyStream && path == "-";
  // Without O_NONBLOCK a named pipe would block here until a writer comes.
  const int flags = O_RDONLY | O_CLOEXEC | (access == InputAccess::RegularFiles ? O_NONBLOCK : 0);
  file = std::make_unique<Descriptor>(standardInput ? STDIN_FILENO : ::open(path.c_str(), flags),
                                      !standardInput);
  if (file->get() < 0) return ErrorText(errno);
  if (::fstat(file->get(), &info) != 0) return ErrorText(errno);
  if (S_ISDIR(info.st_mode)) return ErrorText(EISDIR);
  if (access == InputAccess::AnyStream) return {};
  // Pipes, devices and sockets have no end the window could wait for (/dev/zero never ends).
  if (!S_ISREG(info.st_mode)) return std::string("not a regular file");
  return {};
}

Failure ReadBlocks(int fd, const struct stat& info, CaptureStream& stream,
                   const std::function<bool(std::uint64_t)>& afterBlock) {
  // What a regular file holds when its reading starts: fewer bytes at the end
  // mean another process cut it short, and the records end early.
  const std::uint64_t expected =
      S_ISREG(info.st_mode) ? static_cast<std::uint64_t>(info.st_size) : 0;
  std::uint64_t total = 0;
  std::vector<std::uint8_t> block(kBlockSize);
  for (;;) {
    const ssize_t got = ::read(fd, block.data(), block.size());
    if (got < 0) {
      if (errno == EINTR) {
        if (afterBlock && !afterBlock(total)) return {};
        continue;
      }
      return ErrorText(errno);
    }
    if (got == 0) break;
    stream.Feed(block.data(), static_cast<std::size_t>(got));
    total += static_cast<std::uint64_t>(got);
    if (afterBlock && !afterBlock(total)) return {};
  }
  stream.Finish();
  if (total < expected) return std::string(kBecameShorter);
  return {};
}

}  // namespace

ReadOutcome ReadCaptureFile(const std::string& path, CaptureKind kind, FrameDecoder& decoder,
                            InputAccess access,
                            const std::function<bool(std::uint64_t)>& afterBlock) {
  std::unique_ptr<Descriptor> file;
  struct stat info {};
  ReadOutcome outcome;
  outcome.failure = Open(path, access, file, info);
  if (outcome.ok()) {
    CaptureStream stream(decoder, kind);
    outcome.failure = ReadBlocks(file->get(), info, stream, afterBlock);
    outcome.oversizeFrames = stream.OversizeFrames();
    outcome.longLines = stream.LongLines();
  }
  return outcome;
}

}  // namespace orvinel
