/*
 * Appends blocks to an unnamed temporary file that is opened on the first write. Each write gives
 * back the block's offset for later reads with pread. The file has no name, so it is gone once the
 * destructor closes the descriptor.
 */
#include "spill_file.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>

namespace orvinel {

SpillFile::SpillFile() {
  const char* folder = std::getenv("TMPDIR");
  // Uses TMPDIR when it is set and not empty, else /var/tmp.
  folder_ = folder != nullptr && *folder != '\0' ? folder : "/var/tmp";
}

SpillFile::~SpillFile() {
  if (fd_ >= 0) ::close(fd_);
}

std::optional<std::uint64_t> SpillFile::Write(const char* bytes, std::size_t size) {
  // After one failed open, failed_ stops every later Write from trying again.
  if (fd_ < 0 && !failed_) {
    fd_ = ::open(folder_.c_str(), O_TMPFILE | O_RDWR | O_CLOEXEC, 0600);
    failed_ = fd_ < 0;
  }
  if (fd_ < 0) return std::nullopt;
  const std::uint64_t at = end_;
  for (std::size_t done = 0; done < size;) {
    const ssize_t wrote = ::pwrite(fd_, bytes + done, size - done, static_cast<off_t>(at + done));
    if (wrote < 0 && errno == EINTR) continue;
    // What went in of it is written over by the next block.
    if (wrote <= 0) return std::nullopt;
    done += static_cast<std::size_t>(wrote);
  }
  // Blocks of 10 and 4 bytes get offsets 0 and 10, leaving end_ at 14.
  end_ = at + size;
  return at;
}

bool SpillFile::Read(std::uint64_t offset, char* bytes, std::size_t size) const {
  for (std::size_t done = 0; done < size;) {
    const ssize_t got = ::pread(fd_, bytes + done, size - done, static_cast<off_t>(offset + done));
    if (got < 0 && errno == EINTR) continue;
    // A return of 0 means a read past the end of the file, which counts as failure.
    if (got <= 0) return false;
    done += static_cast<std::size_t>(got);
  }
  return true;
}

}  // namespace orvinel
