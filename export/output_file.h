#pragma once

#include <string>
#include <string_view>

namespace orvinel {

// A file written so that an older file of the same name stays intact until
// the new one is complete: the bytes go to a temporary file beside it, which
// is synced, closed and then renamed over it. Where the folder takes no new
// file but the file itself may be rewritten, it is rewritten in place, and a
// failure may then have damaged the older file. A device or a pipe is
// written directly. Every write, sync and close is checked; the first
// failure sticks and names its reason.
class OutputFile {
 public:
  explicit OutputFile(std::string path);
  ~OutputFile();  // an uncommitted temporary file is removed
  OutputFile(const OutputFile&) = delete;
  OutputFile& operator=(const OutputFile&) = delete;

  bool Open();
  bool Write(std::string_view bytes);  // buffered
  bool Commit();

  const std::string& Failure() const { return failure_; }
  bool InPlace() const { return inPlace_; }

 private:
  bool Fail(std::string reason);
  bool Drain();
  void Discard();

  std::string path_;
  std::string temporary_;
  std::string buffer_;
  int fd_ = -1;
  bool inPlace_ = false;
  bool special_ = false;  // a device or a pipe, written directly
  bool committed_ = false;
  std::string failure_;
};

struct WriteOutcome {
  std::string failure;  // empty when the whole file was written
  bool olderFileMayBeDamaged = false;
  bool ok() const { return failure.empty(); }
};

// Writes the whole file through an OutputFile.
WriteOutcome WriteWholeFile(const std::string& path, std::string_view bytes);

// True when both paths name one existing file (same device and inode),
// however they are spelled: "/x/./a", "/x/a" and hard links alike.
bool SameFile(const std::string& first, const std::string& second);

}  // namespace orvinel
