#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

namespace orvinel {

// A file of our own that takes blocks of bytes and gives them back: made on
// first use, without a name (O_TMPFILE), so it is gone when the program ends
// however it ends. A folder on disk, not /tmp, which may be memory.
class SpillFile {
 public:
  // The folder: $TMPDIR where set, else /var/tmp.
  SpillFile();
  explicit SpillFile(std::string folder) : folder_(std::move(folder)) {}
  virtual ~SpillFile();
  SpillFile(const SpillFile&) = delete;
  SpillFile& operator=(const SpillFile&) = delete;

  // Where the bytes went; none when they could not be written whole (no
  // folder, a full disk), and the caller keeps them.
  virtual std::optional<std::uint64_t> Write(const char* bytes, std::size_t size);
  // The bytes written at `offset`; false when they cannot be read back.
  virtual bool Read(std::uint64_t offset, char* bytes, std::size_t size) const;

 private:
  std::string folder_;
  int fd_ = -1;
  bool failed_ = false;  // no file could be made: no second try per block
  std::uint64_t end_ = 0;
};

}  // namespace orvinel
