/*
 * Appends recorded bytes to a capture file from a writer thread that the constructor starts.
 * Append adds bytes to the queue under the mutex and wakes the thread. WriteLoop takes the whole
 * queue, writes it with the lock released, and sets writing_ meanwhile so that Drain also waits
 * for that batch. The destructor sets ending_ and joins, and the loop returns only once the queue
 * is empty.
 */
#include "recording_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace orvinel {
namespace {

// Without O_NONBLOCK a pipe with no reader would hold the open forever.
constexpr int kAppendFlags = O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC | O_NONBLOCK;

Failure ErrorText(int error) {
  return std::string(std::strerror(error));
}

// Makes each missing folder of the path, as mkdir -p does.
Failure MakeFolders(const std::string& path) {
  // The search starts at 1, so a leading "/" makes no empty folder; the part after the last "/",
  // the file name, is never made a folder.
  for (std::size_t slash = path.find('/', 1); slash != std::string::npos;
       slash = path.find('/', slash + 1)) {
    const std::string folder = path.substr(0, slash);
    if (::mkdir(folder.c_str(), 0777) != 0 && errno != EEXIST) return ErrorText(errno);
  }
  return {};
}

}  // namespace

RecordingFile::RecordingFile(std::string path, std::function<void(const std::string&)> onFailure)
    : path_(std::move(path)), onFailure_(std::move(onFailure)), writer_([this] { WriteLoop(); }) {}

RecordingFile::~RecordingFile() {
  {
    const std::lock_guard<std::mutex> lock(mutex_);
    ending_ = true;
  }
  changed_.notify_all();
  writer_.join();
}

Failure RecordingFile::Create() {
  if (Failure failure = MakeFolders(path_)) return failure;
  const int fd = ::open(path_.c_str(), kAppendFlags, 0666);
  if (fd < 0) return ErrorText(errno);
  ::close(fd);
  return {};
}

void RecordingFile::Append(const std::string& bytes) {
  if (bytes.empty()) return;
  {
    const std::lock_guard<std::mutex> lock(mutex_);
    waiting_ += bytes;
  }
  changed_.notify_all();
}

void RecordingFile::Drain() {
  std::unique_lock<std::mutex> lock(mutex_);
  changed_.wait(lock, [this] { return waiting_.empty() && !writing_; });
}

void RecordingFile::WriteLoop() {
  std::unique_lock<std::mutex> lock(mutex_);
  for (;;) {
    changed_.wait(lock, [this] { return ending_ || !waiting_.empty(); });
    if (waiting_.empty()) return;  // ending, with everything written
    std::string bytes;
    bytes.swap(waiting_);
    writing_ = true;
    lock.unlock();
    if (const Failure failure = WriteAtEnd(bytes)) onFailure_(*failure);
    lock.lock();
    writing_ = false;
    changed_.notify_all();
  }
}

Failure RecordingFile::WriteAtEnd(const std::string& bytes) const {
  const int fd = ::open(path_.c_str(), kAppendFlags, 0666);
  if (fd < 0) return ErrorText(errno);
  // The size before writing is the length that a failed write cuts the file back to.
  struct stat info {};
  if (::fstat(fd, &info) != 0) {
    const int error = errno;
    ::close(fd);
    return ErrorText(error);
  }
  int error = 0;
  for (std::size_t done = 0; done < bytes.size() && error == 0;) {
    const ssize_t written = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (written >= 0)
      done += static_cast<std::size_t>(written);
    else if (errno != EINTR)
      error = errno;
  }
  // EINVAL is not counted as a failure, since a descriptor such as a pipe cannot be synced.
  if (error == 0 && ::fdatasync(fd) != 0 && errno != EINVAL) error = errno;
  // A frame cut short would read back as a wrong record: take it out again.
  if (error != 0 && S_ISREG(info.st_mode)) (void)!::ftruncate(fd, info.st_size);
  // A failed close is reported only when nothing failed before it.
  if (::close(fd) != 0 && error == 0) error = errno;
  return error == 0 ? Failure() : ErrorText(error);
}

}  // namespace orvinel
