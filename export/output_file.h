#pragma once

#include <string>
#include <string_view>

#include "failure.h"

namespace orvinel {

// Whether a file whose folder takes no new file may be rewritten in place,
// where an interruption or a failure leaves the older file damaged.
enum class InPlaceRewrite { Allowed, Refused };

// A file written so that an older file of the same name stays intact until
// the new one is complete: the bytes go to an unnamed file in the same
// folder (a killed run leaves nothing behind), which is synced, given a short
// temporary name and renamed over the target, so any name the file system
// takes can be written. Where the folder takes no new file but the file
// itself may be rewritten, it is rewritten in place when allowed, and a
// failure may then have damaged the older file. A device or a pipe is
// written directly. Every write, sync and close is checked; the first
// failure sticks: every later call gives it again.
class OutputFile {
 public:
  explicit OutputFile(std::string path, InPlaceRewrite inPlace = InPlaceRewrite::Allowed);
  ~OutputFile();  // an uncommitted temporary file is removed
  OutputFile(const OutputFile&) = delete;
  OutputFile& operator=(const OutputFile&) = delete;

  Failure Open();
  Failure Write(std::string_view bytes);  // buffered
  Failure Commit();

  // The older file is being (or was) rewritten in place.
  bool InPlace() const { return inPlace_; }
  // Open failed because only a rewrite in place was left, and it was refused.
  bool InPlaceRefused() const { return inPlaceRefused_; }

 private:
  Failure Fail(std::string reason);
  Failure Drain();
  bool OpenTemporary();
  Failure LinkTemporary();
  void Discard();

  std::string path_;
  InPlaceRewrite inPlacePolicy_;
  std::string folder_;
  std::string temporary_;  // the fallback's named temporary file, or the link made at commit
  std::string buffer_;
  int fd_ = -1;
  bool unnamed_ = false;  // O_TMPFILE: the file has no name until it is complete
  bool inPlace_ = false;
  bool inPlaceRefused_ = false;
  bool special_ = false;  // a device or a pipe, written directly
  bool committed_ = false;
  Failure failure_;
};

struct WriteOutcome {
  Failure failure;  // none when the whole file was written
  bool olderFileMayBeDamaged = false;
  bool ok() const { return !failure; }
};

// Writes the whole file through an OutputFile.
WriteOutcome WriteWholeFile(const std::string& path, std::string_view bytes);

// True when both paths name one file, however they are spelled: "/x/./a",
// "/x/a", links and hard links alike (same device and inode). Two paths of
// which neither exists yet name one file when they resolve to one place, so
// a file about to be made is compared too.
bool SameFile(const std::string& first, const std::string& second);

}  // namespace orvinel
