#include "output_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace orvinel {
namespace {

constexpr std::size_t kBufferSize = 1 << 20;

// Writes through to the file a symbolic link names, as an editor would.
std::string ResolvedTarget(const std::string& path) {
  struct stat info {};
  if (::lstat(path.c_str(), &info) != 0 || !S_ISLNK(info.st_mode)) return path;
  char resolved[PATH_MAX];
  return ::realpath(path.c_str(), resolved) ? std::string(resolved) : path;
}

mode_t NewFileMode(const std::string& path) {
  struct stat info {};
  if (::stat(path.c_str(), &info) == 0) return info.st_mode & 07777;
  const mode_t mask = ::umask(0);
  ::umask(mask);
  return 0666 & ~mask;
}

}  // namespace

OutputFile::OutputFile(std::string path) : path_(ResolvedTarget(path)) {}

OutputFile::~OutputFile() {
  Discard();
}

bool OutputFile::Fail(std::string reason) {
  if (failure_.empty()) failure_ = std::move(reason);
  return false;
}

bool OutputFile::Open() {
  // A device or a pipe (/dev/null, /dev/stdout, a FIFO) is written as it is:
  // a file renamed over it would take its place.
  struct stat existing {};
  if (::stat(path_.c_str(), &existing) == 0 && !S_ISREG(existing.st_mode)) {
    if (S_ISDIR(existing.st_mode)) return Fail(std::strerror(EISDIR));
    fd_ = ::open(path_.c_str(), O_WRONLY | O_CLOEXEC);
    if (fd_ < 0) return Fail(std::strerror(errno));
    special_ = true;
    return true;
  }
  temporary_ = path_ + ".XXXXXX";
  fd_ = ::mkostemp(temporary_.data(), O_CLOEXEC);
  if (fd_ >= 0) {
    if (::fchmod(fd_, NewFileMode(path_)) != 0) return Fail(std::strerror(errno));
    return true;
  }
  const int error = errno;
  temporary_.clear();
  struct stat info {};
  const bool rewritable = (error == EACCES || error == EPERM) &&
                          ::stat(path_.c_str(), &info) == 0 && S_ISREG(info.st_mode);
  if (!rewritable) return Fail(std::strerror(error));
  fd_ = ::open(path_.c_str(), O_WRONLY | O_TRUNC | O_CLOEXEC);
  if (fd_ < 0) return Fail(std::strerror(errno));
  inPlace_ = true;
  return true;
}

bool OutputFile::Drain() {
  std::size_t done = 0;
  while (done < buffer_.size()) {
    const ssize_t written = ::write(fd_, buffer_.data() + done, buffer_.size() - done);
    if (written < 0) {
      if (errno == EINTR) continue;
      return Fail(std::strerror(errno));
    }
    done += static_cast<std::size_t>(written);
  }
  buffer_.clear();
  return true;
}

bool OutputFile::Write(std::string_view bytes) {
  if (fd_ < 0 || !failure_.empty()) return false;
  buffer_.append(bytes);
  return buffer_.size() < kBufferSize || Drain();
}

bool OutputFile::Commit() {
  if (fd_ < 0 || !failure_.empty()) return false;
  // A full disk may show itself only when the data reaches it.
  if (!Drain()) return false;
  if (!special_ && ::fsync(fd_) != 0) return Fail(std::strerror(errno));
  const int fd = fd_;
  fd_ = -1;
  if (::close(fd) != 0) return Fail(std::strerror(errno));
  if (!inPlace_ && !special_ && ::rename(temporary_.c_str(), path_.c_str()) != 0)
    return Fail(std::strerror(errno));
  committed_ = true;
  return true;
}

void OutputFile::Discard() {
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
  if (!committed_ && !temporary_.empty()) ::unlink(temporary_.c_str());
  temporary_.clear();
}

WriteOutcome WriteWholeFile(const std::string& path, std::string_view bytes) {
  OutputFile file(path);
  if (file.Open() && file.Write(bytes) && file.Commit()) return {};
  return {file.Failure(), file.InPlace()};
}

bool SameFile(const std::string& first, const std::string& second) {
  struct stat a {};
  struct stat b {};
  return ::stat(first.c_str(), &a) == 0 && ::stat(second.c_str(), &b) == 0 &&
         a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

}  // namespace orvinel
