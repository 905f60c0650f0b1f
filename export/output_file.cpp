#include "output_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <random>

namespace orvinel {
namespace {

constexpr std::size_t kBufferSize = 1 << 20;
// Short, so that a target name as long as the file system takes still has a
// temporary name beside it; hidden, as it stands only between link and rename.
constexpr char kTemporaryPrefix[] = "/.orvinel-";

// Writes through to the file a symbolic link names, as an editor would.
std::string ResolvedTarget(const std::string& path) {
  struct stat info {};
  if (::lstat(path.c_str(), &info) != 0 || !S_ISLNK(info.st_mode)) return path;
  char resolved[PATH_MAX];
  return ::realpath(path.c_str(), resolved) ? std::string(resolved) : path;
}

std::string FolderOf(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : path.substr(0, slash);
}

mode_t NewFileMode(const std::string& path) {
  struct stat info {};
  if (::stat(path.c_str(), &info) == 0) return info.st_mode & 07777;
  const mode_t mask = ::umask(0);
  ::umask(mask);
  return 0666 & ~mask;
}

std::string RandomSuffix() {
  static std::mt19937_64 generator{std::random_device{}()};
  static constexpr char kDigits[] = "0123456789abcdefghijklmnopqrstuvwxyz";
  std::uint64_t bits = generator();
  std::string suffix;
  for (int k = 0; k < 8; ++k, bits /= 36) suffix += kDigits[bits % 36];
  return suffix;
}

bool Refused(int error) {
  return error == EACCES || error == EPERM || error == EROFS;
}

}  // namespace

OutputFile::OutputFile(std::string path, InPlaceRewrite inPlace)
    : path_(ResolvedTarget(path)), inPlacePolicy_(inPlace), folder_(FolderOf(path_)) {}

OutputFile::~OutputFile() {
  Discard();
}

Failure OutputFile::Fail(std::string reason) {
  if (!failure_) failure_ = std::move(reason);
  return failure_;
}

Failure OutputFile::Open() {
  // A device or a pipe (/dev/null, /dev/stdout, a FIFO) is written as it is:
  // a file renamed over it would take its place.
  struct stat existing {};
  if (::stat(path_.c_str(), &existing) == 0 && !S_ISREG(existing.st_mode)) {
    if (S_ISDIR(existing.st_mode)) return Fail(std::strerror(EISDIR));
    fd_ = ::open(path_.c_str(), O_WRONLY | O_CLOEXEC);
    if (fd_ < 0) return Fail(std::strerror(errno));
    special_ = true;
    return {};
  }
  if (OpenTemporary()) {
    if (::fchmod(fd_, NewFileMode(path_)) != 0) return Fail(std::strerror(errno));
    return {};
  }
  const int error = errno;
  struct stat info {};
  const bool rewritable =
      Refused(error) && ::stat(path_.c_str(), &info) == 0 && S_ISREG(info.st_mode);
  if (!rewritable) return Fail(std::strerror(error));
  if (inPlacePolicy_ == InPlaceRewrite::Refused) {
    inPlaceRefused_ = true;
    return Fail(std::string("its folder takes no new file (") + std::strerror(error) +
                "); the older file was left as it was");
  }
  fd_ = ::open(path_.c_str(), O_WRONLY | O_TRUNC | O_CLOEXEC);
  if (fd_ < 0) return Fail(std::strerror(errno));
  inPlace_ = true;
  return {};
}

bool OutputFile::OpenTemporary() {
  fd_ = ::open(folder_.c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0600);
  if (fd_ >= 0) {
    unnamed_ = true;
    return true;
  }
  // File systems without unnamed files get a short named one.
  if (errno != EOPNOTSUPP && errno != EISDIR && errno != EINVAL) return false;
  temporary_ = folder_ + kTemporaryPrefix + "XXXXXX";
  fd_ = ::mkostemp(temporary_.data(), O_CLOEXEC);
  if (fd_ < 0) temporary_.clear();
  return fd_ >= 0;
}

// Gives the complete unnamed file a short name beside the target (a link
// cannot replace a file; the rename that follows does).
Failure OutputFile::LinkTemporary() {
  const std::string self = "/proc/self/fd/" + std::to_string(fd_);
  for (int attempt = 0; attempt < 100; ++attempt) {
    std::string name = folder_ + kTemporaryPrefix + RandomSuffix();
    int linked = ::linkat(AT_FDCWD, self.c_str(), AT_FDCWD, name.c_str(), AT_SYMLINK_FOLLOW);
    // Without /proc, the descriptor itself (which needs more rights).
    if (linked != 0 && errno == ENOENT)
      linked = ::linkat(fd_, "", AT_FDCWD, name.c_str(), AT_EMPTY_PATH);
    if (linked == 0) {
      temporary_ = std::move(name);
      return {};
    }
    if (errno != EEXIST) return Fail(std::strerror(errno));
  }
  return Fail(std::strerror(EEXIST));
}

Failure OutputFile::Drain() {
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
  return {};
}

Failure OutputFile::Write(std::string_view bytes) {
  if (failure_) return failure_;
  if (fd_ < 0) return Fail("the file is not open");
  buffer_.append(bytes);
  return buffer_.size() < kBufferSize ? Failure() : Drain();
}

Failure OutputFile::Commit() {
  if (failure_) return failure_;
  if (fd_ < 0) return Fail("the file is not open");
  // A full disk may show itself only when the data reaches it.
  if (Failure failure = Drain()) return failure;
  if (!special_ && ::fsync(fd_) != 0) return Fail(std::strerror(errno));
  if (unnamed_)
    if (Failure failure = LinkTemporary()) return failure;
  const int fd = fd_;
  fd_ = -1;
  if (::close(fd) != 0) return Fail(std::strerror(errno));
  if (!inPlace_ && !special_ && ::rename(temporary_.c_str(), path_.c_str()) != 0)
    return Fail(std::strerror(errno));
  committed_ = true;
  return {};
}

void OutputFile::Discard() {
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
  if (!committed_ && !temporary_.empty()) ::unlink(temporary_.c_str());
  temporary_.clear();
}

WriteOutcome WriteWholeFile(const std::string& path, std::string_view bytes) {
  OutputFile file(path);
  Failure failure = file.Open();
  if (!failure) failure = file.Write(bytes);
  if (!failure) failure = file.Commit();
  return {failure, failure && file.InPlace()};
}

bool SameFile(const std::string& first, const std::string& second) {
  struct stat a {};
  struct stat b {};
  const bool firstThere = ::stat(first.c_str(), &a) == 0;
  const bool secondThere = ::stat(second.c_str(), &b) == 0;
  if (firstThere || secondThere)
    return firstThere && secondThere && a.st_dev == b.st_dev && a.st_ino == b.st_ino;
  std::error_code ignored;
  const std::filesystem::path one = std::filesystem::weakly_canonical(first, ignored);
  const std::filesystem::path other = std::filesystem::weakly_canonical(second, ignored);
  return !one.empty() && one == other;
}

}  // namespace orvinel
